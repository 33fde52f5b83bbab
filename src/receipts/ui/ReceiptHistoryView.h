#pragma once

#include <QDate>
#include <QGroupBox>
#include <QStringList>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class ReceiptListFollower;
class ReceiptListModel;
class RefreshPicture;

// The lower half of the desk: the stored receipts of the chosen period with their sums in
// the title, the template they print through, and deleting them. Printing, exporting and
// the list of templates belong to modules above the receipts; the main window connects
// the buttons here to them, as it connects the editor's buttons to the store.
class ReceiptHistoryView : public QGroupBox
{
    Q_OBJECT

public:
    explicit ReceiptHistoryView(QWidget *parent = nullptr);

    QLabel *lbl4 = nullptr;
    QComboBox *cbbTemplate = nullptr;
    RefreshPicture *imgRefreshTemplate = nullptr;
    QLabel *lbl16 = nullptr;
    QComboBox *cbbListFilter = nullptr;
    // A piece of a receipt number, room, or guest's name, phone, ID card or plate: Enter
    // lists the receipts of every period that hold it, Escape goes back to the period.
    QLineEdit *edtSearch = nullptr;
    QPushButton *btnExportExcel = nullptr;
    QPushButton *btnPreviewReceipt = nullptr;
    QPushButton *btnPrintReceipt = nullptr;
    QPushButton *btnSaveReceiptPdf = nullptr; // as the menu entry below: the owner connects it
    QTableView *sgHistory = nullptr;
    ReceiptListModel *HistoryModel = nullptr;
    QSortFilterProxyModel *HistorySortProxy = nullptr;
    QMenu *pmList = nullptr;
    QAction *mniSaveReceiptPdf = nullptr; // handled by whoever owns the view: printing is above
    QAction *mniDeleteSelectReceipt = nullptr;
    QAction *mniDeleteAllReceipt = nullptr;

    // Header labels and column widths.
    void SetupGrid();
    // Every column as wide as its texts, for instance after the headers were translated.
    void AutoSizeColumns();
    // The period and the template chosen last time. Choosing the stored entries is no
    // change of the operator's, so neither is written back nor is the list read.
    void RestoreStoredChoices();
    // The stored receipts of the chosen period, or what the search found while the list
    // shows a search, with their sums in the title of the list.
    void LoadReceiptList();
    // Lists what the search box holds; an empty box goes back to the period.
    void edtSearchReturn();
    // Empties the box and shows the chosen period again.
    void LeaveSearch();
    bool IsSearching() const { return !FSearchText.isEmpty(); }
    // The number of the receipt in the current row; empty when no row is current.
    QString SelectedReceiptNumber() const;
    // The cells of the listed receipt at a row of the (possibly sorted) grid.
    QStringList ListedRow(const QModelIndex &index) const;
    // Makes the row of that receipt current and scrolls to it, wherever the operator's sort
    // put it. False when the list does not show it (another period is chosen).
    bool SelectReceipt(const QString &number);
    // A receipt was stored, changed or deleted at the desk: only its row is read, put in
    // its place or taken out, and the sums follow. The whole list is read again only when
    // the day it was read for has passed.
    void ReceiptAdded(const QString &number);
    void ReceiptChanged(const QString &oldNumber, const QString &newNumber);
    void ReceiptDeleted(const QString &number);

    // From now on the list follows what the other desks store in the database in use; best
    // started before the list is first read.
    void FollowOtherDesks();

    void cbbListFilterChange();
    void cbbTemplateChange();
    void mniDeleteSelectReceiptClick();
    void mniDeleteAllReceiptClick();

private:
    void ShowSummary();
    bool ListIsOfToday() const;

    void ShowSearchEntry(bool shown);

    QDate FListedDay; // the day the period of the list was taken from
    ReceiptListFollower *FFollower = nullptr;
    QString FSearchText; // what the list was searched for; empty when it shows a period
    int FPeriodIndex = 0; // the period to go back to from a search

Q_SIGNALS:
    // The operator confirmed deleting every receipt and the list was read again: a
    // receipt loaded for changing is gone with the others.
    void AllReceiptsDeleted();
    // Another desk stored or removed receipts (the list has followed): the next receipt
    // number may have moved with the shared counter.
    void OtherDesksWrote();
};
