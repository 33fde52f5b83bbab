// Building the editor: its controls with their names, texts and design sizes, and where
// they sit. What the controls do is in ReceiptEditor.cpp.
#include "ReceiptEditor.h"

#include "core/ui/ControlBuilder.h"
#include "core/ui/WindowConventions.h"
#include "receipts/ui/DeskButton.h"
#include "receipts/ui/GuestGrid.h"
#include "receipts/ui/RefreshPicture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {
// The fields are as tall as a guest row, so the editor lines up with its grid.
const int FieldHeight = GuestGrid::RowHeight;

// The deposit switch remembers its state only when the operator clicks it with the
// mouse; the keyboard toggle changes the total but is not kept.
class MouseUpCheckBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;
    // Empty unless set. It runs on every mouse release the box receives, including one outside the
    // box or with another button that leaves the state as it was, and never on a keyboard toggle.
    std::function<void()> OnMouseUp;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The base handler runs first, and a left-button release inside the box toggles it there,
        // so OnMouseUp reads the checked state the click left behind.
        QCheckBox::mouseReleaseEvent(event);
        if (OnMouseUp)
            OnMouseUp();
    }
};

// Returns a copy of the base font set to 16 pixels, whatever size the base had, with its weight
// chosen by bold; the base font is not changed.
QFont FieldFont(const QFont &base, bool bold)
{
    QFont font = base;
    font.setPixelSize(16);
    font.setBold(bold);
    return font;
}

// The typing field of an editable combo box gets the font too: it would otherwise fall
// back to the program's font when the skin is switched off.
void SetComboFont(QComboBox *combo, const QFont &font)
{
    // Only an editable combo box has a line edit, so this must run after setEditable(true) for the
    // typing field to get the font; on a non-editable box only the box itself changes.
    combo->setFont(font);
    if (combo->lineEdit() != nullptr)
        combo->lineEdit()->setFont(font);
}

// Captions are left-aligned and centred vertically, so each one lines up with the middle of its
// FieldHeight-tall field.
QLabel *NewLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = Named(new QLabel(text, parent), name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QPushButton *NewButton(const QString &text, const char *name, QWidget *parent)
{
    // Every editor button is a DeskButton with a 100 by 30 design size. Named gets QPushButton
    // explicitly so the result has the type of the button members.
    return Named<QPushButton>(new DeskButton(text, QSize(100, 30), parent), name);
}

// Adds the widgets left to right in list order, with no margins and 4 pixels between them by
// default. Callers set stretch by position, so reordering a list moves the stretch onto another
// widget.
QHBoxLayout *Row(std::initializer_list<QWidget *> widgets, int spacing = 4)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (QWidget *widget : widgets)
        row->addWidget(widget);
    return row;
}

} // namespace

// Creates every control of the editor, parented to it, before the layout places them. The two
// 16-pixel fonts come from the editor's font at the moment of this call, so a font set on the
// editor later does not reach these fields.
void ReceiptEditor::CreateControls()
{
    const QFont bold16 = FieldFont(font(), true);
    const QFont plain16 = FieldFont(font(), false);

    lbl30 = NewLabel(QStringLiteral("入住房号"), "lbl30", this);
    cbbRoomNo = Named(new QComboBox(this), "cbbRoomNo");
    // Editable with NoInsert: the operator can type a room that is not in the list, and the typed
    // text is never added to it.
    cbbRoomNo->setEditable(true);
    cbbRoomNo->setInsertPolicy(QComboBox::NoInsert);
    SetComboFont(cbbRoomNo, bold16);
    cbbRoomNo->setMinimumWidth(150);
    imgRefreshRoom = Named(new RefreshPicture(this), "imgRefreshRoom");
    imgRefreshRoom->setToolTip(QStringLiteral("刷新全部房号"));
    lbl30->setBuddy(cbbRoomNo);

    lbl31 = NewLabel(QStringLiteral("房价(元)                             x                        天"),
                     "lbl31", this);
    lbl31->hide();
    lblPriceUnit = NewLabel(QString(), "lblPriceUnit", this);
    lblTimes = NewLabel(QString(), "lblTimes", this);
    lblTimes->setAlignment(Qt::AlignCenter);
    lblDaysUnit = NewLabel(QString(), "lblDaysUnit", this);
    edtPrice = Named(new QLineEdit(QStringLiteral("0"), this), "edtPrice");
    edtPrice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtPrice->setFont(bold16);
    edtPrice->setMinimumWidth(80);
    KeepAmountWhole(edtPrice);
    lblPriceUnit->setBuddy(edtPrice);
    cbbDays = Named(new QComboBox(this), "cbbDays");
    cbbDays->setEditable(true);
    cbbDays->setInsertPolicy(QComboBox::NoInsert);
    SetComboFont(cbbDays, bold16);
    cbbDays->setMinimumWidth(80);
    // The list of nights offers 1 to 10, and index 0 selects 1. Longer stays are typed in, since
    // the box is editable.
    for (int night = 1; night <= 10; ++night)
        cbbDays->addItem(QString::number(night));
    cbbDays->setCurrentIndex(0);
    // Its unit label reads only "天"; the reader says what the number is.
    cbbDays->setAccessibleName(QStringLiteral("天数"));
    // lineEdit() is not null here only because setEditable(true) ran above; moving this line
    // before that call would dereference a null pointer.
    cbbDays->lineEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl32 = NewLabel(QStringLiteral("押金(元)"), "lbl32", this);
    edtDeposit = Named(new QLineEdit(QStringLiteral("0"), this), "edtDeposit");
    edtDeposit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtDeposit->setFont(bold16);
    edtDeposit->setMinimumWidth(100);
    KeepAmountWhole(edtDeposit);
    lbl32->setBuddy(edtDeposit);

    // Read once, so check-in and check-out start on the same date even if the clock passes
    // midnight between the calls. The check-out time starts at 00:00, not at the current time.
    const QDateTime now = QDateTime::currentDateTime();
    lbl1 = NewLabel(QStringLiteral("入住日期"), "lbl1", this);
    edtCheckInDate = Named(new QDateEdit(now.date(), this), "edtCheckInDate");
    pckrCheckInTime = Named(new QTimeEdit(now.time(), this), "pckrCheckInTime");
    chkCheckInTime = Named(new QCheckBox(this), "chkCheckInTime");
    chkCheckInTime->setToolTip(QStringLiteral("打√：同步系统时间"));
    chkCheckInTime->setAccessibleName(QStringLiteral("同步系统时间"));
    pckrCheckInTime->setAccessibleName(QStringLiteral("入住时间"));
    lbl1->setBuddy(edtCheckInDate);
    lbl26 = NewLabel(QStringLiteral("退房日期"), "lbl26", this);
    edtCheckOutDate = Named(new QDateEdit(now.date(), this), "edtCheckOutDate");
    lbl26->setBuddy(edtCheckOutDate);
    pckrCheckOutTime = Named(new QTimeEdit(QTime(0, 0), this), "pckrCheckOutTime");
    pckrCheckOutTime->setAccessibleName(QStringLiteral("退房时间"));
    // Both date fields get the same popup calendar, format, width and tab handling, and the two
    // time fields below share theirs, so each pair always looks alike.
    for (QDateEdit *edit : {edtCheckInDate, edtCheckOutDate}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(DateFormat);
        edit->setMinimumWidth(105);
        OneTabEach(edit);
    }
    for (QTimeEdit *edit : {pckrCheckInTime, pckrCheckOutTime}) {
        edit->setDisplayFormat(TimeFormat);
        edit->setMinimumWidth(90);
        OneTabEach(edit);
    }
    lbl3 = NewLabel(QStringLiteral("收据编号"), "lbl3", this);
    edtReceiptNO = Named(new QLineEdit(QStringLiteral("000001"), this), "edtReceiptNO");
    edtReceiptNO->setToolTip(QStringLiteral("单击: 获取最新收据编号\n双击: 重新设置收据编号"));
    edtReceiptNO->setMinimumWidth(100);
    lbl3->setBuddy(edtReceiptNO);
    lblReceiptNO = NewLabel(QStringLiteral("0"), "lblReceiptNO", this);
    // The bold is set on the label's own font rather than on bold16, so this label keeps its
    // normal size.
    QFont boldFont = lblReceiptNO->font();
    boldFont.setBold(true);
    lblReceiptNO->setFont(boldFont);
    lblReceiptNO->hide();

    lbl33 = NewLabel(QStringLiteral("收据备注"), "lbl33", this);
    cbbRemarkMain = Named(new QComboBox(this), "cbbRemarkMain");
    cbbRemarkMain->setEditable(true);
    cbbRemarkMain->setInsertPolicy(QComboBox::NoInsert);
    SetComboFont(cbbRemarkMain, plain16);
    // A long remark must not push the rest of the editor aside.
    cbbRemarkMain->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Under that policy the box asks for room for only 12 characters, however long the remarks in
    // the list are.
    cbbRemarkMain->setMinimumContentsLength(12);
    imgRefreshRemarkMain = Named(new RefreshPicture(this), "imgRefreshRemarkMain");
    imgRefreshRemarkMain->setToolTip(QStringLiteral("刷新"));
    imgRefreshRemarkMain->setAccessibleName(QStringLiteral("刷新备注"));
    lbl33->setBuddy(cbbRemarkMain);
    lbl34 = NewLabel(QStringLiteral("收款人"), "lbl34", this);
    edtPayee = Named(new QLineEdit(this), "edtPayee");
    edtPayee->setFont(bold16);
    // Disabled: the payee is shown but cannot be edited here.
    edtPayee->setEnabled(false);
    lbl34->setBuddy(edtPayee);

    lbl11 = NewLabel(QStringLiteral("合计金额"), "lbl11", this);
    edtTotalBig = Named(new QLineEdit(QStringLiteral("零元零角零分"), this), "edtTotalBig");
    edtTotalBig->setReadOnly(true);
    edtTotalBig->setFont(plain16);
    lbl11->setBuddy(edtTotalBig);
    // The lambda captures the editor, which also parents the box, so the box and its callback are
    // destroyed together with the editor.
    auto *addDeposit = new MouseUpCheckBox(QStringLiteral("加押金"), this);
    addDeposit->OnMouseUp = [this] {
        chkAddDepositMouseUp();
    };
    // Named gets QCheckBox explicitly because the pointer passed in is a MouseUpCheckBox.
    chkAddDeposit = Named<QCheckBox>(addDeposit, "chkAddDeposit");
    lbl12 = NewLabel(QStringLiteral("金额小写"), "lbl12", this);
    edtTotal = Named(new QLineEdit(QStringLiteral("0.00"), this), "edtTotal");
    edtTotal->setReadOnly(true);
    edtTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtTotal->setFont(plain16);
    KeepAmountWhole(edtTotal);
    lbl12->setBuddy(edtTotal);

    // These thirteen fields get the guest row height as their minimum height. A field that is
    // added to the editor but left out of this list keeps its own default height.
    for (QWidget *field : std::initializer_list<QWidget *>{
             cbbRoomNo, edtPrice, cbbDays, edtDeposit, edtCheckInDate, pckrCheckInTime, edtCheckOutDate,
             pckrCheckOutTime, edtReceiptNO, cbbRemarkMain, edtPayee, edtTotalBig, edtTotal})
        field->setMinimumHeight(FieldHeight);
    // The totals are there to be read, not typed into.
    edtTotalBig->setFocusPolicy(Qt::NoFocus);
    edtTotal->setFocusPolicy(Qt::NoFocus);

    btnAddPrint = NewButton(QStringLiteral("新增并打印"), "btnAddPrint", this);
    btnAddPrint->setToolTip(QStringLiteral("添加并打印收据"));
    btnAddPrint->setDefault(true);
    btnOnlyAdd = NewButton(QStringLiteral("新增"), "btnOnlyAdd", this);
    btnOnlyAdd->setToolTip(QStringLiteral("添加并打印收据"));
    btnEdit = NewButton(QStringLiteral("修改"), "btnEdit", this);
    btnEdit->setEnabled(false);
    btnClean = NewButton(QStringLiteral("清空"), "btnClean", this);

    // The timer is created stopped with a 1000 ms interval; this file neither starts it nor
    // connects its timeout.
    tmrCheckInDate = Named(new QTimer(this), "tmrCheckInDate");
    tmrCheckInDate->setInterval(1000);
}

// Creates the guest grid and its right-click menu. It must run before LayOutControls, which puts
// sgGuest into the layout.
void ReceiptEditor::CreateGuestGrid()
{
    sgGuest = new GuestGrid(this);
    sgGuest->setAccessibleName(QStringLiteral("住客"));
    sgGuest->setContextMenuPolicy(Qt::CustomContextMenu);
    pmCleanDetail = Named(new QMenu(this), "pmCleanDetail");
    mniCleanSGAllInput
        = Named(new QAction(QStringLiteral("清空全部明细"), pmCleanDetail), "mniCleanSGAllInput");
    pmCleanDetail->addAction(mniCleanSGAllInput);
    // The point is mapped from the grid's viewport, the coordinate space in which Qt scroll views
    // report it, so the menu opens under the cursor.
    connect(sgGuest, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { pmCleanDetail->popup(sgGuest->viewport()->mapToGlobal(at)); });
}

// Places the controls made by CreateControls and CreateGuestGrid, so both must have run first. The
// grid has four rows of caption and field pairs across six columns: captions in columns 0, 2 and
// 4, fields in columns 1, 3 and 5.
void ReceiptEditor::LayOutControls()
{
    auto *fields = new QGridLayout;
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(8);

    fields->addWidget(lbl30, 0, 0);
    fields->addLayout(Row({cbbRoomNo, imgRefreshRoom}), 0, 1);
    fields->addWidget(lblPriceUnit, 0, 2);
    auto *priceTimesDays = Row({edtPrice, lblTimes, cbbDays, lblDaysUnit});
    // The price and the days box share the row's extra width one to one, while the times sign and
    // the unit keep their natural size.
    priceTimesDays->setStretch(0, 1);
    priceTimesDays->setStretch(2, 1);
    fields->addLayout(priceTimesDays, 0, 3);
    fields->addWidget(lbl32, 0, 4);
    fields->addWidget(edtDeposit, 0, 5);

    fields->addWidget(lbl1, 1, 0);
    auto *checkIn = Row({edtCheckInDate, pckrCheckInTime, chkCheckInTime});
    checkIn->setStretch(0, 1);
    checkIn->setStretch(1, 1);
    fields->addLayout(checkIn, 1, 1);
    fields->addWidget(lbl26, 1, 2);
    auto *checkOut = Row({edtCheckOutDate, pckrCheckOutTime});
    fields->addLayout(checkOut, 1, 3);
    fields->addWidget(lbl3, 1, 4);
    fields->addLayout(Row({edtReceiptNO, lblReceiptNO}), 1, 5);

    fields->addWidget(lbl33, 2, 0);
    auto *remark = Row({cbbRemarkMain, imgRefreshRemarkMain});
    remark->setStretch(0, 1);
    // The remark, like the big total below, spans columns 1 to 3, which leaves columns 4 and 5 for
    // the payee and the small total.
    fields->addLayout(remark, 2, 1, 1, 3);
    fields->addWidget(lbl34, 2, 4);
    fields->addWidget(edtPayee, 2, 5);

    fields->addWidget(lbl11, 3, 0);
    auto *totalBig = Row({edtTotalBig, chkAddDeposit}, 8);
    totalBig->setStretch(0, 1);
    fields->addLayout(totalBig, 3, 1, 1, 3);
    fields->addWidget(lbl12, 3, 4);
    fields->addWidget(edtTotal, 3, 5);

    // Only field columns stretch, in the ratio 3:3:2. For example, 80 spare pixels go 30, 30 and
    // 20 to columns 1, 3 and 5, and the captions keep their own width.
    fields->setColumnStretch(1, 3);
    fields->setColumnStretch(3, 3);
    fields->setColumnStretch(5, 2);
    // A little air before the captions of the second and third column.
    fields->setColumnMinimumWidth(2, 64);
    fields->setColumnMinimumWidth(4, 64);

    auto *buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    for (QPushButton *button : {btnAddPrint, btnOnlyAdd, btnEdit, btnClean})
        buttons->addWidget(button);
    // The stretch under the buttons keeps them together at the top, however tall the field grid
    // becomes.
    buttons->addStretch(1);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(24);
    // The fields get stretch 1 and the buttons none, so all extra width goes to the fields.
    top->addLayout(fields, 1);
    top->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addLayout(top);
    // The guest grid takes all the spare height, so the fields and buttons keep their size when
    // the editor grows.
    layout->addWidget(sgGuest, 1);
}
