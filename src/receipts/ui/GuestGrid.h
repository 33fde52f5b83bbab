#pragma once

#include "common/ReceiptRecords.h"
#include "receipts/ReceiptStore.h"

#include <QList>
#include <QTableView>

class StringGridModel;

// The guests of the receipt in the editor: six numbered rows typed into in place, a
// drop-down in the VIP column, and the address column taking whatever width the desk has
// to spare. Tab walks the cells and leaves the grid after the last one; Ctrl+Tab leaves it
// from any cell.
class GuestGrid : public QTableView
{
    Q_OBJECT

public:
    // Of the header and of every row; the editor makes its fields as tall.
    static constexpr int RowHeight = 28;

    explicit GuestGrid(QWidget *parent = nullptr);

    StringGridModel *Model() const { return FModel; }
    // Headers, widths and row numbers.
    void Setup();
    // Empties every guest cell and puts the cursor on the first name.
    void Clear();
    // All six rows with their numbers, cells as typed.
    QList<GuestRow> Rows() const;
    // The guests from the top row down, in their stored order.
    void SetGuests(const QList<TGuest> &guests);

protected:
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FitAddressColumn();
    // Whether Tab (next) or Shift+Tab from the current cell leaves the grid.
    bool AtEdge(bool next) const;

    StringGridModel *FModel = nullptr;
};
