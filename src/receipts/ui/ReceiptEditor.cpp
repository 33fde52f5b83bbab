/*
 * Builds the receipt editor and keeps its derived fields in step with what the operator types.
 * Price, deposit, nights and the deposit switch all recompute the check-out date, total and total
 * in capitals through CalculateReceiptFigures; the check-in date moves only the check-out date; a
 * typed total rewrites the capitals. An event filter refuses non-numeric keys in the number fields
 * and turns clicks on the receipt number into a new number or a settings request. Values and
 * SetValues copy the form to and from ReceiptEditorValues, and lblReceiptNO holds the number of
 * the stored receipt being changed.
 */
#include "ReceiptEditor.h"

#include "core/IniHelper.h"
#include "core/NumberInput.h"
#include "core/ui/ComboBoxHelper.h"
#include "dataaccess/ADOHelper.h"
#include "masterdata/CurrentUser.h"
#include "receipts/ChineseCapital.h"
#include "receipts/Money.h"
#include "receipts/PriceCaption.h"
#include "receipts/ReceiptCalculation.h"
#include "receipts/ReceiptNumber.h"
#include "receipts/ui/GuestGrid.h"
#include "receipts/ui/RefreshPicture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>

namespace {} // namespace

ReceiptEditor::ReceiptEditor(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ReceiptEditor"));
    CreateControls();
    CreateGuestGrid();
    LayOutControls();
    // The handlers are connected only after the controls and grid exist, since every widget
    // pointer starts as nullptr; the caption is split last, once lbl31 has its text.
    ConnectHandlers();
    SetupGuestGrid();
    ApplyPriceCaption();
}

void ReceiptEditor::ConnectHandlers()
{
    // Typing or choosing a room looks it up; filling the list by program does not.
    connect(cbbRoomNo->lineEdit(), &QLineEdit::textEdited, this, &ReceiptEditor::cbbRoomNoChange);
    connect(cbbRoomNo, &QComboBox::activated, this, &ReceiptEditor::cbbRoomNoChange);
    connect(imgRefreshRoom, &QAbstractButton::clicked, this, &ReceiptEditor::imgRefreshRoomClick);
    connect(imgRefreshRemarkMain, &QAbstractButton::clicked, this, &ReceiptEditor::imgRefreshRemarkMainClick);

    // All four inputs funnel into one handler that recomputes the whole set of figures, so a
    // programmatic setText on price or deposit recalculates the total too.
    connect(edtPrice, &QLineEdit::textChanged, this, &ReceiptEditor::edtPriceChange);
    connect(edtDeposit, &QLineEdit::textChanged, this, &ReceiptEditor::edtPriceChange);
    connect(cbbDays, &QComboBox::currentTextChanged, this, &ReceiptEditor::edtPriceChange);
    connect(chkAddDeposit, &QCheckBox::toggled, this, &ReceiptEditor::edtPriceChange);
    connect(edtTotal, &QLineEdit::textChanged, this, &ReceiptEditor::edtTotalChange);
    connect(edtCheckInDate, &QDateEdit::dateChanged, this, &ReceiptEditor::edtCheckInDateChange);

    // Key events may reach either the combo box or its line edit, so both are filtered;
    // NumberFieldEdit maps either one to the line edit whose text is checked.
    for (QObject *field :
         std::initializer_list<QObject *>{edtPrice, edtDeposit, cbbDays, cbbDays->lineEdit()})
        field->installEventFilter(this);
    edtReceiptNO->installEventFilter(this);

    connect(chkCheckInTime, &QCheckBox::clicked, this, &ReceiptEditor::chkCheckInTimeClick);
    connect(tmrCheckInDate, &QTimer::timeout, this, &ReceiptEditor::tmrCheckInDateTimer);
    connect(btnClean, &QPushButton::clicked, this, &ReceiptEditor::btnCleanClick);
    connect(mniCleanSGAllInput, &QAction::triggered, this, &ReceiptEditor::mniCleanSGAllInputClick);
}

void ReceiptEditor::ApplyPriceCaption()
{
    // QStringList::value gives an empty string for a missing part, so a caption with fewer parts
    // leaves the later labels blank instead of failing.
    const QStringList parts = SplitPriceCaption(lbl31->text());
    lblPriceUnit->setText(parts.value(0));
    lblTimes->setText(parts.value(1));
    lblDaysUnit->setText(parts.value(2));
}

void ReceiptEditor::SetupGuestGrid()
{
    sgGuest->Setup();
}

void ReceiptEditor::BindRoomCombo()
{
    BindComboBox1(
        cbbRoomNo,
        SqlLines({QStringLiteral(" select   *           "), QStringLiteral(" from   tb_Room       "),
                  QStringLiteral(" order  by RoomNo asc ")}),
        QStringLiteral("RoomNo"));
    // setCurrentIndex does not emit activated, so choosing the first room here does not look up
    // its price; imgRefreshRoomClick calls LookupRoom itself for that.
    cbbRoomNo->setCurrentIndex(0);
}

void ReceiptEditor::LookupRoom()
{
    // The scope operator calls the free lookup function; without it the call would recurse into
    // this member of the same name.
    const std::optional<TRoom> room = ::LookupRoom(cbbRoomNo->currentText());
    if (!room)
        return;
    // Each setText fires textChanged, so the total is recomputed from the room's price and
    // deposit.
    edtPrice->setText(room->Price);
    edtDeposit->setText(room->Deposit);
}

void ReceiptEditor::BindRemarkCombo()
{
    BindNameCombo(QStringLiteral("tb_Remark"), cbbRemarkMain);
}

void ReceiptEditor::cbbRoomNoChange()
{
    LookupRoom();
}

void ReceiptEditor::imgRefreshRoomClick()
{
    BindRoomCombo();
    LookupRoom();
}

void ReceiptEditor::imgRefreshRemarkMainClick()
{
    BindRemarkCombo();
}

void ReceiptEditor::edtPriceChange()
{
    ReceiptFigureInput input;
    input.Price = edtPrice->text();
    input.Deposit = edtDeposit->text();
    input.Days = cbbDays->currentText();
    input.AddDeposit = chkAddDeposit->isChecked();
    input.CheckInDate = edtCheckInDate->date();
    const ReceiptFigures figures = CalculateReceiptFigures(input);
    // A figure the calculation cannot produce, for example from unreadable nights or price, leaves
    // the shown field as it was.
    if (figures.CheckOutDate)
        edtCheckOutDate->setDate(*figures.CheckOutDate);
    if (figures.Total) {
        // Setting the total fires edtTotalChange, which already writes capitals; the next line
        // then writes the capitals from the same calculation.
        edtTotal->setText(figures.TotalText);
        edtTotalBig->setText(figures.TotalCapital);
    }
}

void ReceiptEditor::edtTotalChange()
{
    // Unreadable total text leaves the capitals from the last readable total.
    if (const std::optional<Money> total = Money::ParseToFen(edtTotal->text()))
        edtTotalBig->setText(MoneyToCapital(*total));
}

void ReceiptEditor::edtCheckInDateChange()
{
    if (const std::optional<QDate> checkOut = CheckOutDateFor(edtCheckInDate->date(), cbbDays->currentText()))
        edtCheckOutDate->setDate(*checkOut);
}

void ReceiptEditor::chkCheckInTimeClick()
{
    const bool on = chkCheckInTime->isChecked();
    if (on)
        tmrCheckInDate->start();
    else
        tmrCheckInDate->stop();
    // Only this user click stores the switch; SetCheckInClock sets it without writing the setting.
    WriteSetting(Settings::CheckInTime, on);
}

void ReceiptEditor::tmrCheckInDateTimer()
{
    const QDateTime now = QDateTime::currentDateTime();
    // setDate fires edtCheckInDateChange, so when the clock passes midnight the check-out date
    // moves with the check-in date.
    edtCheckInDate->setDate(now.date());
    pckrCheckInTime->setTime(now.time());
}

void ReceiptEditor::chkAddDepositMouseUp()
{
    WriteSetting(Settings::AddDeposit, chkAddDeposit->isChecked());
}

void ReceiptEditor::SetCheckInClock(bool on)
{
    // setChecked does not emit clicked, so the setting is not written here and the timer has to be
    // started or stopped explicitly.
    chkCheckInTime->setChecked(on);
    if (on)
        tmrCheckInDate->start();
    else
        tmrCheckInDate->stop();
}

void ReceiptEditor::SetAddDeposit(bool on)
{
    // setChecked emits toggled, which recomputes the total with or without the deposit.
    chkAddDeposit->setChecked(on);
}

void ReceiptEditor::SetCheckInAndOutToNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    // This already moves the check-out date through edtCheckInDateChange; the explicit set below
    // also covers unreadable nights by falling back to today.
    edtCheckInDate->setDate(now.date());
    pckrCheckInTime->setTime(now.time());
    pckrCheckOutTime->setTime(now.time());
    // Today's guest leaves after the nights typed, not today.
    edtCheckOutDate->setDate(CheckOutDateFor(now.date(), cbbDays->currentText()).value_or(now.date()));
}

void ReceiptEditor::ShowNextReceiptNumber()
{
    edtReceiptNO->setText(BuildReceiptNumber());
}

void ReceiptEditor::FollowNextReceiptNumber()
{
    const QString loaded = EditedReceipt();
    // setText clears isModified, so only text the operator typed counts as modified; a loaded
    // number other than "0" or empty means a stored receipt is being changed, and its number must
    // not be replaced.
    if (edtReceiptNO->isModified() || !(loaded.isEmpty() || loaded == QLatin1String("0")))
        return;
    ShowNextReceiptNumber();
}

void ReceiptEditor::edtReceiptNOClick()
{
    // Each left click replaces the field with a freshly built number and clears its modified flag.
    ShowNextReceiptNumber();
}

void ReceiptEditor::ClearReceiptFields()
{
    cbbRoomNo->setEditText(QString());
    edtPrice->setText(QStringLiteral("0"));
    edtDeposit->setText(QStringLiteral("0"));
    // "0" in lblReceiptNO puts the editor back to filling in a new receipt, as EditedReceipt reads
    // it.
    lblReceiptNO->setText(QStringLiteral("0"));
    // Set after price and deposit, whose changes recompute the total; this fixes the total at
    // "0.00" and, through edtTotalChange, its capitals.
    edtTotal->setText(QStringLiteral("0.00"));
    edtPayee->setText(CurrentUser().RealName);
}

void ReceiptEditor::ClearGuestGrid()
{
    sgGuest->Clear();
}

void ReceiptEditor::btnCleanClick()
{
    ClearReceiptFields();
    ClearGuestGrid();
}

void ReceiptEditor::mniCleanSGAllInputClick()
{
    ClearGuestGrid();
}

ReceiptEditorValues ReceiptEditor::Values() const
{
    ReceiptEditorValues values;
    values.ReceiptNO = edtReceiptNO->text();
    values.RoomNo = cbbRoomNo->currentText();
    values.Price = edtPrice->text();
    values.Deposit = edtDeposit->text();
    values.Days = cbbDays->currentText();
    // The same DateFormat and TimeFormat are used by SetValues to parse the values back.
    values.CheckInDate = edtCheckInDate->date().toString(DateFormat);
    values.CheckInTime = pckrCheckInTime->time().toString(TimeFormat);
    values.CheckOutDate = edtCheckOutDate->date().toString(DateFormat);
    values.CheckOutTime = pckrCheckOutTime->time().toString(TimeFormat);
    values.Payee = edtPayee->text();
    values.Total = edtTotal->text();
    values.TotalBig = edtTotalBig->text();
    values.Remark = cbbRemarkMain->currentText();
    return values;
}

void ReceiptEditor::SetValues(const ReceiptEditorValues &values)
{
    // setEditText emits neither textEdited nor activated, so no room lookup overwrites the stored
    // price and deposit.
    cbbRoomNo->setEditText(values.RoomNo);
    edtPrice->setText(values.Price);
    edtDeposit->setText(values.Deposit);
    // Changing nights recomputes the figures, which is one reason the stored total is written
    // last.
    cbbDays->setEditText(values.Days);
    // Texts that are no date or time leave the field as it was.
    if (const QDate date = QDate::fromString(values.CheckInDate, DateFormat); date.isValid())
        edtCheckInDate->setDate(date);
    if (const QTime time = QTime::fromString(values.CheckInTime, TimeFormat); time.isValid())
        pckrCheckInTime->setTime(time);
    if (const QDate date = QDate::fromString(values.CheckOutDate, DateFormat); date.isValid())
        edtCheckOutDate->setDate(date);
    if (const QTime time = QTime::fromString(values.CheckOutTime, TimeFormat); time.isValid())
        pckrCheckOutTime->setTime(time);
    edtReceiptNO->setText(values.ReceiptNO);
    edtPayee->setText(values.Payee);
    cbbRemarkMain->setEditText(values.Remark);
    // The stored total last: it is what was charged, whatever the deposit switch says now.
    edtTotal->setText(values.Total);
    // An empty stored capital text keeps the capitals that edtTotalChange just derived from the
    // total.
    if (!values.TotalBig.isEmpty())
        edtTotalBig->setText(values.TotalBig);
}

QList<GuestRow> ReceiptEditor::GuestRows() const
{
    return sgGuest->Rows();
}

void ReceiptEditor::SetGuests(const QList<TGuest> &guests)
{
    sgGuest->SetGuests(guests);
}

StringGridModel *ReceiptEditor::GuestModel() const
{
    return sgGuest->Model();
}

QString ReceiptEditor::EditedReceipt() const
{
    // The hidden label, not the visible number field, tells which stored receipt is loaded.
    return lblReceiptNO->text();
}

void ReceiptEditor::SetEditedReceipt(const QString &receipt)
{
    lblReceiptNO->setText(receipt);
}

QLineEdit *ReceiptEditor::NumberFieldEdit(QObject *object) const
{
    if (object == edtPrice || object == edtDeposit)
        return static_cast<QLineEdit *>(object);
    if (object == cbbDays || object == cbbDays->lineEdit())
        return cbbDays->lineEdit();
    return nullptr;
}

bool ReceiptEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        if (QLineEdit *field = NumberFieldEdit(watched)) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Moving between fields and the keys that type nothing are no input.
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Delete
                || key->text().isEmpty())
                return false;
            for (const QChar typed : key->text()) {
                // Each character is checked against the field's text before the key applies; one
                // refused character swallows the whole key event.
                if (!AcceptsNumberKey(field->text(), typed))
                    return true;
            }
            return false;
        }
    } else if (watched == edtReceiptNO) {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            // The release is not consumed, so the line edit still places its cursor after the
            // number is replaced.
            edtReceiptNOClick();
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // A double click also delivers releases, so the number is refreshed as well; the
            // double click itself is consumed.
            Q_EMIT ReceiptNumberSettingsRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
