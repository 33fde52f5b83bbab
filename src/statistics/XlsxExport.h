#pragma once

#include <QString>

class QAbstractItemModel;

// Writes a list as it is shown (header row, then every row in the view's order, the
// texts of the cells) into an Excel workbook. The file appears only when complete: an
// existing file of that name is replaced, never left half written. False with a
// message in the operator's words when it cannot be written.
// Each cell gets the type its column's ColumnKind declares (core/ColumnKind.h): amounts
// and nights are numbers shown with two decimals, running numbers whole numbers, dates
// date cells, so the sheet can add them up and sort them; a cell that does not read as its
// kind, and every text column, stays text exactly as shown. The header row stays in view
// while scrolling.
bool ExportModelToXlsx(const QAbstractItemModel *model, const QString &path, const QString &sheetName,
                       QString *error);
