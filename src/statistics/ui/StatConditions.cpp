/*
 * Builds the statistics conditions area and keeps it in step with the stored settings. The
 * constructor creates every widget, lays them out in a three-row grid and wires the check boxes,
 * refresh pictures, show-style list and buttons to the handlers below. Each switch handler calls
 * EnableFields so the fields match, then writes the switch to the settings. The show-style handler
 * also stores its index and turns on the three exports only for the numbers view. The owning
 * window is expected to call FitButtonsToTexts after translation, and LoadShowStyle then
 * InitStatFilters when it is shown; Conditions and ShowStyle then read the widgets as they stand.
 */
#include "StatConditions.h"

#include "common/Settings.h"
#include "core/IniHelper.h"
#include "core/ui/ComboBoxHelper.h"
#include "core/ui/WindowConventions.h"
#include "localisation/LanguageHelper.h"
#include "receipts/ui/RefreshPicture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

// The pictures sit in this static library, where nothing else would pull them in.
static void InitStatisticsQrc()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this wrapper sits above the
    // anonymous one. It registers the statistics resource so that the ':/statistics/...' picture
    // paths resolve.
    Q_INIT_RESOURCE(statistics);
}

namespace {
template<typename Widget>
Widget *Named(Widget *widget, const char *name)
{
    // Sets the object name and hands back the same pointer with its own type, so a widget can be
    // created, named and assigned in one expression.
    widget->setObjectName(QLatin1String(name));
    return widget;
}

void SetPixelFont(QWidget *widget, int pixels)
{
    QFont font = widget->font();
    font.setFamily(QStringLiteral("Tahoma"));
    // A pixel size replaces whatever point size the widget font had; the constructor passes 15 for
    // the check boxes and lists, against the window's 13-pixel font.
    font.setPixelSize(pixels);
    widget->setFont(font);
}

QDateEdit *NewDateEdit(QWidget *parent, const char *name, int width)
{
    auto *edit = Named(new QDateEdit(QDate(2015, 5, 1), parent), name);
    edit->setCalendarPopup(true);
    // A fixed yyyy/MM/dd display format keeps the field order the same whatever the system locale
    // is.
    edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    edit->setMinimumDate(QDate(1900, 1, 1));
    edit->setMaximumDate(QDate(9999, 12, 31));
    edit->setFixedWidth(width);
    OneTabEach(edit);
    return edit;
}

// The pictures are drawn as SVG, so they stay sharp on a screen scaled to 150 % or 200 %.
QPushButton *NewButton(QWidget *parent, const QString &text, const char *name, const char *picture)
{
    // The function-local static runs InitStatisticsQrc exactly once, on the first button, before
    // the icon below looks up its resource path; later calls skip it.
    static const bool loaded = (InitStatisticsQrc(), true);
    Q_UNUSED(loaded);
    auto *button = Named(
        new QPushButton(QIcon(QStringLiteral(":/statistics/%1.svg").arg(QLatin1String(picture))), text, parent),
        name);
    // Widened to its text by FitButtonsToTexts once the window is translated.
    button->setMinimumSize(95, 25);
    // A Minimum horizontal policy lets the layout grow the button beyond its size hint but never
    // shrink it; Fixed keeps the 25-pixel height.
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return button;
}
} // namespace

StatConditionsBox::StatConditionsBox(QWidget *parent)
    : QGroupBox(QStringLiteral("统计条件"), parent)
{
    // A fixed height leaves every extra pixel of the window to the result area below.
    setFixedHeight(129);

    chkReceiptDate = Named(new QCheckBox(QStringLiteral("开单日期"), this), "chkReceiptDate");
    chkReceiptDate->setToolTip(QStringLiteral("开单日期从起始日 00:00:00 到截止日 23:59:59（含）"));
    edtBegein = NewDateEdit(this, "edtBegein", 104);
    lbl2 = Named(new QLabel(QStringLiteral("至"), this), "lbl2");
    edtEnd = NewDateEdit(this, "edtEnd", 104);
    chkReceiptNO = Named(new QCheckBox(QStringLiteral("收据编号"), this), "chkReceiptNO");
    chkReceiptNO->setToolTip(QStringLiteral("收据编号包含输入的文字，不分大小写；不填则不限"));
    edtReceiptNO = Named(new QLineEdit(this), "edtReceiptNO");
    edtReceiptNO->setFixedWidth(200);
    chkPayee = Named(new QCheckBox(QStringLiteral("收款人"), this), "chkPayee");
    chkPayee->setToolTip(QStringLiteral("收款人相同，不分大小写"));
    cbbPayee = Named(new QComboBox(this), "cbbPayee");
    cbbPayee->setFixedWidth(200);
    // It is connected as a QAbstractButton further down; a click reloads the payee list through
    // imgRefreshPayeeClick.
    imgRefreshPayee = Named(new RefreshPicture(this), "imgRefreshPayee");
    imgRefreshPayee->setToolTip(QStringLiteral("刷新"));
    imgRefreshPayee->setAccessibleName(QStringLiteral("刷新收款人"));
    chkRoomNo = Named(new QCheckBox(QStringLiteral("入住房号"), this), "chkRoomNo");
    chkRoomNo->setToolTip(QStringLiteral("入住房号相同，不分大小写"));
    cbbRoomNo = Named(new QComboBox(this), "cbbRoomNo");
    cbbRoomNo->setFixedWidth(170);
    imgRefreshRoomNo = Named(new RefreshPicture(this), "imgRefreshRoomNo");
    imgRefreshRoomNo->setToolTip(QStringLiteral("刷新"));
    imgRefreshRoomNo->setAccessibleName(QStringLiteral("刷新全部房号"));
    chkCheckIn = Named(new QCheckBox(QStringLiteral("入住日期"), this), "chkCheckIn");
    chkCheckIn->setToolTip(QStringLiteral("入住时间在所选这一天"));
    // 170 pixels matches cbbRoomNo, which shares column 4 with both check-in and check-out edits.
    edtCheckIn = NewDateEdit(this, "edtCheckIn", 170);
    chkCheckOut = Named(new QCheckBox(QStringLiteral("退房日期"), this), "chkCheckOut");
    chkCheckOut->setToolTip(QStringLiteral("退房时间在所选这一天"));
    edtCheckOut = NewDateEdit(this, "edtCheckOut", 170);
    lbl1 = Named(new QLabel(QStringLiteral("显示方式"), this), "lbl1");
    cbbShowStyle = Named(new QComboBox(this), "cbbShowStyle");
    // The form translation leaves list items alone; these follow the language here.
    cbbShowStyle->addItems(
        {TranslateText(QStringLiteral("数值显示")), TranslateText(QStringLiteral("条型图表")),
         TranslateText(QStringLiteral("饼型图表")), TranslateText(QStringLiteral("折线图表")),
         TranslateText(QStringLiteral("区域图表")), TranslateText(QStringLiteral("点型图表"))});
    cbbShowStyle->setMinimumWidth(126);
    // AdjustToContents widens the list to its longest translated item, never below 126 pixels.
    cbbShowStyle->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lbl1->setBuddy(cbbShowStyle);
    // Each field is named after the check box that switches it on.
    edtBegein->setAccessibleName(QStringLiteral("开单日期（起）"));
    edtEnd->setAccessibleName(QStringLiteral("开单日期（止）"));
    edtReceiptNO->setAccessibleName(QStringLiteral("收据编号"));
    cbbPayee->setAccessibleName(QStringLiteral("收款人"));
    cbbRoomNo->setAccessibleName(QStringLiteral("入住房号"));
    edtCheckIn->setAccessibleName(QStringLiteral("入住日期"));
    edtCheckOut->setAccessibleName(QStringLiteral("退房日期"));
    btnStat = NewButton(this, QStringLiteral("统计"), "btnStat", "statistics");
    btnStat->setToolTip(QStringLiteral("勾选的条件同时满足；未勾选的条件不限制"));
    QFont bold = btnStat->font();
    bold.setBold(true);
    btnStat->setFont(bold);
    // Bold plus the default mark set it apart as the main action; the window's keyPressEvent
    // separately maps Enter to it.
    btnStat->setDefault(true);
    btnExportExcel
        = NewButton(this, QStringLiteral("导出Excel"), "btnExportExcel", "export-excel");
    btnExportDoc = NewButton(this, QStringLiteral("导出Word"), "btnExportDoc", "export-word");
    btnExportHtml = NewButton(this, QStringLiteral("导出Html"), "btnExportHtml", "export-html");

    // Only these nine get 15-pixel Tahoma; the date edits, the number field, the labels and the
    // four buttons keep the window font.
    for (QWidget *widget :
         std::initializer_list<QWidget *>{chkReceiptDate, chkReceiptNO, chkPayee, chkRoomNo, chkCheckIn,
                                          chkCheckOut, cbbPayee, cbbRoomNo, cbbShowStyle})
        SetPixelFont(widget, 15);

    // The begin date, the 至 label and the end date share one grid cell; the trailing stretch keeps
    // them packed to the left when the column is wider.
    auto *range = new QHBoxLayout;
    range->setSpacing(4);
    range->addWidget(edtBegein);
    range->addWidget(lbl2);
    range->addWidget(edtEnd);
    range->addStretch(1);

    // Columns 0 and 1 hold receipt date, receipt number and payee; column 2 is an 8-pixel gap;
    // columns 3 to 5 hold room, check-in and check-out; column 6 stretches and pushes columns 7
    // and 8 (the show style and the four buttons) to the right edge.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(6);
    grid->addWidget(chkReceiptDate, 0, 0);
    grid->addLayout(range, 0, 1);
    grid->addWidget(chkReceiptNO, 1, 0);
    grid->addWidget(edtReceiptNO, 1, 1);
    grid->addWidget(chkPayee, 2, 0);
    auto *payee = new QHBoxLayout;
    payee->setSpacing(4);
    payee->addWidget(cbbPayee);
    payee->addWidget(imgRefreshPayee);
    payee->addStretch(1);
    grid->addLayout(payee, 2, 1);
    grid->setColumnMinimumWidth(2, 8);
    grid->addWidget(chkRoomNo, 0, 3);
    grid->addWidget(cbbRoomNo, 0, 4);
    grid->addWidget(imgRefreshRoomNo, 0, 5);
    grid->addWidget(chkCheckIn, 1, 3);
    grid->addWidget(edtCheckIn, 1, 4);
    grid->addWidget(chkCheckOut, 2, 3);
    grid->addWidget(edtCheckOut, 2, 4);
    grid->setColumnStretch(6, 1);
    grid->addWidget(lbl1, 0, 7, Qt::AlignRight);
    grid->addWidget(cbbShowStyle, 0, 8);
    grid->addWidget(btnExportExcel, 1, 7, Qt::AlignRight);
    grid->addWidget(btnStat, 1, 8);
    grid->addWidget(btnExportDoc, 2, 7, Qt::AlignRight);
    grid->addWidget(btnExportHtml, 2, 8);

    // clicked fires only for the operator's own clicks, not for setChecked in InitStatFilters, so
    // loading the switches never writes them back.
    connect(chkReceiptDate, &QCheckBox::clicked, this, &StatConditionsBox::chkReceiptDateClick);
    connect(chkReceiptNO, &QCheckBox::clicked, this, &StatConditionsBox::chkReceiptNOClick);
    connect(chkRoomNo, &QCheckBox::clicked, this, &StatConditionsBox::chkRoomNoClick);
    connect(chkCheckIn, &QCheckBox::clicked, this, &StatConditionsBox::chkCheckInClick);
    connect(chkCheckOut, &QCheckBox::clicked, this, &StatConditionsBox::chkCheckOutClick);
    connect(chkPayee, &QCheckBox::clicked, this, &StatConditionsBox::chkPayeeClick);
    connect(imgRefreshRoomNo, &QAbstractButton::clicked, this, &StatConditionsBox::imgRefreshRoomNoClick);
    connect(imgRefreshPayee, &QAbstractButton::clicked, this, &StatConditionsBox::imgRefreshPayeeClick);
    // activated fires only on a choice the operator makes, so LoadShowStyle's setCurrentIndex
    // neither writes the setting nor sends ShowStyleChanged.
    connect(cbbShowStyle, &QComboBox::activated, this, &StatConditionsBox::cbbShowStyleChange);
    // The box only announces the request; the window checks the conditions and starts the run.
    connect(btnStat, &QPushButton::clicked, this, &StatConditionsBox::StatRequested);
    // Each lambda fixes its kind, so a single ExportRequested signal serves all three buttons.
    connect(btnExportExcel, &QPushButton::clicked, this,
            [this] { Q_EMIT ExportRequested(StatExportKind::Excel); });
    connect(btnExportDoc, &QPushButton::clicked, this,
            [this] { Q_EMIT ExportRequested(StatExportKind::Word); });
    connect(btnExportHtml, &QPushButton::clicked, this,
            [this] { Q_EMIT ExportRequested(StatExportKind::Html); });
}

void StatConditionsBox::FitButtonsToTexts()
{
    // A least width set by hand outranks the button's own, so the layout would hold a
    // longer text at the designed 95 pixels and cut it.
    for (QPushButton *button : {btnStat, btnExportExcel, btnExportDoc, btnExportHtml}) {
        button->setMinimumWidth(95);
        // A size hint of 120 pixels gives 120; a hint of 80 keeps the designed 95.
        button->setMinimumWidth(std::max(95, button->sizeHint().width()));
    }
}

void StatConditionsBox::LoadShowStyle()
{
    const int index = ReadSetting(Settings::StatShowStyle);
    const QSignalBlocker blocker(cbbShowStyle);
    // A stored value outside the list falls back to 0, the numbers view; for example 7 with six
    // items gives 0.
    cbbShowStyle->setCurrentIndex(index >= 0 && index < cbbShowStyle->count() ? index : 0);
}

void StatConditionsBox::InitStatFilters()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The begin date is the first day of the current month and the end date is today, so on the
    // 17th the range covers days 1 to 17.
    edtBegein->setDate(QDate(now.date().year(), now.date().month(), 1));
    edtEnd->setDate(now.date());
    chkReceiptDate->setChecked(ReadSetting(Settings::StatReceiptDate));
    chkReceiptNO->setChecked(ReadSetting(Settings::StatReceiptNO));
    chkPayee->setChecked(ReadSetting(Settings::StatPayee));
    // The list is refilled on every call, so names added since the window last appeared are
    // offered.
    BindRecentNames(QStringLiteral("tb_User"), QStringLiteral("RealName"), cbbPayee);
    chkRoomNo->setChecked(ReadSetting(Settings::StatRoomNo));
    BindRecentNames(QStringLiteral("tb_Room"), QStringLiteral("RoomNo"), cbbRoomNo);
    chkCheckIn->setChecked(ReadSetting(Settings::StatCheckIn));
    edtCheckIn->setDate(now.date());
    chkCheckOut->setChecked(ReadSetting(Settings::StatCheckOut));
    edtCheckOut->setDate(now.date());
    // This must come after all six setChecked calls, because the click handlers that normally keep
    // the fields enabled do not run for them.
    EnableFields();
}

StatConditions StatConditionsBox::Conditions() const
{
    // Every value is read whether its switch is on or not; the By flags alone say which values
    // count.
    StatConditions conditions;
    conditions.ByReceiptDate = chkReceiptDate->isChecked();
    conditions.Begin = edtBegein->date();
    conditions.End = edtEnd->date();
    conditions.ByReceiptNO = chkReceiptNO->isChecked();
    // Only the typed number is trimmed; the list texts are passed on exactly as shown.
    conditions.ReceiptNO = edtReceiptNO->text().trimmed();
    conditions.ByRoomNo = chkRoomNo->isChecked();
    conditions.RoomNo = cbbRoomNo->currentText();
    conditions.ByCheckIn = chkCheckIn->isChecked();
    conditions.CheckIn = edtCheckIn->date();
    conditions.ByCheckOut = chkCheckOut->isChecked();
    conditions.CheckOut = edtCheckOut->date();
    conditions.ByPayee = chkPayee->isChecked();
    conditions.Payee = cbbPayee->currentText();
    return conditions;
}

int StatConditionsBox::ShowStyle() const
{
    // currentIndex is -1 on an empty list; qMax turns that into 0, the numbers view.
    return qMax(0, cbbShowStyle->currentIndex());
}

void StatConditionsBox::EnableFields()
{
    // Each field follows its own switch; the two refresh pictures are left enabled in all cases.
    edtBegein->setEnabled(chkReceiptDate->isChecked());
    edtEnd->setEnabled(chkReceiptDate->isChecked());
    edtReceiptNO->setEnabled(chkReceiptNO->isChecked());
    cbbRoomNo->setEnabled(chkRoomNo->isChecked());
    edtCheckIn->setEnabled(chkCheckIn->isChecked());
    edtCheckOut->setEnabled(chkCheckOut->isChecked());
    cbbPayee->setEnabled(chkPayee->isChecked());
}

void StatConditionsBox::chkReceiptDateClick()
{
    EnableFields();
    // The switch is stored at once, so the other statistics window, which reads the same settings,
    // starts from it on its next showing. The five handlers below follow the same pattern.
    WriteSetting(Settings::StatReceiptDate, chkReceiptDate->isChecked());
}

void StatConditionsBox::chkReceiptNOClick()
{
    EnableFields();
    WriteSetting(Settings::StatReceiptNO, chkReceiptNO->isChecked());
}

void StatConditionsBox::chkRoomNoClick()
{
    EnableFields();
    WriteSetting(Settings::StatRoomNo, chkRoomNo->isChecked());
}

void StatConditionsBox::chkCheckInClick()
{
    EnableFields();
    WriteSetting(Settings::StatCheckIn, chkCheckIn->isChecked());
}

void StatConditionsBox::chkCheckOutClick()
{
    EnableFields();
    WriteSetting(Settings::StatCheckOut, chkCheckOut->isChecked());
}

void StatConditionsBox::chkPayeeClick()
{
    EnableFields();
    WriteSetting(Settings::StatPayee, chkPayee->isChecked());
}

void StatConditionsBox::imgRefreshRoomNoClick()
{
    // This uses the same table and column as InitStatFilters, so the list matches what a fresh
    // showing would load.
    BindRecentNames(QStringLiteral("tb_Room"), QStringLiteral("RoomNo"), cbbRoomNo);
}

void StatConditionsBox::imgRefreshPayeeClick()
{
    BindRecentNames(QStringLiteral("tb_User"), QStringLiteral("RealName"), cbbPayee);
}

void StatConditionsBox::cbbShowStyleChange(int index)
{
    WriteSetting(Settings::StatShowStyle, index);
    // The exports write the grid, so they are usable only while the numbers view (index 0) is
    // chosen; any chart style disables all three.
    const bool numbers = index == 0;
    btnExportExcel->setEnabled(numbers);
    btnExportDoc->setEnabled(numbers);
    btnExportHtml->setEnabled(numbers);
    // Sent after the setting and the button states are updated, so a receiver that reads ShowStyle
    // sees the new index.
    Q_EMIT ShowStyleChanged(index);
}
