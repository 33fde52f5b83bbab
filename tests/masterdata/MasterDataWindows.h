#pragma once

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

// Small moves of an operator in the list-and-edit windows.
namespace MasterDataWindows {

// Clicks the row the grid shows at this position (after any sorting).
inline void ClickRow(QTableView *grid, int row)
{
    const QModelIndex index = grid->model()->index(row, 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

// Types the text over what the field holds; Chinese comes in at once, as from an input
// method.
inline void Retype(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    edit->del();
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);
}

// What the grid shows in this row and column.
inline QString Shown(const QTableView *grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}

} // namespace MasterDataWindows
