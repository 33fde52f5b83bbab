// Two desks on one database: what one stores shows up in the other's open list. The test is
// one desk with its window; the other is a copy of this program started with --desk, which
// stores what it is told on its standard input, one command a line.
#include "DeskFixture.h"

#include "common/AppPaths.h"
#include "core/StringGridModel.h"
#include "receipts/ReceiptHistory.h"
#include "receipts/ReceiptListModel.h"
#include "receipts/ReceiptNumber.h"
#include "receipts/ReceiptStore.h"
#include "receipts/ui/ReceiptEditor.h"
#include "receipts/ui/ufrmReceiptNO.h"
#include "support/TestBackend.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

const TCurrentUser Administrator{"admin", "管理员", "管理员"};

// How long a change of the other desk may take to show.
constexpr int FollowMilliseconds = 2000;

TReceiptMain Receipt(const QString &number, const QString &price)
{
    ReceiptEditorValues values = SampleReceiptValues(number);
    values.Price = price;
    return *GatherReceipt(values, QDateTime::currentDateTime()).Receipt;
}

// The other desk: "add N price", "change OLD NEW price", "delete N", "old N" (a receipt
// issued a year ago), "cut" (ends every other session on the server). Answers "ok …" or
// "failed …" once the write is committed.
int RunOtherDesk()
{
    RecordedMessages messages;
    SetCurrentUser(Administrator);
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList words = QString::fromStdString(line).split(' ', Qt::SkipEmptyParts);
        const QString command = words.value(0);
        StoreResult result;
        if (command == "add") {
            result = AddReceipt(Receipt(words.value(1), words.value(2)), {});
        } else if (command == "change") {
            result = ChangeReceipt(Administrator, words.value(1), Receipt(words.value(2), words.value(3)), {});
        } else if (command == "delete") {
            result = DeleteReceiptAs(Administrator, words.value(1));
        } else if (command == "old") {
            TReceiptMain receipt = Receipt(words.value(1), "99");
            receipt.ReceiptDate
                = QDateTime::currentDateTime().addYears(-1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            result = AddReceipt(receipt, {});
        } else if (command == "cut") {
            QSqlQuery query(DatabaseConnection());
            result.Stored = query.exec("select count(pg_terminate_backend(pid)) from pg_stat_activity "
                                       "where datname = current_database() and pid <> pg_backend_pid()")
                            && query.next() && query.value(0).toInt() > 0;
        } else {
            return 0;
        }
        const QString answer = result.Stored ? "ok " + result.ReceiptNO
                                             : "failed " + result.Message + messages->Texts().join('|');
        std::fputs(qPrintable(answer + "\n"), stdout);
        std::fflush(stdout);
        messages->Clear();
    }
    return 0;
}

// The other desk's process, on the same database as this one.
class OtherDesk
{
public:
    OtherDesk(const TestAppDir &app, const TestBackend &backend)
    {
        QStringList arguments{"--desk", app.Path()};
        if (backend.IsServer())
            arguments.append(backend.Settings().Database);
        FProcess.start(QCoreApplication::applicationFilePath(), arguments);
    }
    ~OtherDesk()
    {
        FProcess.closeWriteChannel();
        if (!FProcess.waitForFinished(10000))
            FProcess.kill();
    }

    // Runs a command and waits until it was committed; the answer's words after "ok".
    QString Run(const QString &command)
    {
        FProcess.write((command + "\n").toUtf8());
        if (!FProcess.waitForReadyRead(30000))
            return "no answer: " + QString::fromUtf8(FProcess.readAllStandardError());
        while (!FProcess.canReadLine() && FProcess.waitForReadyRead(30000)) {
        }
        return QString::fromUtf8(FProcess.readLine()).trimmed();
    }

private:
    QProcess FProcess;
};

ReceiptListModel &ListOf(TfrmMain &form)
{
    return *form.grpHistory->HistoryModel;
}

// The list must be exactly what reading it anew gives: rows, order and sums.
void CompareWithFullRead(TfrmMain &form, ReceiptListFilter filter)
{
    ReceiptListModel fresh;
    QVERIFY(LoadReceiptList(filter, QDate::currentDate(), &fresh));
    const ReceiptListModel &shown = ListOf(form);
    QCOMPARE(shown.rowCount(), fresh.rowCount());
    for (int row = 0; row < fresh.rowCount(); ++row)
        QCOMPARE(shown.Row(row), fresh.Row(row));
    QCOMPARE(form.grpHistory->title(), ReceiptListCaption(fresh.Summary()));
}

} // namespace

class TestLiveDesks : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestBackend> FBackend;

private Q_SLOTS:
    void initTestCase_data() { AddBackendRows(); }
    void init() { INIT_TEST_BACKEND(FBackend); }
    void cleanup() { FBackend.reset(); }

    // Another desk adds, changes (under a new number and under its own) and deletes: each
    // shows in this desk's list of the month within two seconds, a receipt of another period
    // never does, and the list and its sums end as a full read gives them.
    void anotherDesksWritesShowInTheList()
    {
        DeskFixture desk;
        WriteSetting(Settings::ReceiptListFilter, int(ReceiptListFilter::ThisMonth));
        TfrmMain &form = desk.Show();
        ReceiptListModel &list = ListOf(form);
        QCOMPARE(list.rowCount(), 0);
        OtherDesk other(desk.App, *FBackend);

        struct Step
        {
            QString Command;
            std::function<bool()> Shown;
        };
        const QList<Step> steps{
            {"add L001 120", [&] { return list.RowOfReceipt("L001") >= 0; }},
            {"add L002 130", [&] { return list.RowOfReceipt("L002") >= 0; }},
            {"change L001 L009 150",
             [&] { return list.RowOfReceipt("L001") < 0 && list.RowOfReceipt("L009") >= 0; }},
            {"change L002 L002 175.5",
             [&] {
                 const int row = list.RowOfReceipt("L002");
                 return row >= 0 && list.Cell(row, ReceiptListColumnPrice) == "175.50";
             }},
            {"delete L009", [&] { return list.RowOfReceipt("L009") < 0; }},
        };
        for (const Step &step : steps) {
            const QString answer = other.Run(step.Command);
            QVERIFY2(answer.startsWith("ok"), qPrintable(step.Command + ": " + answer));
            QTRY_VERIFY2_WITH_TIMEOUT(step.Shown(), qPrintable(step.Command), FollowMilliseconds);
        }
        // Told in the same order as the receipt after it, which shows: so it was looked at.
        QVERIFY(other.Run("old L000").startsWith("ok"));
        QVERIFY(other.Run("add L003 140").startsWith("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(list.RowOfReceipt("L003") >= 0, FollowMilliseconds);
        QCOMPARE(list.RowOfReceipt("L000"), -1);
        CompareWithFullRead(form, ReceiptListFilter::ThisMonth);
    }

    // The desk's own add is in its list once, however the other desk's notices and its own
    // write meet; and the number offered next follows the counter another desk moved, in the
    // editor and in the numbering window, but never a number being changed.
    void ownWritesOnceAndTheNextNumberFollows()
    {
        DeskFixture desk;
        TfrmMain &form = desk.Show();
        OtherDesk other(desk.App, *FBackend);
        form.ShowReceiptNumberSettings();
        auto *numbering = form.findChild<TfrmReceiptNO *>();
        QVERIFY(numbering != nullptr);

        const QString before = form.Editor->edtReceiptNO->text();
        QCOMPARE(before, BuildReceiptNumber());
        QVERIFY(other.Run("add " + before + " 120").startsWith("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(form.Editor->edtReceiptNO->text() != before, FollowMilliseconds);
        QCOMPARE(form.Editor->edtReceiptNO->text(), BuildReceiptNumber());
        QTRY_COMPARE_WITH_TIMEOUT(numbering->edtBeginNum->text(), ReadReceiptNumberSettings().BeginNum,
                                  FollowMilliseconds);

        // The desk's own add, between two of the other's.
        QVERIFY(other.Run("add M001 100").startsWith("ok"));
        form.Editor->cbbRoomNo->setEditText("101");
        form.Editor->edtPrice->setText("120");
        form.Editor->edtDeposit->setText("100");
        form.Editor->cbbDays->setEditText("2");
        const QString own = form.Editor->edtReceiptNO->text();
        QTest::mouseClick(form.Editor->btnOnlyAdd, Qt::LeftButton);
        QCOMPARE(desk.Messages->Texts(), QStringList());
        QVERIFY(other.Run("add M002 100").startsWith("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(ListOf(form).RowOfReceipt("M002") >= 0, FollowMilliseconds);
        QVERIFY(ListOf(form).RowOfReceipt(own) >= 0);
        CompareWithFullRead(form, ReceiptListFilter::All);

        // A receipt loaded for changing keeps its number while others add.
        SetCurrentUser(Administrator);
        const QModelIndex first = form.sgHistory->model()->index(0, 1);
        form.sgHistory->setCurrentIndex(first);
        form.sgHistoryDblClick(first);
        const QString loaded = form.Editor->edtReceiptNO->text();
        QVERIFY(other.Run("add M003 100").startsWith("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(ListOf(form).RowOfReceipt("M003") >= 0, FollowMilliseconds);
        QCOMPARE(form.Editor->edtReceiptNO->text(), loaded);
    }

    // A server connection that was cut misses what was sent meanwhile: the desk connects
    // again by itself and reads what it missed.
    void aCutConnectionCatchesUp()
    {
        if (!FBackend->IsServer())
            QSKIP("the file has no connection to lose");
        DeskFixture desk;
        TfrmMain &form = desk.Show();
        OtherDesk other(desk.App, *FBackend);
        QVERIFY(other.Run("add C001 100").startsWith("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(ListOf(form).RowOfReceipt("C001") >= 0, FollowMilliseconds);
        QVERIFY(other.Run("cut").startsWith("ok"));
        QVERIFY(other.Run("add C002 100").startsWith("ok"));
        QVERIFY(other.Run("delete C001").startsWith("ok"));
        // Noticed at the next question to the server, a few seconds on.
        QTRY_VERIFY_WITH_TIMEOUT(ListOf(form).RowOfReceipt("C002") >= 0 && ListOf(form).RowOfReceipt("C001") < 0,
                                 15000);
        QVERIFY(other.Run("add C003 100").startsWith("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(ListOf(form).RowOfReceipt("C003") >= 0, FollowMilliseconds);
        CompareWithFullRead(form, ReceiptListFilter::All);
    }
};

int main(int argc, char *argv[])
{
    if (argc >= 3 && QByteArray(argv[1]) == "--desk") {
        QCoreApplication application(argc, argv);
        const QStringList arguments = application.arguments();
        SetAppDir(arguments.at(2));
        if (arguments.size() >= 4 && !UseTestServerDatabase(arguments.at(3)))
            return 2;
        return RunOtherDesk();
    }
    QApplication application(argc, argv);
    TestLiveDesks test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_livedesks.moc"
