// The shift report: which receipts a clerk issued in a span, their sums, and the running
// numbers missing between them; where the next report of the clerk starts.
#include "core/StringGridModel.h"
#include "core/ui/FileDialogs.h"
#include "dataaccess/ADOHelper.h"
#include "masterdata/CurrentUser.h"
#include "printing/ui/ReceiptPrinting.h"
#include "statistics/ShiftReport.h"
#include "statistics/ui/ufrmShiftReport.h"
#include "support/TestBackend.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Issued
{
    // A seven-digit running number stored as ReceiptNO; the expected lists and gaps in
    // countsSumsAndGaps are worked out from these values.
    const char *Number;
    // Written into ReceiptDate, CheckIn and CheckOut alike, so all three columns carry the same
    // moment for each receipt.
    const char *Issued;
    const char *Payee;
    const char *Charge;
    const char *Deposit;
    const char *Total;
};

// Two clerks around midnight; 0000004, 0000007 and 0000008 were stored and deleted.
const Issued Receipts[] = {
    {"0000001", "2026-12-01 22:00:00", "张三", "100", "50", "150"},
    {"0000002", "2026-12-01 23:00:00", "Alice", "88", "0", "88"},
    {"0000003", "2026-12-01 23:59:59", "张三", "0.1", "0.2", "0.3"},
    {"0000004", "2026-12-02 00:00:00", "张三", "500", "0", "500"},
    {"0000005", "2026-12-02 00:00:00", "张三", "33.33", "0", "33.33"},
    {"0000006", "2026-12-02 01:00:00", "ALICE", "0.7", "100", "100.7"},
    {"0000007", "2026-12-02 01:30:00", "张三", "1", "0", "1"},
    {"0000008", "2026-12-02 01:40:00", "Alice", "1", "0", "1"},
    {"0000009", "2026-12-02 02:00:00", "张三", "66.67", "10", "76.67"},
};

// Inserts every receipt in table order, then deletes three of them so their numbers become holes.
// It returns false at the first failed insert, which leaves the earlier rows in the table. Days
// and Price are fixed at 1.
bool Seed()
{
    for (const Issued &r : Receipts) {
        if (!ExecSql("insert into tb_ReceiptMain(ReceiptNO,ReceiptDate,CheckIn,CheckOut,Payee,Charge,Deposit,"
                     "Total,Days,Price) values(?,?,?,?,?,?,?,?,1,1)",
                     {QString::fromUtf8(r.Number), r.Issued, r.Issued, r.Issued, QString::fromUtf8(r.Payee),
                      QString(r.Charge).toDouble(), QString(r.Deposit).toDouble(), QString(r.Total).toDouble()}))
            return false;
    }
    // The deletion is what creates the gaps: without it, 0000004 would be listed for the first
    // clerk, and 0000007 and 0000008 would be found rather than missing.
    return ExecSql("delete from tb_ReceiptMain where ReceiptNO in ('0000004', '0000007', '0000008')");
}

// An input that does not match this exact format gives an invalid QDateTime, so a mistyped literal
// makes comparisons fail instead of stopping the run.
QDateTime At(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd HH:mm:ss");
}

// Stands in for the preview and the printer: counts what would have been shown.
class CountedPrints : public ReceiptPrintDialogs
{
public:
    // Records the page count in place of showing anything, so the test can check that one page was
    // prepared for each action.
    QString Preview(const PreparedReport &report, QWidget *) override
    {
        Shown.append(QStringLiteral("preview %1").arg(report.Pages().size()));
        return QString();
    }
    // Records the page count the same way as Preview, with a different prefix, so the order of the
    // two calls can be checked.
    QString Print(const PreparedReport &report, QWidget *) override
    {
        Shown.append(QStringLiteral("print %1").arg(report.Pages().size()));
        return QString();
    }
    // Static, so the test can still read it after the instance has been handed to
    // SetReceiptPrintDialogs. It outlives every instance, so it has to be cleared before each use.
    inline static QStringList Shown;
};

// Sets the begin and end fields directly, so the span used comes only from these two values.
void ChooseSpan(TfrmShiftReport &window, const char *begin, const char *end)
{
    window.edtBegin->setDateTime(At(begin));
    window.edtEnd->setDateTime(At(end));
}

} // namespace

// Each test function runs once per backend row from AddBackendRows, and init gives every run a
// fresh app folder and a freshly seeded backend.
class TestShiftReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase_data() { AddBackendRows(); }
    void init()
    {
        // What a run skipped in init() held goes first: a folder made before the old one
        // is gone would be undone with it.
        FBackend.reset();
        FApp.reset();
        // A new folder is made only after the old backend and folder are released.
        FApp = std::make_unique<TestAppDir>();
        INIT_TEST_BACKEND(FBackend);
        // Every test starts from the nine receipts with three of them deleted.
        QVERIFY(Seed());
    }
    // Releases the backend before the folder, in the same order as init.
    void cleanup()
    {
        FBackend.reset();
        FApp.reset();
    }

    // Worked sums for the first row: 0000001 (100, 50, 150) plus 0000003 (0.1, 0.2, 0.3) must give
    // exactly 100.10, 50.20 and 150.30.
    void countsSumsAndGaps_data()
    {
        QTest::addColumn<QString>("payee");
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("sums"); // charge, deposit, total
        QTest::addColumn<QStringList>("gaps");

        const QDateTime firstDay = At("2026-12-01 00:00:00");
        const QDateTime lastSecond = At("2026-12-01 23:59:59");
        const QDateTime nextDay = At("2026-12-02 00:00:00");
        const QDateTime nextEnd = At("2026-12-02 23:59:59");
        // 0000002 lies between these two numbers but exists under the other payee, so it is not a
        // gap; only numbers absent from the table count.
        QTest::newRow("first day up to its last second")
            << "张三" << firstDay << lastSecond << QStringList{"0000001", "0000003"}
            << QStringList{"100.10", "50.20", "150.30"} << QStringList();
        // 0000006 is the other clerk's; 0000007 was deleted, 0000008 too.
        QTest::newRow("next day from its first second")
            << "张三" << nextDay << nextEnd << QStringList{"0000005", "0000009"}
            << QStringList{"100.00", "10.00", "110.00"} << QStringList{"0000007–0000008"};
        // Adding 0000005 and 0000009 gives 33.33 + 66.67 = 100 in charge, so 200.10 in all;
        // deposits come to 50.20 + 10 = 60.20 and totals to 150.30 + 33.33 + 76.67 = 260.30. The
        // two adjacent missing numbers show as one range joined by an en dash.
        QTest::newRow("across midnight")
            << "张三" << firstDay << nextEnd << QStringList{"0000001", "0000003", "0000005", "0000009"}
            << QStringList{"200.10", "60.20", "260.30"} << QStringList{"0000004", "0000007–0000008"};
        // Matching ignores letter case, so "alice" finds both spellings: 88 + 0.7 = 88.70 and 88 +
        // 100.7 = 188.70. 0000007 and 0000008 come after this clerk's last receipt and are not
        // reported.
        QTest::newRow("the other clerk in any letter case")
            << "alice" << firstDay << nextEnd << QStringList{"0000002", "0000006"}
            << QStringList{"88.70", "100.00", "188.70"} << QStringList{"0000004"};
        // The end bound includes its own second: ending at 23:59:58 drops 0000003, issued at
        // 23:59:59, while the first row's end keeps it.
        QTest::newRow("a span that ends before the receipt")
            << "张三" << firstDay << At("2026-12-01 23:59:58") << QStringList{"0000001"}
            << QStringList{"100.00", "50.00", "150.00"} << QStringList();
        // An unknown payee still yields a report, with an empty list and zero sums written as
        // "0.00".
        QTest::newRow("a clerk with nothing")
            << "王五" << firstDay << nextEnd << QStringList() << QStringList{"0.00", "0.00", "0.00"}
            << QStringList();
    }
    void countsSumsAndGaps()
    {
        QFETCH(QString, payee);
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, sums);
        QFETCH(QStringList, gaps);

        const std::optional<ShiftReport> report = ReadShiftReport(payee, begin, end);
        // An empty optional means the read failed, not that nothing was found; the last row shows
        // that an empty result is still a report.
        QVERIFY(report);
        QStringList listed;
        for (const ShiftReceipt &receipt : report->Receipts)
            listed.append(receipt.ReceiptNO);
        QCOMPARE(listed, numbers);
        // Count has to agree with the receipts actually listed.
        QCOMPARE(report->Count(), int(numbers.size()));
        QCOMPARE((QStringList{report->Charge.ToText(), report->Deposit.ToText(), report->Total.ToText()}), sums);
        QCOMPARE(report->Gaps, gaps);
        // Each gap is pointed out at the receipt it comes before.
        QStringList marked;
        for (const ShiftReceipt &receipt : report->Receipts)
            marked.append(receipt.MissingBefore);
        // Joining each receipt's MissingBefore in list order must rebuild Gaps, so each gap
        // belongs to exactly one receipt: the one that follows it.
        QCOMPARE(marked, gaps);
        QVERIFY(report->Voided.isEmpty());
    }

    // A date prefix stands right before the running number; the number runs on over days.
    void runningPartAfterADatePrefix_data()
    {
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("known");
        QTest::addColumn<QStringList>("ordered");
        QTest::addColumn<QStringList>("gaps");
        // The receipts arrive in reverse order and come back ordered by their running part.
        // HT2612010010 is known to exist, so the only hole is 0011, and it is reported as the
        // running part alone.
        QTest::newRow("date prefix, over midnight")
            << QStringList{"HT2612020012", "HT2612010009"} << QStringList{"HT2612010010"}
            << QStringList{"HT2612010009", "HT2612020012"} << QStringList{"0011"};
        // A running part is compared by value even past its width: 998 sorts before 1000, and 999
        // is the hole between them.
        QTest::newRow("grown past its width")
            << QStringList{"1000", "998"} << QStringList() << QStringList{"998", "1000"} << QStringList{"999"};
        // A number with no digits sorts after the rest and takes no part in gap finding, so only
        // 0004 between 0003 and 0005 is reported.
        QTest::newRow("no running part is listed last, no gap")
            << QStringList{"手写", "0005", "0003"} << QStringList() << QStringList{"0003", "0005", "手写"}
            << QStringList{"0004"};
    }
    void runningPartAfterADatePrefix()
    {
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, known);
        QFETCH(QStringList, ordered);
        QFETCH(QStringList, gaps);
        QList<ShiftReceipt> receipts;
        for (const QString &number : numbers)
            receipts.append(ShiftReceipt{number, {}, {}, {}, {}, {}, {}});
        QStringList found;
        // Sorts receipts in place and writes the holes into found. The known numbers count as
        // present, and 4 is the width that 1000 goes beyond in the row about growing past its
        // width.
        MarkNumberGaps(receipts, known, 4, &found);
        QStringList listed;
        for (const ShiftReceipt &receipt : receipts)
            listed.append(receipt.ReceiptNO);
        QCOMPARE(listed, ordered);
        QCOMPARE(found, gaps);
    }

    // The next report starts a second after the clerk's last close, else at the start of
    // the day; each clerk has their own.
    void closingMovesTheStart()
    {
        const QDateTime now = At("2026-12-02 16:00:00");
        QCOMPARE(ShiftStart("张三", now), At("2026-12-02 00:00:00"));
        QVERIFY(CloseShift("张三", At("2026-12-02 08:00:00")));
        // A name made of = ; [ ] characters must be stored and looked up intact, and must be kept
        // apart from the other clerk's close.
        QVERIFY(CloseShift("a=b;[c]", At("2026-12-01 20:00:00")));
        // The close at 08:00:00 moves the start to one second later, 08:00:01.
        QCOMPARE(ShiftStart("张三", now), At("2026-12-02 08:00:01"));
        QCOMPARE(ShiftStart("a=b;[c]", now), At("2026-12-01 20:00:01"));
        // The second clerk never closed, so that clerk starts at the beginning of now's day even
        // though others closed.
        QCOMPARE(ShiftStart("Alice", now), At("2026-12-02 00:00:00"));
        // A close after now (the clock was set back): the day's start, not an empty span.
        QCOMPARE(ShiftStart("张三", At("2026-12-02 07:00:00")), At("2026-12-02 00:00:00"));
    }

    // The window as an administrator uses it: any clerk, the sums and gaps shown, preview,
    // print and PDF through the shift report's template, and 交班 moving the next start.
    void windowReportsAndClosesTheShift()
    {
        // The window loads the shift template from the app folder, so it is copied there from the
        // sources first.
        QVERIFY(QDir().mkpath(FApp->FilePath("Data/Template/交班")));
        QVERIFY(QFile::copy(SourcePath("Data/Template/交班/交班报表.tpl"),
                            FApp->FilePath("Data/Template/交班/交班报表.tpl")));
        // A user whose real name matches the seeded payee, so the payee box can offer that clerk.
        QVERIFY(ExecSql("insert into tb_User(UserName,RealName,PWD,Power,Status) "
                        "values('zhang','张三','','普通用户','有效')"));
        RecordedMessages messages;
        // An administrator gets an enabled payee box that lists every clerk.
        SetCurrentUser({"admin", "管理员", "管理员"});
        SetReceiptPrintDialogs(std::make_unique<CountedPrints>());
        // Shown is static and may hold entries from an earlier run.
        CountedPrints::Shown.clear();
        TfrmShiftReport window;
        window.show();
        QVERIFY(window.cbbPayee->isEnabled());
        QVERIFY(window.cbbPayee->findText("张三") >= 0);
        // Nobody closed a shift yet: from the start of today.
        QCOMPARE(window.edtBegin->dateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));

        window.cbbPayee->setCurrentIndex(window.cbbPayee->findText("张三"));
        ChooseSpan(window, "2026-12-01 00:00:00", "2026-12-02 23:59:59");
        QTest::mouseClick(window.btnStat, Qt::LeftButton);
        // The same four receipts as the across-midnight row of countsSumsAndGaps.
        QCOMPARE(window.ListModel->rowCount(), 4);
        QCOMPARE(window.ListModel->Cell(2, 1), QString("0000005"));
        // Column 7 of a row holds the gap that comes before that row's receipt, here 0000004
        // before 0000005.
        QCOMPARE(window.ListModel->Cell(2, 7), QString("0000004"));
        QCOMPARE(window.lblSummary->text(), QString("共 4 张　房费 200.10　押金 60.20　合计 260.30"));
        QCOMPARE(window.lblGaps->text(), QString("缺号：0000004、0000007–0000008"));

        QTest::mouseClick(window.btnPreview, Qt::LeftButton);
        QTest::mouseClick(window.btnPrint, Qt::LeftButton);
        // Preview and print each prepared exactly one page, in the order they were clicked.
        QCOMPARE(CountedPrints::Shown, (QStringList{"preview 1", "print 1"}));
        SetReceiptPrintDialogs(nullptr);

        QTemporaryDir folder;
        // Redirects each save into the temporary folder and keeps the file name the window
        // proposed.
        SetSaveFileChooser([&](QWidget *, const QString &, const QString &path, const QString &) {
            return folder.filePath(QFileInfo(path).fileName());
        });
        QTest::mouseClick(window.btnExportPdf, Qt::LeftButton);
        QTest::mouseClick(window.btnExportExcel, Qt::LeftButton);
        SetSaveFileChooser(nullptr);
        QCOMPARE(messages->Texts(), (QStringList{"导出成功！", "导出成功！"}));
        const QStringList pdfs = QDir(folder.path()).entryList({"*.pdf"}, QDir::Files);
        QCOMPARE(pdfs.size(), 1);
        QCOMPARE(QDir(folder.path()).entryList({"*.xlsx"}, QDir::Files).size(), 1);
        // The text of the PDF is checked only when pdftotext is installed; otherwise only the file
        // count is checked.
        if (const QString extractor = QStandardPaths::findExecutable("pdftotext"); !extractor.isEmpty()) {
            QProcess text;
            text.start(extractor, {"-raw", folder.filePath(pdfs.first()), "-"});
            QVERIFY(text.waitForFinished(20000));
            const QString read = QString::fromUtf8(text.readAllStandardOutput());
            for (const char *expected : {"交班报表", "收款人：张三", "0000009", "260.30", "缺号：0000004、0000007–0000008"})
                QVERIFY2(read.contains(QString::fromUtf8(expected)), qPrintable(read));
            // The title appears once, so the report did not run onto a second page or repeat its
            // header.
            QCOMPARE(read.count("交班报表"), 1);
        }

        // Not into the future: the next report would miss what is issued until then.
        messages->Clear();
        const QDateTime end = window.edtEnd->dateTime();
        // An end one hour past the current clock.
        window.edtEnd->setDateTime(QDateTime::currentDateTime().addSecs(3600));
        QTest::mouseClick(window.btnCloseShift, Qt::LeftButton);
        // The refusal comes before any question is asked.
        QVERIFY(messages->Questions.isEmpty());
        QCOMPARE(window.lblMsg->text(), QString("结束时间晚于现在，不能交班"));
        // Puts back the valid end so the next clicks can close the shift.
        window.edtEnd->setDateTime(end);

        // Asked first; a no stores nothing.
        messages->Answers = {false, true};
        QTest::mouseClick(window.btnCloseShift, Qt::LeftButton);
        // An invalid time means no close was stored for this clerk.
        QVERIFY(!LastShiftClose("张三").isValid());
        QTest::mouseClick(window.btnCloseShift, Qt::LeftButton);
        QCOMPARE(messages->Questions.size(), 2);
        QCOMPARE(LastShiftClose("张三"), At("2026-12-02 23:59:59"));
        // After the close, begin would be the next midnight, one second past the stored end. That
        // applies only once the clock has passed it; before that the start of today is used, so
        // the check runs only then.
        if (QDateTime::currentDateTime() > At("2026-12-03 00:00:00"))
            QCOMPARE(window.edtBegin->dateTime(), At("2026-12-03 00:00:00"));
        // The close belongs to the first clerk alone.
        QVERIFY(!LastShiftClose("Alice").isValid());
    }

    // A clerk sees their own shift only, and does not change the template.
    void aClerkSeesTheirOwnShift()
    {
        RecordedMessages messages;
        // An ordinary user, whose real name is the seeded payee.
        SetCurrentUser({"zhang", "张三", "普通用户"});
        TfrmShiftReport window;
        window.show();
        // The box is locked to the signed-in clerk, with no other choice.
        QVERIFY(!window.cbbPayee->isEnabled());
        QCOMPARE(window.cbbPayee->count(), 1);
        QCOMPARE(window.cbbPayee->currentText(), QString("张三"));
        QVERIFY(window.btnDesign->isHidden());
        ChooseSpan(window, "2026-12-02 00:00:00", "2026-12-02 23:59:59");
        // Return runs the statistics just as the button does.
        QTest::keyClick(&window, Qt::Key_Return);
        // Only 0000005 and 0000009 belong to this clerk on the second day.
        QCOMPARE(window.ListModel->rowCount(), 2);
    }

private:
    // Made fresh in init and released after the backend in both init and cleanup.
    std::unique_ptr<TestAppDir> FApp;
    // Released first in both init and cleanup.
    std::unique_ptr<TestBackend> FBackend;
};

QTEST_MAIN(TestShiftReport)
#include "tst_shiftreport.moc"
