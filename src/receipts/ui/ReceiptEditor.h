#pragma once

#include "common/ReceiptRecords.h"
#include "receipts/ReceiptStore.h"

#include <QList>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimeEdit;
class QTimer;
class GuestGrid;
class RefreshPicture;
class StringGridModel;

// The upper half of the desk, where the operator fills in one check-in receipt: room,
// price × nights, deposit, check-in and check-out, remark, up to six guests. Charge, total
// and the total in capitals follow every keystroke; the check-in moment can follow the
// clock. Storing and loading receipts belong to the main window, which drives the editor
// through the methods and accessors below.
class ReceiptEditor : public QWidget
{
    Q_OBJECT

public:
    explicit ReceiptEditor(QWidget *parent = nullptr);

    QLabel *lbl30 = nullptr;
    QComboBox *cbbRoomNo = nullptr;
    RefreshPicture *imgRefreshRoom = nullptr;
    // The one caption of price × nights, as the language files know it; shown split
    // around the two fields (lblPriceUnit, lblTimes, lblDaysUnit).
    QLabel *lbl31 = nullptr;
    QLabel *lblPriceUnit = nullptr;
    QLabel *lblTimes = nullptr;
    QLabel *lblDaysUnit = nullptr;
    QLineEdit *edtPrice = nullptr;
    QComboBox *cbbDays = nullptr;
    QLabel *lbl32 = nullptr;
    QLineEdit *edtDeposit = nullptr;
    QLabel *lbl1 = nullptr;
    QDateEdit *edtCheckInDate = nullptr;
    QTimeEdit *pckrCheckInTime = nullptr;
    QCheckBox *chkCheckInTime = nullptr;
    QLabel *lbl26 = nullptr;
    QDateEdit *edtCheckOutDate = nullptr;
    QTimeEdit *pckrCheckOutTime = nullptr;
    QLabel *lbl3 = nullptr;
    QLineEdit *edtReceiptNO = nullptr;
    QLabel *lblReceiptNO = nullptr;
    QLabel *lbl33 = nullptr;
    QComboBox *cbbRemarkMain = nullptr;
    RefreshPicture *imgRefreshRemarkMain = nullptr;
    QLabel *lbl34 = nullptr;
    QLineEdit *edtPayee = nullptr;
    QLabel *lbl11 = nullptr;
    QLineEdit *edtTotalBig = nullptr;
    QCheckBox *chkAddDeposit = nullptr;
    QLabel *lbl12 = nullptr;
    QLineEdit *edtTotal = nullptr;
    QPushButton *btnAddPrint = nullptr;
    QPushButton *btnOnlyAdd = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnClean = nullptr;
    GuestGrid *sgGuest = nullptr;
    QMenu *pmCleanDetail = nullptr;
    QAction *mniCleanSGAllInput = nullptr;
    QTimer *tmrCheckInDate = nullptr;

    // Headers, widths and row numbers of the guest grid.
    void SetupGuestGrid();
    // Every room, in order of room number; the first one chosen.
    void BindRoomCombo();
    // Price and deposit of the room whose number contains the typed text; both stay as
    // they are when no room matches.
    void LookupRoom();
    // The 30 newest ready-made remarks, the newest chosen.
    void BindRemarkCombo();
    // Empties room, price, deposit and totals and puts the payee back to the operator;
    // dates, nights, remark, receipt number and both switches stay for the next receipt.
    void ClearReceiptFields();
    void ClearGuestGrid();
    // The check-in moment follows the clock while on. Not stored: only a click stores it.
    void SetCheckInClock(bool on);
    // Adds the deposit to the total while on. Not stored: only a mouse click stores it.
    void SetAddDeposit(bool on);
    // Check-in and check-out at the current moment; the check-out date follows the nights.
    void SetCheckInAndOutToNow();
    void ShowNextReceiptNumber();
    // Another desk took a number: the next one is shown again, unless the field holds a
    // number the operator typed or that of a receipt loaded for changing.
    void FollowNextReceiptNumber();
    // Shows the price × nights caption (lbl31, possibly translated) around its fields.
    void ApplyPriceCaption();

    // What the storing of receipts reads, and what loading a stored receipt puts back.
    // Texts as shown; dates and times in DateFormat and TimeFormat.
    ReceiptEditorValues Values() const;
    void SetValues(const ReceiptEditorValues &values);
    // All six rows with their numbers, cells as typed.
    QList<GuestRow> GuestRows() const;
    // The guests from the top row down, in their stored order.
    void SetGuests(const QList<TGuest> &guests);
    // The stored receipt being changed, "0" while a new one is filled in.
    QString EditedReceipt() const;
    void SetEditedReceipt(const QString &receipt);
    StringGridModel *GuestModel() const;

    void cbbRoomNoChange();
    void imgRefreshRoomClick();
    void imgRefreshRemarkMainClick();
    void edtPriceChange();
    void edtTotalChange();
    void edtCheckInDateChange();
    void chkCheckInTimeClick();
    void tmrCheckInDateTimer();
    void chkAddDepositMouseUp();
    void edtReceiptNOClick();
    void btnCleanClick();
    void mniCleanSGAllInputClick();

Q_SIGNALS:
    // A double click on the receipt number asks for the numbering settings.
    void ReceiptNumberSettingsRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateControls();
    void CreateGuestGrid();
    void LayOutControls();
    void ConnectHandlers();
    QLineEdit *NumberFieldEdit(QObject *object) const;
};
