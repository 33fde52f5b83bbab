#pragma once

#include <QString>
#include <QStringList>

class StringGridModel;

// The plain files of a folder (no directories), sorted by name the way the usual Windows
// file systems list them: ignoring case first, then by exact text. The stored template
// index points into such a list, so the order must be the same on every run.
QStringList FolderFileNames(const QString &folder);

// The files of a folder whose last four characters are exactly extension (".tpl"; the
// comparison is case-sensitive, so "A.TPL" is not listed); every file when extension is
// empty. With strip set, the first occurrence of those four characters, found ignoring
// case, is removed from the name: "a.tpl.tpl" lists as "a.tpl". A missing folder gives an
// empty list.
QStringList SearchFiles(const QString &folder, bool strip, const QString &extension);

// The file grid: keeps the model's header labels and puts one row per file, the running
// number 1, 2, 3 ... in column 0 and the name in column 1.
void SearchFilesToGrid(const QString &folder, StringGridModel *grid, bool strip, const QString &extension);
