#pragma once

#include <QString>

class QGroupBox;
class QTableView;
class StringGridModel;

// Every column as wide as its widest text, measured with the view's font, plus 20 pixels,
// and never narrower than its caption needs in the header's own font; an empty column is
// 18 pixels wide. Large lists measure only the longest few texts of each column, so sizing
// 100,000 receipts stays quick.
void AutoSizeGridColumns(QTableView *grid);

// Widens each column whose section would cut its caption (a bold header, a language with
// longer words); a column that is already wide enough keeps its width.
void FitColumnsToCaptions(QTableView *grid);

// The name-list grid: running number, ID and Name of every row of the table, newest
// first; the group box title becomes "记录总数: " and the row count. The header labels
// are the window's. Returns the row count. When the table cannot be read, the grid and
// the box keep what they showed, the error box tells the operator, and the result is -1.
int LoadNameList(const QString &table, StringGridModel *grid, QGroupBox *box);
// The same for a view whose model is (or sits on) a StringGridModel; a view without one
// gets a new three-column model.
int LoadNameList(const QString &table, QTableView *grid, QGroupBox *box);
