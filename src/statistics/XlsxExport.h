#pragma once

#include <QMap>
#include <QString>

class QAbstractItemModel;

// Writes a list as it is shown (header row, then every row in the view's order, the
// texts of the cells) into an Excel workbook. The file appears only when complete: an
// existing file of that name is replaced, never left half written. False with a
// message in the operator's words when it cannot be written.
// Cells of the columns in numberColumns that hold a number are written as numbers (the
// value is the number of decimals shown, -1 for as many as it has), so the sheet can add
// them up; the header row stays in view while scrolling.
bool ExportModelToXlsx(const QAbstractItemModel *model, const QString &path, const QString &sheetName,
                       QString *error, const QMap<int, int> &numberColumns = {});
