#pragma once

#include <QList>
#include <QString>

// A cell of a workbook's first sheet as a spreadsheet program reads it: what it is (its
// XML type and, for numbers, whether its number format shows a date), the text or the
// number, and the format code.
struct SheetCell
{
    enum Type { EmptyCell, TextCell, NumberCell, DateCell };
    Type Kind = EmptyCell;
    QString Text;
    double Value = 0;
    QString Format;
};

using Sheet = QList<QList<SheetCell>>; // rows of cells, columns by their letters

// The first sheet of an .xlsx; empty when it cannot be read.
Sheet ReadSheet(const QString &path);
// The sum of the number cells of a column below the header row.
double SumOfColumn(const Sheet &sheet, int column);
