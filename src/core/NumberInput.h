#pragma once

#include <QChar>
#include <QString>

// What a number field (price, deposit, nights) lets through when a character is typed:
// digits, backspace, and one decimal point.
bool AcceptsNumberKey(const QString &currentText, QChar typed);
