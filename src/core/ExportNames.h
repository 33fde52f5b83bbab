#pragma once

#include <QString>

class QDate;

// The name an export proposes, without its extension: what was exported and the day, in
// the interface language ("收据(统计时间2026年12月14日)", "Receipts (2026-12-14)").
QString StampedFileName(const QString &what, const QDate &day);
