#pragma once

#include <QString>

class QAbstractItemModel;

// Writes a grid as it is shown (header row, then every row in the view's order, the texts
// of the cells) as one table. The file appears only when complete: it is written beside
// the target under another name and renamed, so an existing file of that name is replaced,
// never left half written. False with a message naming the file and the reason when it
// cannot be written.

// A Word document: the header row repeats on every page, landscape when the table is
// wide, the cells in a font that has the Chinese characters.
bool ExportModelToDocx(const QAbstractItemModel *model, const QString &path, QString *error);

// A UTF-8 web page with a small style of its own; every text is escaped.
bool ExportModelToHtml(const QAbstractItemModel *model, const QString &path, const QString &title,
                       QString *error);

// "无法写入文件“path”：reason"
QString CannotWriteFile(const QString &path, const QString &reason);
