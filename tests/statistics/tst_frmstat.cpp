/*
 * Drives the receipt and sales statistics windows with Qt Test as a user would. Each test makes
 * its own TestAppDir, seeds the store through StatFixture where results matter, sets the
 * conditions box, runs a statistics pass, and then checks the result model, captions, chart and
 * exports. Both windows derive from TfrmStatBase, so the helpers reach the shared conditions box
 * through Conditions and wait on RunFinished. The switches and show style one window writes to the
 * settings are read by the other on show, so the order of show, hide and click calls in those
 * tests matters. The file-save chooser is replaced inside tests and reset in cleanup.
 */
#include "StatFixture.h"
#include "common/Settings.h"
#include "core/IniHelper.h"
#include "core/StringGridModel.h"
#include "core/ui/FileDialogs.h"
#include "statistics/StatTable.h"
#include "statistics/ui/StatChart.h"
#include "statistics/ui/ufrmStatReceipt.h"
#include "statistics/ui/ufrmStatSale.h"
#include "support/FileModes.h"
#include "support/SheetReader.h"
#include "support/TestSupport.h"

#include <QAbstractSeries>
#include <QApplication>
#include <QCategoryAxis>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// Runs the statistics and waits for the result.
bool RunAndWait(TfrmStatBase &window)
{
    // The spy is made before the click, so a run that finishes at once still has its signal
    // recorded.
    QSignalSpy finished(&window, &TfrmStatBase::RunFinished);
    // btnStatClick returns false when no run starts, for instance while another run is going (see
    // cancelledRunKeepsThePreviousResult); then there is nothing to wait for.
    if (!window.btnStatClick())
        return false;
    // Waits at most ten seconds; a timeout returns false, so the caller's QVERIFY fails instead of
    // hanging.
    return finished.wait(10000);
}

// Lets data-driven tests run one body against either window through TfrmStatBase; true gives the
// sales window.
std::unique_ptr<TfrmStatBase> NewStatWindow(bool sales)
{
    if (sales)
        return std::make_unique<TfrmStatSale>();
    return std::make_unique<TfrmStatReceipt>();
}

// setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so it is
// emitted by hand to make the window react as if the style were picked from the list.
void ChooseStyle(StatConditionsBox *box, int index)
{
    box->cbbShowStyle->setCurrentIndex(index);
    Q_EMIT box->cbbShowStyle->activated(index);
}

// Lets the conditions select everything.
void UncheckAll(StatConditionsBox *box)
{
    // Each unchecked switch disables its field, so a following run filters on nothing unless a
    // test checks a switch back.
    for (QCheckBox *check : {box->chkReceiptDate, box->chkReceiptNO, box->chkRoomNo, box->chkCheckIn,
                             box->chkCheckOut, box->chkPayee})
        check->setChecked(false);
}

// Pairs a conditions checkbox, as a pointer to member so it applies to either window's box, with
// the setting that stores it.
struct Switch
{
    QCheckBox *StatConditionsBox::*Check;
    const Setting<bool> *Key;
};
} // namespace

// Each slot is one test case; a slot ending in _data feeds rows to the slot of the same name
// without the suffix.
class TestFrmStat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function, so a chooser lambda that captured a test's locals by
    // reference is never called after that test returns.
    void cleanup() { SetSaveFileChooser(nullptr); }

    // With fresh settings every switch is on and every field enabled, the first style is chosen,
    // the range runs from the first of this month to today, each grid has its fixed columns, and
    // the chart stays hidden until a chart style runs.
    void opensWithDefaults()
    {
        TestAppDir app;
        TfrmStatReceipt window;
        window.show();
        StatConditionsBox *box = window.gbCondition;
        QCOMPARE(box->objectName(), QString("gbCondition"));
        for (QCheckBox *check : {box->chkReceiptDate, box->chkReceiptNO, box->chkRoomNo, box->chkCheckIn,
                                 box->chkCheckOut, box->chkPayee})
            QVERIFY(check->isChecked());
        for (QWidget *field :
             std::initializer_list<QWidget *>{box->edtBegein, box->edtEnd, box->edtReceiptNO, box->cbbRoomNo,
                                              box->edtCheckIn, box->edtCheckOut, box->cbbPayee})
            QVERIFY(field->isEnabled());
        QCOMPARE(box->cbbShowStyle->currentIndex(), 0);
        const QDate today = QDate::currentDate();
        // The start keeps today's year and month and sets the day to 1.
        QCOMPARE(box->edtBegein->date(), QDate(today.year(), today.month(), 1));
        QCOMPARE(box->edtEnd->date(), today);
        QCOMPARE(box->edtCheckIn->date(), today);
        QCOMPARE(box->edtCheckOut->date(), today);
        QCOMPARE(box->edtBegein->displayFormat(), QString("yyyy/MM/dd"));
        QVERIFY(box->edtBegein->calendarPopup());
        QCOMPARE(box->cbbPayee->currentText(), QString("管理员"));
        QCOMPARE(window.sgMain->model()->columnCount(), 13);
        QCOMPARE(window.sgDetail->model()->columnCount(), 8);
        QCOMPARE(window.sgDetail->columnWidth(6), 300);
        QVERIFY(window.dbcht1->isHidden());

        // The sales window names its box grpCondition and its grid sg1, unlike the receipt window.
        TfrmStatSale sale;
        QCOMPARE(sale.grpCondition->objectName(), QString("grpCondition"));
        QCOMPARE(sale.sg1->model()->columnCount(), 5);
        QCOMPARE(sale.sg1->columnWidth(1), 200);
    }

    // One row per switch; the index selects both the Switch entry and the row of the fields table
    // in the test body.
    void switchesAreSharedAndKept_data()
    {
        QTest::addColumn<int>("which");
        const char *names[] = {"receipt date", "receipt number", "room", "check-in", "check-out", "payee"};
        for (int i = 0; i < 6; ++i)
            QTest::newRow(names[i]) << i;
    }

    void switchesAreSharedAndKept()
    {
        QFETCH(int, which);
        const Switch switches[] = {
            {&StatConditionsBox::chkReceiptDate, &Settings::StatReceiptDate},
            {&StatConditionsBox::chkReceiptNO, &Settings::StatReceiptNO},
            {&StatConditionsBox::chkRoomNo, &Settings::StatRoomNo},
            {&StatConditionsBox::chkCheckIn, &Settings::StatCheckIn},
            {&StatConditionsBox::chkCheckOut, &Settings::StatCheckOut},
            {&StatConditionsBox::chkPayee, &Settings::StatPayee},
        };
        const Switch &s = switches[which];
        // The one or two fields each switch guards; a single-field switch repeats its widget in
        // both slots, so one check covers all six switches.
        QWidget *fields[6][2];
        TestAppDir app;
        auto receipt = std::make_unique<TfrmStatReceipt>();
        receipt->show();
        StatConditionsBox *box = receipt->gbCondition;
        fields[0][0] = box->edtBegein, fields[0][1] = box->edtEnd;
        fields[1][0] = fields[1][1] = box->edtReceiptNO;
        fields[2][0] = fields[2][1] = box->cbbRoomNo;
        fields[3][0] = fields[3][1] = box->edtCheckIn;
        fields[4][0] = fields[4][1] = box->edtCheckOut;
        fields[5][0] = fields[5][1] = box->cbbPayee;
        // A real mouse click inside the checkbox at mid height, so the toggle handler that
        // disables the fields and writes the setting runs as it would for a user.
        QTest::mouseClick(box->*s.Check, Qt::LeftButton, {}, QPoint(6, (box->*s.Check)->height() / 2));
        QVERIFY(!(box->*s.Check)->isChecked());
        QVERIFY(!fields[which][0]->isEnabled() && !fields[which][1]->isEnabled());
        // The setting is written at the click, not when the window closes.
        QCOMPARE(ReadSetting(*s.Key), false);

        TfrmStatSale sale;
        sale.show();
        // A new sales window reads the shared setting when it is shown.
        QVERIFY(!(sale.grpCondition->*s.Check)->isChecked());
        // The other switches are untouched.
        int checked = 0;
        for (const Switch &other : switches)
            checked += (sale.grpCondition->*other.Check)->isChecked() ? 1 : 0;
        // Six switches minus the one turned off leaves five checked.
        QCOMPARE(checked, 5);

        // Checked again in the sales window, it shows checked the next time the receipt
        // window is shown.
        (sale.grpCondition->*s.Check)->click();
        // The click in the other window writes true back to the shared key.
        QCOMPARE(ReadSetting(*s.Key), true);
        // Hiding and showing the same receipt window makes it pick up the stored value again, both
        // for the checkbox and for the field it enables.
        receipt->hide();
        receipt->show();
        QVERIFY((box->*s.Check)->isChecked());
        QVERIFY(fields[which][0]->isEnabled());
    }

    // Style 2 is a chart style. The three grid exports are disabled for it, and the choice is
    // stored for the other window.
    void showStyleDrivesTheExportButtons()
    {
        TestAppDir app;
        TfrmStatReceipt receipt;
        receipt.show();
        StatConditionsBox *box = receipt.gbCondition;
        ChooseStyle(box, 2);
        QCOMPARE(ReadSetting(Settings::StatShowStyle), 2);
        for (QPushButton *button : {box->btnExportExcel, box->btnExportDoc, box->btnExportHtml})
            QVERIFY(!button->isEnabled());

        TfrmStatSale sale;
        sale.show();
        // The sales window reads the stored style when shown.
        QCOMPARE(sale.grpCondition->cbbShowStyle->currentIndex(), 2);
        // Showing selects the stored style without the change: the buttons keep their state.
        QVERIFY(sale.grpCondition->btnExportExcel->isEnabled());

        // Going back to the grid style enables all three exports again and stores 0.
        ChooseStyle(box, 0);
        for (QPushButton *button : {box->btnExportExcel, box->btnExportDoc, box->btnExportHtml})
            QVERIFY(button->isEnabled());
        QCOMPARE(ReadSetting(Settings::StatShowStyle), 0);
    }

    // After seeding, filtering on payee Alice gives three receipts. The first is A002 and the last
    // B_02, and the caption sums them.
    void listsReceiptsWithTotalsAndGuests()
    {
        TestAppDir app;
        QVERIFY(StatFixture::Seed());
        TfrmStatReceipt window;
        window.show();
        UncheckAll(window.gbCondition);
        window.gbCondition->chkPayee->setChecked(true);
        window.gbCondition->cbbPayee->setCurrentText("Alice");
        QVERIFY(RunAndWait(window));
        const StatTableModel *model = window.ResultModel();
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->Cell(0, 1), QString("A002"));
        QCOMPARE(model->Cell(2, 1), QString("B_02"));
        // The caption carries the record count and four sums, each with two decimals.
        QCOMPARE(
            window.gbResult->title(),
            QString("统计结果 【收据记录:3  总额汇总:1.00  押金汇总:100.00  房费汇总:1.00  天数汇总:3.50】"));

        // Guests of the clicked receipt, by row index; a receipt without guests: header only.
        UncheckAll(window.gbCondition);
        // With every switch off, the same window lists all five receipts. The test keeps using the
        // earlier model pointer, so it relies on the run refilling that model in place.
        QVERIFY(RunAndWait(window));
        QCOMPARE(model->rowCount(), 5);
        // A click on column 2 of row 0 selects receipt A001 and fills the detail grid with its two
        // guests.
        QTest::mouseClick(window.sgMain->viewport(), Qt::LeftButton, {},
                          window.sgMain->visualRect(model->index(0, 2)).center());
        QCOMPARE(window.ReceiptNO(), QString("A001"));
        QCOMPARE(window.DetailModel()->rowCount(), 2);
        QCOMPARE(window.DetailModel()->Cell(0, 2), QString("王五"));
        // Called directly with a row index; row 1's receipt has no guests, yet the detail grid
        // keeps its eight headers.
        window.sgMainClick(1);
        QCOMPARE(window.DetailModel()->rowCount(), 0);
        QCOMPARE(window.DetailModel()->columnCount(), 8);
    }

    // Return in a condition field starts a run just like the button; the sales window lists four
    // rows for the seeded store.
    void enterRunsTheStatistics()
    {
        TestAppDir app;
        QVERIFY(StatFixture::Seed());
        TfrmStatSale window;
        window.show();
        UncheckAll(window.grpCondition);
        QSignalSpy finished(&window, &TfrmStatBase::RunFinished);
        QTest::keyClick(window.grpCondition->edtReceiptNO, Qt::Key_Return);
        QVERIFY(finished.wait(10000));
        QCOMPARE(window.ResultModel()->rowCount(), 4);
    }

    // Styles 1 to 5 are the chart styles; each runs in both windows, ten rows in all.
    void chartInPlaceOfTheGrid_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("sales");
        for (int style = 1; style <= 5; ++style) {
            QTest::addRow("receipts style %d", style) << style << false;
            QTest::addRow("sales style %d", style) << style << true;
        }
    }

    void chartInPlaceOfTheGrid()
    {
        QFETCH(int, style);
        QFETCH(bool, sales);
        TestAppDir app;
        QVERIFY(StatFixture::Seed());
        const std::unique_ptr<TfrmStatBase> window = NewStatWindow(sales);
        window->show();
        UncheckAll(window->Conditions);
        ChooseStyle(window->Conditions, style);
        QVERIFY(RunAndWait(*window));
        QVERIFY(window->dbcht1->isVisible());
        QVERIFY(!window->ResultGrid()->isVisible());
        // The chart has the whole result area: at least the height of the window's lower half.
        QVERIFY(window->dbcht1->height() >= window->height() / 2);
        // One series whatever the chart style, named after the summed field.
        QCOMPARE(window->dbcht1->chart()->series().size(), 1);
        QCOMPARE(window->dbcht1->chart()->series().first()->name(), QString("TotalMoney"));
        QVERIFY(window->dbcht1->chart()->title().isEmpty());

        // Nothing found: an empty chart that says so.
        window->Conditions->chkReceiptNO->setChecked(true);
        // With the receipt-number switch as the only one on and a number no receipt has, the
        // result is empty.
        window->Conditions->edtReceiptNO->setText("no such number");
        QVERIFY(RunAndWait(*window));
        QCOMPARE(window->ResultModel()->rowCount(), 0);
        QVERIFY(window->dbcht1->chart()->series().isEmpty());
        QCOMPARE(window->dbcht1->chart()->title(), QString("没有数据"));

        // Style 0 swaps back: the grid is shown again, and for receipts the detail grid too, while
        // the chart is hidden.
        ChooseStyle(window->Conditions, 0);
        QVERIFY(window->ResultGrid()->isVisible());
        QVERIFY(!window->dbcht1->isVisible());
        if (!sales)
            QVERIFY(static_cast<TfrmStatReceipt *>(window.get())->sgDetail->isVisible());
    }

    // Fifteen points worth 1 to 15 give a pie of twelve slices. The eleven largest are kept with
    // R15 first, and the four smallest, 1+2+3+4 = 10, are folded into one last slice labelled with
    // the fourth text given to SetTexts.
    void pieGathersTheSmallestSlices()
    {
        TestAppDir app;
        StatChartView chart;
        // As these tests show, the third text titles an empty chart and the fourth labels the
        // gathered pie slice.
        chart.SetTexts("x", "y", "没有数据", "其他", "保存");
        QList<StatPoint> points;
        for (int i = 1; i <= 15; ++i)
            points.append({QString("R%1").arg(i), Money::FromYuan(i)});
        chart.ShowPoints(StatChartView::Pie, points);
        auto *pie = qobject_cast<QPieSeries *>(chart.chart()->series().first());
        QVERIFY(pie);
        QCOMPARE(pie->count(), 12);
        QCOMPARE(pie->slices().last()->label(), QString("其他"));
        QCOMPARE(pie->slices().last()->value(), 1.0 + 2 + 3 + 4);
        QCOMPARE(pie->slices().first()->label(), QString("R15"));
    }

    // Every style right after every other: a pie keeps no axes of the style before, the
    // others have their two; the room labels are shown whole, as many as fit side by side
    // (upright or turned), and never on top of each other.
    void chartStylesAfterEachOther_data()
    {
        // Ten labels can all fit on the axis. Seventy cannot fit side by side in 860 pixels, so
        // the check only asks for at least twenty of them.
        QTest::addColumn<int>("rooms");
        QTest::newRow("10 rooms") << 10;
        QTest::newRow("70 rooms") << 70;
    }

    void chartStylesAfterEachOther()
    {
        QFETCH(int, rooms);
        TestAppDir app;
        StatChartView chart;
        // A fixed size, so the label spacing checked below does not depend on the screen.
        chart.resize(860, 380);
        chart.SetTexts("房号", "总额", "没有数据", "其他", "保存");
        chart.show();
        // Positions can only be mapped once the chart is exposed and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QList<StatPoint> points;
        QStringList labels;
        for (int i = 0; i < rooms; ++i) {
            labels.append(QString::number(1001 + i));
            // Amounts cycle through 17 values of 1000 + 137·k; room 1001 has 1000, and room 1018
            // has 1000 again.
            points.append({labels.last(), Money::FromYuan(1000 + 137 * (i % 17))});
        }
        // Every ordered pair of distinct styles from Bars to Points. The first call leaves its
        // axes or slices behind for the second to replace.
        for (int before = StatChartView::Bars; before <= StatChartView::Points; ++before) {
            for (int style = StatChartView::Bars; style <= StatChartView::Points; ++style) {
                if (style == before)
                    continue;
                const QByteArray step = QByteArray::number(before) + " then " + QByteArray::number(style);
                chart.ShowPoints(before, points);
                chart.ShowPoints(style, points);
                // Lets the chart lay out the new axis before positions are read.
                QCoreApplication::processEvents();
                QCOMPARE(chart.chart()->series().size(), 1);
                if (style == StatChartView::Pie) {
                    QVERIFY2(chart.chart()->axes().isEmpty(), step);
                    continue;
                }
                QCOMPARE(chart.chart()->axes(Qt::Horizontal).size(), 1);
                QCOMPARE(chart.chart()->axes(Qt::Vertical).size(), 1);
                auto *axis = qobject_cast<QCategoryAxis *>(chart.chart()->axes(Qt::Horizontal).first());
                QVERIFY2(axis != nullptr, step);
                // The labels left on the axis after thinning, in axis order, starting with the
                // first room.
                const QStringList shown = chart.ShownLabels();
                QVERIFY2(shown.size() >= qMin(rooms, 20), step);
                QCOMPARE(shown.first(), labels.first());
                const QFontMetrics metrics(axis->labelsFont());
                QAbstractSeries *series = chart.chart()->series().first();
                double previous = -1e9;
                for (const QString &label : shown) {
                    QVERIFY2(labels.contains(label), qPrintable(label)); // whole, never "…"
                    // Each label sits at its category index mapped to chart x. An upright label
                    // needs its text width between neighbours; a turned one needs only the font
                    // height.
                    const double x
                        = chart.chart()->mapToPosition(QPointF(labels.indexOf(label), 0), series).x();
                    const double needed
                        = axis->labelsAngle() == 0 ? metrics.horizontalAdvance(label) : metrics.height();
                    // previous starts far to the left, so the first label always passes.
                    QVERIFY2(x - previous >= needed, step + " " + label.toUtf8());
                    previous = x;
                }
            }
        }
    }

    // The saved picture must get the mode the umask gives a new file, not the mode of the file it
    // replaces.
    void chartPictureReplacesAnOlderOneWhole_data()
    {
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("bits");
        QTest::newRow("umask 022") << 022 << 0644;
        QTest::newRow("umask 077") << 077 << 0600;
    }

    void chartPictureReplacesAnOlderOneWhole()
    {
        QFETCH(int, umask);
        QFETCH(int, bits);
        TestAppDir app;
        StatChartView chart;
        chart.resize(320, 240);
        chart.SetTexts("x", "y", "没有数据", "其他", "保存");
        chart.ShowPoints(StatChartView::Pie, {{"A1", Money::FromYuan(3)}, {"A2", Money::FromYuan(5)}});
        QTemporaryDir folder;
        const QString path = folder.filePath("销量统计.png");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("older") == 5);
        old.close();
        // The older file is 0600, so keeping its bits would fail the 022 row.
        QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        {
            // Scoped, so the process umask is restored before the checks.
            ScopedUmask mask(mode_t(umask & 0777));
            // An empty string means success; otherwise it holds the message.
            QCOMPARE(chart.SaveAsPng(path), QString());
        }
        // The image has the view's size, so the five older bytes were replaced whole, not partly
        // overwritten.
        QCOMPARE(QImage(path).size(), QSize(320, 240));
        QCOMPARE(FileBits(path), bits);
        // Only the target is left: no temporary beside it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"销量统计.png"});
        QVERIFY(chart.SaveAsPng("/nonexistent-folder/销量统计.png").startsWith("无法写入文件"));
    }

    // Each export kind under two umasks, with the file mode each umask should give.
    void exportsTheShownGrid_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("bits");
        QTest::newRow("excel, umask 022") << int(StatExportKind::Excel) << "xlsx" << 022 << 0644;
        QTest::newRow("word, umask 022") << int(StatExportKind::Word) << "docx" << 022 << 0644;
        QTest::newRow("html, umask 022") << int(StatExportKind::Html) << "html" << 022 << 0644;
        QTest::newRow("excel, umask 077") << int(StatExportKind::Excel) << "xlsx" << 077 << 0600;
        QTest::newRow("word, umask 077") << int(StatExportKind::Word) << "docx" << 077 << 0600;
        QTest::newRow("html, umask 077") << int(StatExportKind::Html) << "html" << 077 << 0600;
    }

    void exportsTheShownGrid()
    {
        QFETCH(int, kind);
        QFETCH(QString, suffix);
        QFETCH(int, umask);
        QFETCH(int, bits);
        TestAppDir app;
        RecordedMessages messages;
        TfrmStatSale window;
        window.show();
        QString proposed;
        QString answer;
        QString filter;
        // Records the proposed path and the filter, then returns whatever answer holds. Until
        // answer is set, the dialog counts as cancelled.
        SetSaveFileChooser([&](QWidget *, const QString &, const QString &path, const QString &types) {
            proposed = path;
            filter = types;
            return answer;
        });
        // Cancelled: nothing written, nothing said.
        window.ExportGrid(StatExportKind(kind));
        // The proposed name is the window's title, today's date and the suffix of the kind.
        QCOMPARE(QFileInfo(proposed).fileName(),
                 "销量统计(统计时间" + QDate::currentDate().toString("yyyy年MM月dd日") + ")." + suffix);
        QVERIFY(filter.endsWith("(*." + suffix + ")"));
        QVERIFY(messages->Messages.isEmpty());

        QTemporaryDir folder;
        // Given without a suffix; the export appends the kind's own.
        answer = folder.filePath("out");
        {
            // Opened later by other programs and other accounts: the bits the umask gives.
            ScopedUmask mask(mode_t(umask & 0777));
            window.ExportGrid(StatExportKind(kind));
        }
        QVERIFY(QFileInfo::exists(answer + "." + suffix));
        QCOMPARE(FileBits(answer + "." + suffix), bits);
        QCOMPARE(messages->Texts(), QStringList{"导出成功！"});
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

        messages->Clear();
        // A folder that does not exist makes the write fail.
        answer = "/nonexistent-folder/out." + suffix;
        window.ExportGrid(StatExportKind(kind));
        // The next dialog opens where the last export went.
        QCOMPARE(QFileInfo(proposed).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
        // The failure is reported once, with a message that starts with the fixed prefix.
        QCOMPARE(messages->Messages.size(), 1);
        QVERIFY(messages->Messages.first().Text.startsWith("无法写入文件"));
    }

    // Both windows' 导出Excel: the amounts are numbers that add up to the store's sums, the
    // dates date cells, the receipt numbers text.
    void workbookAddsUpToTheStore_data()
    {
        // Sheet column indices: receipts have four amount and three date columns, sales have three
        // amount columns and no dates.
        QTest::addColumn<bool>("sales");
        QTest::addColumn<QList<int>>("amountColumns");
        QTest::addColumn<QList<int>>("dateColumns");
        QTest::newRow("receipts") << false << QList<int>{6, 7, 8, 10} << QList<int>{2, 4, 5};
        QTest::newRow("sales") << true << QList<int>{2, 3, 4} << QList<int>{};
    }

    void workbookAddsUpToTheStore()
    {
        QFETCH(bool, sales);
        QFETCH(QList<int>, amountColumns);
        QFETCH(QList<int>, dateColumns);
        TestAppDir app;
        RecordedMessages messages;
        QVERIFY(StatFixture::Seed());
        const std::unique_ptr<TfrmStatBase> window = NewStatWindow(sales);
        window->show();
        UncheckAll(window->Conditions);
        QVERIFY(RunAndWait(*window));
        QTemporaryDir folder;
        SetSaveFileChooser([&](QWidget *, const QString &, const QString &, const QString &) {
            return folder.filePath("stat.xlsx");
        });
        window->ExportGrid(StatExportKind::Excel);
        SetSaveFileChooser(nullptr);
        QCOMPARE(messages->Texts(), QStringList{"导出成功！"});

        const Sheet sheet = ReadSheet(folder.filePath("stat.xlsx"));
        // One sheet row per result row, plus the header.
        QCOMPARE(sheet.size(), window->ResultModel()->rowCount() + 1);
        QSqlQuery sums;
        // With no conditions set, every receipt in the store is listed, so each amount column must
        // sum to the store's total. The i-th amount column is paired with the i-th sum in the
        // order Total, Deposit, Charge, Days.
        QVERIFY(
            GetQuery(sums, "select sum(Total), sum(Deposit), sum(Charge), sum(Days) from tb_ReceiptMain"));
        QVERIFY(sums.next());
        for (int i = 0; i < amountColumns.size(); ++i) {
            for (int row = 1; row < sheet.size(); ++row)
                QCOMPARE(sheet[row][amountColumns[i]].Kind, SheetCell::NumberCell);
            // The half-cent tolerance absorbs floating-point summing; the header text names the
            // column that fails.
            QVERIFY2(qAbs(SumOfColumn(sheet, amountColumns[i]) - sums.value(i).toDouble()) < 0.005,
                     qPrintable(sheet[0][amountColumns[i]].Text));
        }
        for (int row = 1; row < sheet.size(); ++row) {
            for (const int column : dateColumns)
                QCOMPARE(sheet[row][column].Kind, SheetCell::DateCell);
            // Column 1, the receipt numbers, is written as text, not as a number.
            QCOMPARE(sheet[row][1].Kind, SheetCell::TextCell);
        }
    }

    // A range that ends before it starts would select nothing without a word: the run is
    // refused with the reason, the result shown stays, the cursor goes to the end date. A
    // range of one day runs.
    void endBeforeStartIsRefused_data()
    {
        // Days from the start to the end of the range: -1 ends the day before, 0 on the same day.
        QTest::addColumn<int>("endAfterBegin");
        QTest::addColumn<bool>("dateChecked");
        QTest::addColumn<bool>("runs");
        QTest::newRow("end before start") << -1 << true << false;
        QTest::newRow("one day") << 0 << true << true;
        // With the date switch off, the range is not a condition, so it is not checked.
        QTest::newRow("end before start, unchecked") << -1 << false << true;
    }

    void endBeforeStartIsRefused()
    {
        QFETCH(int, endAfterBegin);
        QFETCH(bool, dateChecked);
        QFETCH(bool, runs);
        TestAppDir app;
        RecordedMessages messages;
        QVERIFY(StatFixture::Seed());
        TfrmStatSale window;
        window.show();
        UncheckAll(window.grpCondition);
        QVERIFY(RunAndWait(window));
        QCOMPARE(window.ResultModel()->rowCount(), 4);

        window.grpCondition->chkReceiptDate->setChecked(dateChecked);
        // A fixed day, so the range does not depend on today.
        window.grpCondition->edtBegein->setDate(QDate(2026, 12, 15));
        window.grpCondition->edtEnd->setDate(QDate(2026, 12, 15).addDays(endAfterBegin));
        QSignalSpy finished(&window, &TfrmStatBase::RunFinished);
        QTest::mouseClick(window.grpCondition->btnStat, Qt::LeftButton);
        // A refused run never signals, so 200 ms is enough to see that none came; a run that
        // starts gets the full ten seconds.
        QCOMPARE(finished.wait(runs ? 10000 : 200), runs);
        if (runs) {
            QVERIFY(messages->Messages.isEmpty());
            return;
        }
        QCOMPARE(messages->Messages.size(), 1);
        QCOMPARE(messages->Messages[0].Kind, MessageKind::Info);
        QCOMPARE(messages->Messages[0].Text, QString("开单日期的截止日早于起始日，请改正后再统计。"));
        // The four rows from the earlier run stay shown.
        QCOMPARE(window.ResultModel()->rowCount(), 4);
        QVERIFY(window.grpCondition->btnStat->isEnabled());
        QCOMPARE(QApplication::focusWidget(), window.grpCondition->edtEnd);
    }

    // A run on payee Alice is cancelled before it ends. It emits RunFinished with Cancelled and
    // leaves the earlier four rows and caption in place.
    void cancelledRunKeepsThePreviousResult()
    {
        TestAppDir app;
        QVERIFY(StatFixture::Seed());
        TfrmStatSale window;
        window.show();
        UncheckAll(window.grpCondition);
        QVERIFY(RunAndWait(window));
        QCOMPARE(window.ResultModel()->rowCount(), 4);
        const QString caption = window.gbResult->title();

        window.grpCondition->chkPayee->setChecked(true);
        window.grpCondition->cbbPayee->setCurrentText("Alice");
        QSignalSpy finished(&window, &TfrmStatBase::RunFinished);
        QVERIFY(window.btnStatClick());
        // The statistics button stays disabled while a run is going.
        QVERIFY(!window.grpCondition->btnStat->isEnabled());
        QVERIFY(!window.btnStatClick()); // one run at a time
        window.btnCancel->click();
        QVERIFY(finished.wait(10000));
        // The first signal's first argument is the run's outcome.
        QCOMPARE(finished.first().first().value<StatOutcome>(), StatOutcome::Cancelled);
        QCOMPARE(window.ResultModel()->rowCount(), 4);
        QCOMPARE(window.gbResult->title(), caption);
        QVERIFY(window.grpCondition->btnStat->isEnabled());
    }
};

// QTEST_MAIN builds a QApplication, which these widgets need.
QTEST_MAIN(TestFrmStat)
#include "tst_frmstat.moc"
