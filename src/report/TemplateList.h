#pragma once

#include <QString>
#include <QStringList>

class StringGridModel;

// Receipt templates are the files ending in ".tpl" in the template folder; a template's
// name is its file name without that ending. The stored template choice is a position in
// this list, so it is sorted by name and the same on every run.
inline const QString TemplateExtension = QStringLiteral(".tpl");

QString TemplateFolder();                      // AppPath("Data/Template")
QStringList TemplateNames();                   // sorted by name; empty when the folder is missing
QString TemplateFilePath(const QString &name); // the file a listed name stands for

// Whether the template file says it is drawn with all labelled parts on one sheet
// (一纸多联); only its first element is read. False for a file that cannot be read.
bool TemplateAllPartsOnOneSheet(const QString &path);

// The grid of the template window: its header row, then one row per template, the
// running number 1, 2, 3 ... in column 0, the name in column 1 and, in a third column when
// the grid has one, "一纸多联" for a template drawn so.
void LoadTemplateGrid(StringGridModel *grid);
