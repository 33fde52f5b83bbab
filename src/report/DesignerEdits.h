#pragma once

#include "report/DesignerDocument.h"

#include <QList>
#include <QString>
#include <QStringList>

class QMimeData;

// The designer's edits that work on the template alone, without a window: new items,
// alignment and equal sizes, copying and pasting. Sizes stay whole hundredths.

// A new item with its default size and a name no item carries yet. field ("d.mRoomNo")
// makes a text item that prints that field.
ReportItem NewDesignerItem(ItemKind kind, const ReportTemplate &report, const QString &field = {});

// name when it is free, otherwise name without its trailing digits plus the lowest free
// number ("txtTitle1" -> "txtTitle2"); taken also counts as used.
QString FreeItemName(const ReportTemplate &report, const QString &name, const QStringList &taken = {});

enum class Alignment { Left, HorizontalCenter, Right, Top, VerticalCenter, Bottom };
enum class SizeMatch { Width, Height, Both };

// The first name is the item the others line up with or take the size of. Vertical
// alignment works across bands as the bands lie on the designer's page.
void AlignItems(ReportTemplate &report, const QStringList &names, Alignment alignment);
void MatchSizes(ReportTemplate &report, const QStringList &names, SizeMatch match);

// Moves the items by whole hundredths.
void MoveItemsBy(ReportTemplate &report, const QStringList &names, int dx, int dy);

// The clipboard holds copied items as a small template, so a copy survives any property
// and can be pasted into another designer window.
inline const QString DesignerItemsMimeType = QStringLiteral("application/x-piaofang-report-items");
QMimeData *CopiedItems(const ReportTemplate &report, const QStringList &names);
// The items to add for a paste: into the band they came from (the first band when the
// template has no such band), renamed where the name is taken, and moved 1 mm down and
// right while they would cover an item exactly. Empty when the data holds no items.
QList<ItemState> ItemsToPaste(const QMimeData *data, const ReportTemplate &report);
