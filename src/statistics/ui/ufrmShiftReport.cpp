/*
 * Shows one payee's receipts for a time span in a grid, with their sums and the receipt numbers
 * missing between them, and lets the span be printed, exported or closed as a shift.
 * Non-administrators can only choose themselves. Each time the window is shown from code,
 * LoadChoices refills the payee list and cbbPayeeChange resets the span to run from that payee's
 * shift start up to now. FReport is the shared state: it is cleared when the payee changes and
 * replaced by every ReadReport. Each output action first calls ReadReport, or PreparedPages, which
 * calls it, so it always works on the conditions currently on screen.
 */
#include "ufrmShiftReport.h"

#include "common/MessageBoxes.h"
#include "common/MessageText.h"
#include "core/ExportNames.h"
#include "core/StatusLine.h"
#include "core/StringGridModel.h"
#include "core/ui/ComboBoxHelper.h"
#include "core/ui/ControlBuilder.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/SGridHelper.h"
#include "core/ui/WindowConventions.h"
#include "localisation/LanguageHelper.h"
#include "localisation/ui/FormTranslator.h"
#include "masterdata/CurrentUser.h"
#include "printing/ReceiptPdf.h"
#include "printing/ui/ReceiptPrinting.h"
#include "report/ui/ReportDesigner.h"
#include "statistics/ShiftReportPrint.h"
#include "statistics/XlsxExport.h"
#include "statistics/ui/StatWindow.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Column order of the grid; it must match the captions passed to ListModel and the kinds array.
// ColumnCount (8) sizes that array.
enum ShiftColumn { ColumnIndex, ColumnNumber, ColumnIssued, ColumnRoom, ColumnCharge, ColumnDeposit, ColumnTotal,
                   ColumnMissing, ColumnCount };

// Used by both edits and by the 交班 confirmation, so the end time the clerk confirms reads the same
// as the edit, to the second.
const QString DateTimeShown = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QDateTimeEdit *NewDateTimeEdit(QWidget *parent, const char *name)
{
    auto *edit = Named(new QDateTimeEdit(parent), name);
    edit->setDisplayFormat(DateTimeShown);
    edit->setCalendarPopup(true);
    OneTabEach(edit);
    return edit;
}

} // namespace

TfrmShiftReport::TfrmShiftReport(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmShiftReport"));
    setWindowTitle(QStringLiteral("交班报表"));

    lblPayee = Named(new QLabel(QStringLiteral("收款人"), this), "lblPayee");
    cbbPayee = Named(new QComboBox(this), "cbbPayee");
    cbbPayee->setMinimumWidth(160);
    lblPayee->setBuddy(cbbPayee);
    lblBegin = Named(new QLabel(QStringLiteral("开始时间"), this), "lblBegin");
    edtBegin = NewDateTimeEdit(this, "edtBegin");
    lblBegin->setBuddy(edtBegin);
    lblEnd = Named(new QLabel(QStringLiteral("结束时间"), this), "lblEnd");
    edtEnd = NewDateTimeEdit(this, "edtEnd");
    lblEnd->setBuddy(edtEnd);
    btnStat = Named(new QPushButton(QStringLiteral("统计"), this), "btnStat");
    btnStat->setDefault(true);

    lblSummary = Named(new QLabel(this), "lblSummary");
    QFont summaryFont = lblSummary->font();
    summaryFont.setBold(true);
    lblSummary->setFont(summaryFont);
    lblSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblGaps = Named(new QLabel(this), "lblGaps");
    lblGaps->setWordWrap(true);
    lblGaps->setTextInteractionFlags(Qt::TextSelectableByMouse);

    ListModel = new StringGridModel(
        {QStringLiteral("序号"), QStringLiteral("收据编号"), QStringLiteral("开单日期"), QStringLiteral("入住房号"),
         QStringLiteral("房费"), QStringLiteral("押金"), QStringLiteral("合计"), QStringLiteral("此前缺号")},
        this);
    ListModel->setObjectName(QStringLiteral("sgListModel"));
    ListModel->SetDefaultAlignment(Qt::AlignCenter);
    // One kind per ShiftColumn, indexed by column. A new column needs a caption, an enum value
    // before ColumnCount and an entry here.
    const ColumnKind kinds[ColumnCount] = {ColumnKind::Whole,  ColumnKind::Text,   ColumnKind::DateTime,
                                           ColumnKind::Text,   ColumnKind::Amount, ColumnKind::Amount,
                                           ColumnKind::Amount, ColumnKind::Text};
    for (int column = 0; column < ColumnCount; ++column)
        ListModel->SetColumnKind(column, kinds[column]);
    // Only the three money columns are right-aligned; the rest keep the centred default.
    for (const int column : {ColumnCharge, ColumnDeposit, ColumnTotal})
        ListModel->SetColumnAlignment(column, Qt::AlignRight);
    sgList = Named(new QTableView(this), "sgList");
    sgList->setModel(ListModel);
    sgList->setAccessibleName(QStringLiteral("交班收据"));
    // Tab leaves the grid instead of walking its cells, so the buttons below stay reachable by
    // keyboard.
    sgList->setTabKeyNavigation(false);
    // The look of the statistics' grids: this is a list of figures, not the desk's.
    SetupStatGrid(sgList);
    sgList->horizontalHeader()->setStretchLastSection(true);

    btnPreview = Named(new QPushButton(QStringLiteral("预览"), this), "btnPreview");
    btnPrint = Named(new QPushButton(QStringLiteral("打印"), this), "btnPrint");
    btnExportExcel = Named(new QPushButton(QStringLiteral("导出Excel"), this), "btnExportExcel");
    btnExportPdf = Named(new QPushButton(QStringLiteral("导出PDF"), this), "btnExportPdf");
    btnDesign = Named(new QPushButton(QStringLiteral("设计模板"), this), "btnDesign");
    btnCloseShift = Named(new QPushButton(QStringLiteral("交班"), this), "btnCloseShift");
    btnCloseShift->setToolTip(QStringLiteral("记下本班的结束时间，下次交班报表从这里开始"));
    lblMsg = Named(new QLabel(QStringLiteral("提示"), this), "lblMsg");

    auto *conditions = new QGridLayout;
    conditions->setHorizontalSpacing(10);
    conditions->setVerticalSpacing(8);
    conditions->addWidget(lblPayee, 0, 0);
    conditions->addWidget(cbbPayee, 0, 1);
    conditions->addWidget(lblBegin, 0, 2);
    conditions->addWidget(edtBegin, 0, 3);
    conditions->addWidget(lblEnd, 0, 4);
    conditions->addWidget(edtEnd, 0, 5);
    conditions->addWidget(btnStat, 0, 6);
    conditions->setColumnStretch(7, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblMsg, 1);
    for (QPushButton *button : {btnPreview, btnPrint, btnExportExcel, btnExportPdf, btnDesign, btnCloseShift})
        buttons->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addLayout(conditions);
    layout->addWidget(lblSummary);
    layout->addWidget(lblGaps);
    layout->addWidget(sgList, 1);
    layout->addLayout(buttons);


    // activated is emitted only for a choice made by the user, not when code sets the index, so
    // LoadChoices calls cbbPayeeChange itself.
    connect(cbbPayee, &QComboBox::activated, this, &TfrmShiftReport::cbbPayeeChange);
    connect(btnStat, &QPushButton::clicked, this, &TfrmShiftReport::btnStatClick);
    connect(btnPreview, &QPushButton::clicked, this, &TfrmShiftReport::btnPreviewClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmShiftReport::btnPrintClick);
    connect(btnExportExcel, &QPushButton::clicked, this, &TfrmShiftReport::btnExportExcelClick);
    connect(btnExportPdf, &QPushButton::clicked, this, &TfrmShiftReport::btnExportPdfClick);
    connect(btnDesign, &QPushButton::clicked, this, &TfrmShiftReport::btnDesignClick);
    connect(btnCloseShift, &QPushButton::clicked, this, &TfrmShiftReport::btnCloseShiftClick);
    InstallEscapeCloses(this);

    // Translation runs before the column fit, so widths follow the translated captions.
    TranslateForm(this);
    FitColumnsToCaptions(sgList);
    // The idle text is the label's own text, translated with the window.
    tmrAutoHideMsg = new StatusLine(
        lblMsg->text(), [this](const QString &text) { lblMsg->setText(text); }, this);
    resize(QSize(900, 560));
}

void TfrmShiftReport::showEvent(QShowEvent *event)
{
    // Shown again from the menu (not restored from the task bar): the clerk's shift as it
    // stands now.
    if (!event->spontaneous())
        LoadChoices();
    QWidget::showEvent(event);
}

void TfrmShiftReport::keyPressEvent(QKeyEvent *event)
{
    // Enter reads the report wherever the focus is; the other buttons take Space, so 交班
    // is never pressed by an Enter meant for the list.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        btnStat->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Keeps the current pick so an administrator who shows the window again keeps the clerk chosen
// earlier. A non-administrator, or a first show, falls back to the user's own name. For a
// non-administrator the list holds only that name, and the combo is disabled. Ending with
// cbbPayeeChange resets the span and drops any old report.
void TfrmShiftReport::LoadChoices()
{
    const TCurrentUser &user = CurrentUser();
    const bool administrator = user.IsAdministrator();
    const QString chosen = cbbPayee->currentText();
    cbbPayee->clear();
    if (administrator)
        BindComboBox1(cbbPayee, QStringLiteral(" select RealName from tb_User order by ID "),
                      QStringLiteral("RealName"));
    // A clerk reports on their own shift only.
    if (cbbPayee->findText(user.RealName) < 0)
        cbbPayee->addItem(user.RealName);
    // Example: an administrator had chosen another clerk, so chosen is non-empty and that clerk is
    // selected again after the refill. A clerk gets their own name whatever was chosen.
    SetComboBoxItemIndex(cbbPayee, chosen.isEmpty() || !administrator ? user.RealName : chosen);
    cbbPayee->setEnabled(administrator);
    btnDesign->setVisible(administrator);
    cbbPayeeChange();
}

void TfrmShiftReport::cbbPayeeChange()
{
    const QDateTime now = QDateTime::currentDateTime();
    edtBegin->setDateTime(ShiftStart(cbbPayee->currentText(), now));
    // Milliseconds are dropped so the end matches the displayed seconds, e.g. 14:05:09.734 becomes
    // 14:05:09.
    edtEnd->setDateTime(QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())));
    // A report read for the previous payee or span must not stay on screen under the new
    // conditions.
    FReport.reset();
    ShowReport();
}

// Refuses an empty payee or a begin later than the end; equal times are accepted. On refusal,
// FReport and the grid keep what they showed before. Otherwise the result is shown at once, and an
// empty result clears the display.
bool TfrmShiftReport::ReadReport()
{
    const QString payee = cbbPayee->currentText().trimmed();
    if (payee.isEmpty()) {
        ShowProblem(QStringLiteral("请选择收款人"));
        return false;
    }
    if (edtBegin->dateTime() > edtEnd->dateTime()) {
        ShowProblem(QStringLiteral("开始时间晚于结束时间"));
        return false;
    }
    FReport = ReadShiftReport(payee, edtBegin->dateTime(), edtEnd->dateTime());
    ShowReport();
    return FReport.has_value();
}

void TfrmShiftReport::btnStatClick()
{
    ReadReport();
}

// Rebuilds the grid and both labels from FReport alone. With no report, everything is blanked.
void TfrmShiftReport::ShowReport()
{
    ListModel->Clear();
    if (!FReport) {
        lblSummary->clear();
        lblGaps->clear();
        return;
    }
    int index = 0;
    for (const ShiftReceipt &receipt : FReport->Receipts)
        ListModel->AppendRow({QString::number(++index), receipt.ReceiptNO, receipt.ReceiptDate, receipt.RoomNo,
                              receipt.Charge.ToText(), receipt.Deposit.ToText(), receipt.Total.ToText(),
                              receipt.MissingBefore.join(QStringLiteral("、"))});
    sgList->resizeColumnsToContents();
    FitColumnsToCaptions(sgList);
    // The first arg fills %1 with the count. The three-string arg then fills %2, %3 and %4 in
    // order.
    lblSummary->setText(TranslateText(QStringLiteral("共 %1 张　房费 %2　押金 %3　合计 %4"))
                            .arg(FReport->Count())
                            .arg(FReport->Charge.ToText(), FReport->Deposit.ToText(), FReport->Total.ToText()));
    lblGaps->setText(FReport->Gaps.isEmpty()
                         ? TranslateText(QStringLiteral("收据编号连续，没有缺号"))
                         : TranslateText(QStringLiteral("缺号：%1")).arg(FReport->Gaps.join(QStringLiteral("、"))));
    // Gaps are shown in red only when there are any; an empty style sheet restores the normal
    // colour.
    lblGaps->setStyleSheet(FReport->Gaps.isEmpty() ? QString() : QStringLiteral("color: #c00000;"));
}

void TfrmShiftReport::ShowProblem(const QString &problem)
{
    // Input problems go to the status line, not to a modal box.
    tmrAutoHideMsg->ShowMessage(TranslatedMessage(problem), true);
}

void TfrmShiftReport::btnPreviewClick()
{
    ShowPages(true);
}

void TfrmShiftReport::btnPrintClick()
{
    ShowPages(false);
}

// Rereads the report before laying it out, so pages always match the current payee and span. A
// template problem is shown in a box and yields no pages.
std::optional<PreparedShiftReport> TfrmShiftReport::PreparedPages()
{
    if (!ReadReport())
        return std::nullopt;
    PreparedShiftReport prepared
        = PrepareShiftReport(ShiftReportTemplatePath(), *FReport, QDateTime::currentDateTime());
    if (!prepared.Problem.isEmpty()) {
        ShowErrorBox(prepared.Problem);
        return std::nullopt;
    }
    return prepared;
}

void TfrmShiftReport::ShowPages(bool preview)
{
    const std::optional<PreparedShiftReport> prepared = PreparedPages();
    if (!prepared)
        return;
    if (const QString problem = ShowPreparedReport(prepared->Report, preview, this); !problem.isEmpty())
        ShowErrorBox(problem);
}

// Exports ListModel, the grid as ReadReport just refreshed it, not the template layout. The
// proposed name is the window title, a space and the payee, stamped with today's date.
void TfrmShiftReport::btnExportExcelClick()
{
    if (!ReadReport())
        return;
    const QString name = StampedFileName(windowTitle() + QLatin1Char(' ') + FReport->Payee, QDate::currentDate());
    const QString path = ChooseSaveFile(this, btnExportExcel->text(), ProposedExportPath(name + QStringLiteral(".xlsx")),
                                        QStringLiteral("Excel文件 (*.xlsx)"), QStringLiteral("xlsx"));
    // An empty path means the save dialog was cancelled; nothing is reported.
    if (path.isEmpty())
        return;
    QString error;
    if (!ExportModelToXlsx(ListModel, path, windowTitle(), &error)) {
        ShowErrorBox(error);
        return;
    }
    ShowDoneBox(QStringLiteral("导出成功！"));
}

void TfrmShiftReport::btnExportPdfClick()
{
    // Pages are prepared before the save dialog, so a template problem stops the export before the
    // user picks a file.
    const std::optional<PreparedShiftReport> prepared = PreparedPages();
    if (!prepared)
        return;
    const QString name = StampedFileName(windowTitle() + QLatin1Char(' ') + FReport->Payee, QDate::currentDate());
    const QString path = ChooseSaveFile(this, btnExportPdf->text(), ProposedExportPath(name + QStringLiteral(".pdf")),
                                        QStringLiteral("PDF文件 (*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    if (const QString problem = WritePreparedPdf(prepared->Report, path); !problem.isEmpty()) {
        ShowErrorBox(problem);
        return;
    }
    ShowDoneBox(QStringLiteral("导出成功！"));
}

// Refuses to open the designer when the template file is missing. The preview callback lays out
// the template being edited, not the saved file.
void TfrmShiftReport::btnDesignClick()
{
    if (!QFileInfo::exists(ShiftReportTemplatePath())) {
        ShowErrorBox(TranslateText(QStringLiteral("找不到交班报表模板“%1”")).arg(ShiftReportTemplatePath()));
        return;
    }
    // The designer's preview shows a made-up shift, as the receipt templates show a
    // made-up receipt.
    OpenReportDesigner(ShiftReportTemplatePath(), this, [](const ReportTemplate &report, QWidget *parent) {
        const PreparedShiftReport prepared
            = PrepareShiftReport(report, ShiftReportSample(), QDateTime::currentDateTime());
        const QString problem = ShowPreparedReport(prepared.Report, true, parent);
        if (!problem.isEmpty())
            ShowErrorBox(problem);
    });
}

void TfrmShiftReport::btnCloseShiftClick()
{
    // A shift closed in the future would hide the receipts issued before that moment from
    // the next report.
    if (edtEnd->dateTime() > QDateTime::currentDateTime()) {
        ShowProblem(QStringLiteral("结束时间晚于现在，不能交班"));
        return;
    }
    // The confirmation and CloseShift use the freshly read FReport, so the recorded end is the
    // span end just shown.
    if (!ReadReport())
        return;
    const QString question = TranslateText(QStringLiteral("确定交班吗？%1 的本班到 %2 结束，共 %3 张收据，合计 %4。"))
                                 .arg(FReport->Payee, FReport->End.toString(DateTimeShown))
                                 .arg(FReport->Count())
                                 .arg(FReport->Total.ToText());
    if (!ConfirmBox(question))
        return;
    if (!CloseShift(FReport->Payee, FReport->End)) {
        ShowErrorBox(QStringLiteral("无法记下交班时间：配置文件不能写入"));
        return;
    }
    tmrAutoHideMsg->ShowMessage(TranslatedMessage(QStringLiteral("提示: 交班成功！")), true);
    // The next shift starts right after this one.
    edtBegin->setDateTime(ShiftStart(FReport->Payee, QDateTime::currentDateTime()));
}
