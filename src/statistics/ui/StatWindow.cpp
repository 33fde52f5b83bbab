/*
 * Provides the statistics window base and the shared grid setup. The constructor places the
 * conditions above the result group, creates the chart and the busy strip, and wires the
 * conditions' requests, the cancel button and the runner's signals. A subclass calls SetupResult
 * once its grid exists and supplies MakeJob. btnStatClick checks the conditions and starts the
 * runner; the runner's Finished arrives in RunEnded, which fills the model and chart points and
 * then calls ShowByStyle. ExportGrid writes the model to a chosen file in one of three formats.
 */
#include "StatWindow.h"

#include "common/MessageBoxes.h"
#include "core/ExportNames.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/WindowConventions.h"
#include "localisation/LanguageHelper.h"
#include "masterdata/ui/ListGridHelper.h"
#include "statistics/GridExport.h"
#include "statistics/StatTable.h"
#include "statistics/XlsxExport.h"
#include "statistics/ui/StatChart.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedLayout>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

void SetupStatGrid(QTableView *grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setShowGrid(true);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(24);
    QHeaderView *header = grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setHighlightSections(false);
    header->setFixedHeight(26);
    QFont headerFont = header->font();
    headerFont.setBold(true);
    header->setFont(headerFont);
}

TfrmStatBase::TfrmStatBase(const QString &caption, const char *windowName, const char *conditionsName,
                           QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QLatin1String(windowName));
    setWindowTitle(caption);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    setFont(font);
    resize(884, 552);

    Conditions = new StatConditionsBox(this);
    Conditions->setObjectName(QLatin1String(conditionsName));
    gbResult = new QGroupBox(QStringLiteral("统计结果"), this);
    gbResult->setObjectName(QStringLiteral("gbResult"));
    // The chart starts hidden; SetupResult later puts it in the result stack beside the grid.
    dbcht1 = new StatChartView(gbResult);
    dbcht1->setObjectName(QStringLiteral("dbcht1"));
    dbcht1->hide();

    pnlBusy = new QWidget(gbResult);
    pnlBusy->setObjectName(QStringLiteral("pnlBusy"));
    auto *busyLabel = new QLabel(QStringLiteral("正在统计…"), pnlBusy);
    busyLabel->setObjectName(QStringLiteral("lblBusy"));
    prgBusy = new QProgressBar(pnlBusy);
    prgBusy->setObjectName(QStringLiteral("prgBusy"));
    // A 0..0 range makes the bar show a busy animation instead of a percentage, since a run
    // reports no progress.
    prgBusy->setRange(0, 0);
    prgBusy->setMaximumHeight(16);
    btnCancel = new QPushButton(QIcon(QStringLiteral(":/statistics/cancel.svg")), QStringLiteral("取消"), pnlBusy);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *busyLayout = new QHBoxLayout(pnlBusy);
    busyLayout->setContentsMargins(0, 0, 0, 0);
    busyLayout->addWidget(busyLabel);
    busyLayout->addWidget(prgBusy, 1);
    busyLayout->addWidget(btnCancel);
    // The strip stays hidden until the runner's BusyChanged, which is sent only for runs that
    // outlast its delay.
    pnlBusy->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(Conditions);
    layout->addWidget(gbResult, 1);

    Runner = new StatRunner(this);
    connect(Conditions, &StatConditionsBox::StatRequested, this, &TfrmStatBase::btnStatClick);
    connect(Conditions, &StatConditionsBox::ExportRequested, this, &TfrmStatBase::ExportGrid);
    connect(Conditions, &StatConditionsBox::ShowStyleChanged, this, &TfrmStatBase::ShowByStyle);
    // Cancel goes straight to the runner; a cancelled run leaves the shown result in place.
    connect(btnCancel, &QPushButton::clicked, Runner, &StatRunner::Cancel);
    connect(Runner, &StatRunner::BusyChanged, pnlBusy, &QWidget::setVisible);
    connect(Runner, &StatRunner::Finished, this, &TfrmStatBase::RunEnded);
    InstallEscapeCloses(this);
}

void TfrmStatBase::SetupResult(QWidget *gridHolder, QTableView *grid, StatTableModel *model,
                               const QString &chartXTitle)
{
    FModel = model;
    SetupStatGrid(grid);
    grid->setModel(model);
    // Index 0 is the grid and index 1 is the chart; ShowByStyle switches between them.
    FResultStack = new QStackedLayout;
    FResultStack->addWidget(grid);
    FResultStack->addWidget(dbcht1);
    // The stack goes first in the holder's box layout, with stretch 1 so it takes the spare
    // height.
    if (auto *holderLayout = qobject_cast<QBoxLayout *>(gridHolder->layout()))
        holderLayout->insertLayout(0, FResultStack, 1);
    if (auto *resultLayout = qobject_cast<QBoxLayout *>(gbResult->layout()))
        resultLayout->insertWidget(0, pnlBusy);
    // The chart texts are translated once here, in the language that is current when SetupResult
    // runs.
    const LanguageTable language = LanguageTable::Load(CurrentLanguageName());
    dbcht1->SetTexts(language.Translate(chartXTitle), language.Translate(QStringLiteral("总额")),
                     language.Translate(QStringLiteral("没有数据")),
                     language.Translate(QStringLiteral("其他")),
                     language.Translate(QStringLiteral("保存图片")));
}

void TfrmStatBase::showEvent(QShowEvent *event)
{
    // A window restored from the task bar keeps what the operator set; only a new
    // showing starts from the stored switches and today's dates.
    if (!event->spontaneous()) {
        // A non-spontaneous show is one the program asked for; a restore from minimised comes from
        // the window system and is spontaneous.
        Conditions->LoadShowStyle();
        Conditions->InitStatFilters();
    }
    QWidget::showEvent(event);
}

void TfrmStatBase::keyPressEvent(QKeyEvent *event)
{
    // Enter always asks for the statistics, wherever the focus is; an export button is
    // pressed with Space, so a long run is never followed by an export nobody asked for.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // While a run holds the button disabled, Enter is swallowed and nothing starts.
        if (Conditions->btnStat->isEnabled())
            Conditions->btnStat->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TfrmStatBase::btnStatClick()
{
    // The bare group title is stored on the first run, so each caption is built from it and
    // summaries never pile up: the title becomes the title plus the summary, and the next run
    // starts again from the bare title.
    if (FResultCaption.isEmpty())
        FResultCaption = gbResult->title();
    const StatConditions conditions = Conditions->Conditions();
    const QString problem = StatConditionsProblem(conditions);
    if (!problem.isEmpty()) {
        ShowInfoBox(problem);
        Conditions->edtEnd->setFocus();
        return false;
    }
    // False here means a run is still going; nothing on the window changes in that case.
    if (!Runner->Start(MakeJob(conditions)))
        return false;
    // A disabled button hands the focus on to the next one; it waits on the window
    // instead (where Enter still means 统计) and comes back when the run ends.
    if (Conditions->btnStat->hasFocus())
        setFocus(Qt::OtherFocusReason);
    Conditions->btnStat->setEnabled(false);
    return true;
}

void TfrmStatBase::RunEnded(StatOutcome outcome, const QString &error)
{
    // The button is re-enabled for every outcome, including Cancelled and Failed.
    Conditions->btnStat->setEnabled(true);
    // Focus returns to the button only if btnStatClick parked it on the window and it is still
    // there.
    if (QApplication::focusWidget() == this)
        Conditions->btnStat->setFocus(Qt::OtherFocusReason);
    if (outcome == StatOutcome::Failed) {
        ShowErrorBox(error.isEmpty() ? QStringLiteral("连接数据库失败") : error);
    } else if (outcome == StatOutcome::Done) {
        StatResult result = Runner->TakeResult();
        // The points are kept so that a later style change can redraw the chart without a new run.
        FChart = result.Chart;
        FModel->SetRows(std::move(result.Rows));
        gbResult->setTitle(FResultCaption + QLatin1Char(' ') + ReceiptListCaption(result.Summary));
        // ResultShown runs before ShowByStyle, so the subclass has handled the new rows before the
        // grid or the chart is chosen.
        ResultShown();
        ShowByStyle();
    }
    // Sent for every outcome, after any new result is shown.
    Q_EMIT RunFinished(outcome);
}

void TfrmStatBase::ShowByStyle()
{
    // Until SetupResult has run there is no stack, so a style change before then does nothing.
    if (FResultStack == nullptr)
        return;
    const int style = Conditions->ShowStyle();
    if (style == 0) {
        FResultStack->setCurrentIndex(0);
        dbcht1->hide();
        StyleShown(false);
        return;
    }
    StyleShown(true);
    FResultStack->setCurrentIndex(1);
    // Styles 1 to 5 are passed through unchanged; they match StatChartView's Bars to Points
    // values.
    dbcht1->ShowPoints(style, FChart);
}

void TfrmStatBase::ExportGrid(StatExportKind kind)
{
    struct Format
    {
        QString Suffix;
        QString Filter;
        QPushButton *Button;
    };
    // Picks the suffix, the file filter and the button whose text becomes the dialog's title.
    const Format format
        = kind == StatExportKind::Excel ? Format{QStringLiteral("xlsx"), QStringLiteral("Excel文件 (*.xlsx)"),
                                                 Conditions->btnExportExcel}
          : kind == StatExportKind::Word
              ? Format{QStringLiteral("docx"), QStringLiteral("Word文件 (*.docx)"), Conditions->btnExportDoc}
              : Format{QStringLiteral("html"), QStringLiteral("Html文件 (*.html)"),
                       Conditions->btnExportHtml};
    const QString name = StampedFileName(windowTitle(), QDate::currentDate());
    const QString path = ChooseSaveFile(this, format.Button->text(),
                                        ProposedExportPath(name + QLatin1Char('.') + format.Suffix),
                                        format.Filter, format.Suffix);
    // Nothing is written when no path comes back from the dialog.
    if (path.isEmpty())
        return;
    QString error;
    // The wait cursor covers the write, which runs on the window's thread and blocks it until
    // done.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written
        = kind == StatExportKind::Excel  ? ExportModelToXlsx(FModel, path, windowTitle(), &error)
          : kind == StatExportKind::Word ? ExportModelToDocx(FModel, path, &error)
                                         : ExportModelToHtml(FModel, path, windowTitle(), &error);
    // The cursor is restored before any message box, so the box does not show the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!written) {
        ShowErrorBox(error);
        return;
    }
    ShowDoneBox(QStringLiteral("导出成功！"));
}
