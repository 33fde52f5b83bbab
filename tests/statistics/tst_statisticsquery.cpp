/*
 * Checks the receipt statistics and the per-room sales statistics against a seeded receipt table.
 * The areas covered are which rows each filter combination selects, exact two-decimal sums and
 * formatting, natural room order, guest lookup, index use in query plans, cancellation and a
 * missing database. The small builders each switch on one filter in a StatConditions.
 * RunReceiptStatistics and RunSalesStatistics read through a ReadConnection that is opened after
 * seeding and fill a StatResult with rows, a summary and chart points. Every test runs once per
 * backend row, and two of them are skipped on a server backend.
 */
#include "StatFixture.h"
#include "dataaccess/ReadConnection.h"
#include "statistics/StatisticsQuery.h"
#include "support/TestBackend.h"
#include "support/TestSupport.h"

#include <QTest>
#include <QThread>

#include <cmath>

namespace {
// With every By flag left off, no filter applies, so all receipts are selected.
StatConditions None()
{
    return {};
}

// Filters by receipt date over whole days; the rows show that the end day counts up to its last
// second.
StatConditions Issued(const QDate &from, const QDate &to)
{
    StatConditions c;
    c.ByReceiptDate = true;
    c.Begin = from;
    c.End = to;
    return c;
}

// The rows show a match anywhere in the number, ignoring case, with %, _ and [ taken as plain
// characters.
StatConditions Number(const QString &text)
{
    StatConditions c;
    c.ByReceiptNO = true;
    c.ReceiptNO = text;
    return c;
}

// The rows show a whole-value match that ignores case: "a2" does not find "a20", and "1" finds
// nothing.
StatConditions Room(const QString &room)
{
    StatConditions c;
    c.ByRoomNo = true;
    c.RoomNo = room;
    return c;
}

// The rows show that case is ignored, and that non-Latin names match as well.
StatConditions Payee(const QString &payee)
{
    StatConditions c;
    c.ByPayee = true;
    c.Payee = payee;
    return c;
}

// Selects receipts whose check-in falls anywhere in the given day.
StatConditions CheckIn(const QDate &day)
{
    StatConditions c;
    c.ByCheckIn = true;
    c.CheckIn = day;
    return c;
}

// Selects receipts whose check-out falls anywhere in the given day.
StatConditions CheckOut(const QDate &day)
{
    StatConditions c;
    c.ByCheckOut = true;
    c.CheckOut = day;
    return c;
}

// Collects one column of every row as text, in result order.
QStringList Column(const StatRows &rows, int column)
{
    QStringList cells;
    for (int row = 0; row < rows.RowCount(); ++row)
        cells.append(rows.Cell(row, column));
    return cells;
}

const QDate Dec1(2026, 12, 1);
const QDate Dec31(2026, 12, 31);
} // namespace

// Lets StatConditions be used as a QTest data column.
Q_DECLARE_METATYPE(StatConditions)

class TestStatisticsQuery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase_data() { AddBackendRows(); }
    void init()
    {
        // The indexes a local file gets when opened, and a file that is not there.
        static const QStringList localOnly{"statementsUseIndexes", "missingDatabaseFails"};
        QFETCH_GLOBAL(bool, server);
        // Skipped before the backend is set up, so a skipped run creates nothing.
        if (server && localOnly.contains(QTest::currentTestFunction()))
            QSKIP("a local file only");
        // The backend is created for each test and released in cleanup.
        INIT_TEST_BACKEND(FBackend);
    }
    void cleanup() { FBackend.reset(); }

    void selectsByConditions_data()
    {
        QTest::addColumn<StatConditions>("conditions");
        QTest::addColumn<QStringList>("numbers");
        // The numbers carry LIKE wildcard characters, so a filter that treated them as patterns
        // would match too much.
        const QStringList all{"A001", "A002", "B%01", "B_02", "c[3]"};
        QTest::newRow("nothing checked") << None() << all;
        // Values whose By flag is off must have no effect on the selection.
        StatConditions unchecked;
        unchecked.Payee = "nobody";
        unchecked.RoomNo = "nowhere";
        unchecked.ReceiptNO = "zzz";
        QTest::newRow("values of unchecked conditions") << unchecked << all;
        QTest::newRow("december, last and first second")
            << Issued(Dec1, Dec31) << QStringList{"A002", "B%01", "B_02"};
        QTest::newRow("one day up to 23:59:59")
            << Issued(QDate(2026, 11, 30), QDate(2026, 11, 30)) << QStringList{"A001"};
        QTest::newRow("one day from 00:00:00")
            << Issued(QDate(2027, 1, 1), QDate(2027, 1, 1)) << QStringList{"c[3]"};
        QTest::newRow("percent is a letter") << Number("%") << QStringList{"B%01"};
        QTest::newRow("underscore is a letter") << Number("_") << QStringList{"B_02"};
        QTest::newRow("bracket is a letter") << Number("[3") << QStringList{"c[3]"};
        QTest::newRow("number in other case") << Number("b") << QStringList{"B%01", "B_02"};
        QTest::newRow("number C in other case") << Number("C[") << QStringList{"c[3]"};
        // An empty number with its flag on still selects everything.
        QTest::newRow("empty number") << Number("") << all;
        QTest::newRow("room in other case") << Room("A10") << QStringList{"A002", "B%01"};
        QTest::newRow("room a2 is not a20") << Room("a2") << QStringList{"A001"};
        QTest::newRow("room 1 is not 10") << Room("1") << QStringList{};
        QTest::newRow("payee in other case") << Payee("alice") << QStringList{"A002", "B%01", "B_02"};
        QTest::newRow("payee in Chinese") << Payee("张三") << QStringList{"A001", "c[3]"};
        QTest::newRow("check-in at 23:59:59") << CheckIn(QDate(2026, 12, 14)) << QStringList{"B%01"};
        QTest::newRow("check-in at 00:00:00") << CheckIn(Dec1) << QStringList{"A002"};
        QTest::newRow("check-out on new year") << CheckOut(QDate(2027, 1, 1)) << QStringList{"B_02", "c[3]"};
        // The conditions are combined so that all must hold; each one added narrows the result,
        // and the check-out condition leaves nothing.
        StatConditions together = Issued(Dec1, Dec31);
        together.ByPayee = true;
        together.Payee = "ALICE";
        together.ByRoomNo = true;
        together.RoomNo = "a10";
        QTest::newRow("date, payee and room") << together << QStringList{"A002", "B%01"};
        together.ByReceiptNO = true;
        together.ReceiptNO = "%";
        QTest::newRow("and the number") << together << QStringList{"B%01"};
        together.ByCheckOut = true;
        together.CheckOut = Dec1;
        QTest::newRow("and a check-out that fits none") << together << QStringList{};
    }

    void selectsByConditions()
    {
        QFETCH(StatConditions, conditions);
        QFETCH(QStringList, numbers);
        TestAppDir app;
        // Seeded inside this test's own app folder, which is gone again when app goes out of
        // scope.
        QVERIFY(StatFixture::Seed());
        ReadConnection connection;
        QString error;
        QVERIFY2(connection.Open(&error), qPrintable(error));
        StatResult result;
        QCOMPARE(RunReceiptStatistics(conditions, connection, &result, &error), StatOutcome::Done);
        QCOMPARE(Column(result.Rows, 1), numbers);
        QStringList serial;
        // Column 0 numbers the rows from 1 in output order, whatever rows the filter kept.
        for (int i = 1; i <= numbers.size(); ++i)
            serial.append(QString::number(i));
        QCOMPARE(Column(result.Rows, 0), serial);
        QCOMPARE(result.Summary.Count, numbers.size());
    }

    void listsAmountsAndSumsExactly()
    {
        TestAppDir app;
        QVERIFY(StatFixture::Seed());
        // Floating point adds these to 0.30000000000000004 and worse; the sums must be exact.
        for (int i = 0; i < 7; ++i)
            QVERIFY(ExecSql(
                "insert into tb_ReceiptMain(ReceiptNO,ReceiptDate,CheckIn,CheckOut,Total,Deposit,Charge,Days)"
                " values(?,'2026-06-01 08:00:00','2026-06-01 08:00:00','2026-06-02 "
                "08:00:00',0.0001,0.1,0.0015,0.3333)",
                {QString("Z%1").arg(i)}));
        ReadConnection connection;
        QString error;
        QVERIFY(connection.Open(&error));
        StatResult result;
        QCOMPARE(RunReceiptStatistics(None(), connection, &result, &error), StatOutcome::Done);
        // The seven added rows plus the five in the fixture.
        QCOMPARE(result.Rows.RowCount(), 12);
        // Dates as stored, amounts with two decimals, nights as they are.
        const QStringList first{"1",
                                "Z0",
                                "2026-06-01 08:00:00",
                                "",
                                "2026-06-01 08:00:00",
                                "2026-06-02 08:00:00",
                                "0.00",
                                "0.10",
                                "0.00",
                                "0.00",
                                "0.3333",
                                "",
                                ""};
        // All 13 columns of the first row; the added rows come first.
        for (int column = 0; column < 13; ++column)
            QCOMPARE(result.Rows.Cell(0, column), first[column]);
        QCOMPARE(result.Rows.Cell(11, 6), QString("33.33"));
        QCOMPARE(result.Rows.Cell(11, 9), QString("88.00"));
        QCOMPARE(ReceiptListCaption(result.Summary),
                 QString("【收据记录:12  总额汇总:134.43  押金汇总:150.70  房费汇总:84.44  天数汇总:8.33】"));
        // One chart point per day, days ascending, exact totals.
        QCOMPARE(result.Chart.size(), 6);
        QCOMPARE(result.Chart.first().Label, QString("2026-06-01"));
        QCOMPARE(result.Chart.first().Value, Money::FromUnits(7));
        QCOMPARE(result.Chart[2].Label, QString("2026-12-01"));
        QCOMPARE(result.Chart[2].Value.ToText(), QString("0.10"));

        // The sales run has to report the same summary over the same receipts.
        QCOMPARE(RunSalesStatistics(None(), connection, &result, &error), StatOutcome::Done);
        QCOMPARE(ReceiptListCaption(result.Summary),
                 QString("【收据记录:12  总额汇总:134.43  押金汇总:150.70  房费汇总:84.44  天数汇总:8.33】"));
    }

    // The window runs the statistics on a thread with a connection of that thread's own.
    void runsOnAThreadOfItsOwn()
    {
        TestAppDir app;
        QVERIFY(StatFixture::Seed());
        ReadConnection here;
        QString error;
        QVERIFY(here.Open(&error));
        StatResult expected;
        QCOMPARE(RunSalesStatistics(None(), here, &expected, &error), StatOutcome::Done);
        // The thread opens its own connection, and the one opened here is closed before it starts.
        here.Close();
        StatOutcome outcome = StatOutcome::Failed;
        StatResult result;
        // The lambda captures by reference, error included. outcome starts as Failed, so a failed
        // Open on the thread leaves it Failed.
        QThread *thread = QThread::create([&] {
            ReadConnection connection;
            if (connection.Open(&error))
                outcome = RunSalesStatistics(None(), connection, &result, &error);
        });
        thread->start();
        // Waits up to 60 seconds; the thread object is deleted only after it has finished.
        QVERIFY(thread->wait(60000));
        delete thread;
        QCOMPARE(outcome, StatOutcome::Done);
        QCOMPARE(result.Rows.RowCount(), expected.Rows.RowCount());
        // Cell by cell over the first five columns, in the same row order as the run on the main
        // thread.
        for (int row = 0; row < result.Rows.RowCount(); ++row)
            for (int column = 0; column < 5; ++column)
                QCOMPARE(result.Rows.Cell(row, column), expected.Rows.Cell(row, column));
        QCOMPARE(ReceiptListCaption(result.Summary), ReceiptListCaption(expected.Summary));
    }

    // Each stored value is compared with the text Money gives for llround(value × 10000) units.
    // For example, 0.005 becomes 50 units and -0.0049 becomes -49, so the statistics must round
    // the same way Money does.
    void formatsAmountsAsMoneyDoes_data()
    {
        QTest::addColumn<double>("stored");
        QTest::newRow("half a fen up") << 0.005;
        QTest::newRow("below half a fen") << 0.0049;
        QTest::newRow("large") << 1234567.895;
        QTest::newRow("negative half") << -0.005;
        QTest::newRow("negative below half") << -0.0049;
        QTest::newRow("whole") << 2.0;
        QTest::newRow("four decimals") << 0.3333;
        QTest::newRow("negative nights") << -1.25;
    }

    void formatsAmountsAsMoneyDoes()
    {
        QFETCH(double, stored);
        TestAppDir app;
        QVERIFY(ExecSql("insert into tb_ReceiptMain(ReceiptNO,ReceiptDate,CheckIn,CheckOut,Total,Days)"
                        " values('X','2026-06-01 08:00:00','2026-06-01 08:00:00','2026-06-02 08:00:00',?,?)",
                        {stored, stored}));
        ReadConnection connection;
        QString error;
        QVERIFY(connection.Open(&error));
        StatResult result;
        QCOMPARE(RunReceiptStatistics(None(), connection, &result, &error), StatOutcome::Done);
        const Money money = Money::FromUnits(std::llround(stored * 10000));
        QCOMPARE(result.Rows.Cell(0, 6), money.ToText());
        // Days are shown as plain text, where 0.3333 keeps its four decimals.
        QCOMPARE(result.Rows.Cell(0, 10), money.ToPlainText());
        QCOMPARE(RunSalesStatistics(None(), connection, &result, &error), StatOutcome::Done);
        // The sales amount for the one room must be written the same way.
        QCOMPARE(result.Rows.Cell(0, 2), money.ToText());
    }

    void salesPerRoomInNaturalOrder()
    {
        TestAppDir app;
        QVERIFY(StatFixture::Seed());
        ReadConnection connection;
        QString error;
        QVERIFY(connection.Open(&error));
        StatResult result;
        QCOMPARE(RunSalesStatistics(None(), connection, &result, &error), StatOutcome::Done);
        // a10 and A10 are one room; rooms without receipts are not listed.
        QCOMPARE(Column(result.Rows, 0), QStringList({"1", "2", "3", "4"}));
        QCOMPARE(Column(result.Rows, 1).mid(0, 3), QStringList({"9", "10", "A2"}));
        // Which spelling of A10 is kept is not fixed, so the check compares it upper-cased.
        QCOMPARE(Column(result.Rows, 1)[3].toUpper(), QString("A10"));
        QCOMPARE(Column(result.Rows, 2), QStringList({"33.33", "0.70", "100.10", "0.30"}));
        QCOMPARE(Column(result.Rows, 3), QStringList({"0.00", "100.00", "50.00", "0.00"}));
        QCOMPARE(Column(result.Rows, 4), QStringList({"33.33", "0.70", "50.10", "0.30"}));
        QCOMPARE(result.Chart.size(), 4);
        QCOMPARE(result.Chart[1].Label, QString("10"));

        QCOMPARE(RunSalesStatistics(Payee("alice"), connection, &result, &error), StatOutcome::Done);
        QCOMPARE(Column(result.Rows, 1).size(), 2);
        QCOMPARE(Column(result.Rows, 2), QStringList({"0.70", "0.30"}));
        // Three receipts fall into two rooms, so one room holds two of that payee's receipts.
        QCOMPARE(result.Summary.Count, 3);
    }

    void naturalOrder_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("less");
        QTest::newRow("A2 before A10") << "A2"
                                       << "A10" << true;
        QTest::newRow("A10 after A2") << "A10"
                                      << "A2" << false;
        QTest::newRow("9 before 10") << "9"
                                     << "10" << true;
        QTest::newRow("leading zero by value") << "010"
                                               << "9" << false;
        QTest::newRow("letters without case") << "a1"
                                              << "A2" << true;
        QTest::newRow("B after a") << "B1"
                                   << "a2" << false;
        QTest::newRow("numbers before letters") << "101"
                                                << "A1" << true;
        QTest::newRow("prefix first") << "A"
                                      << "A1" << true;
        // Digit runs compare by value from the left, so 2 beats 10 before the rest is looked at.
        QTest::newRow("floor then room") << "2-10"
                                         << "10-2" << true;
    }

    void naturalOrder()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(bool, less);
        QCOMPARE(NaturalLess(left, right), less);
        // When one side is less, the reverse call must not also say less.
        if (less)
            QVERIFY(!NaturalLess(right, left));
    }

    void guestsInRowOrder()
    {
        TestAppDir app;
        QVERIFY(StatFixture::Seed());
        QList<QStringList> guests;
        QVERIFY(LoadReceiptGuests("A001", &guests));
        QCOMPARE(guests.size(), 2);
        // The first guest row of the receipt, in stored row order.
        QCOMPARE(guests[0], QStringList({"1", "A001", "王五", "138", "", "", "", "否"}));
        QCOMPARE(guests[1][2], QString("李四"));
        QVERIFY(LoadReceiptGuests("A002", &guests));
        // A receipt with no guests still loads, with an emptied list.
        QVERIFY(guests.isEmpty());
        // The number is bound: a quote in it finds nothing and breaks nothing.
        QVERIFY(LoadReceiptGuests("A001' or '1'='1", &guests));
        QVERIFY(guests.isEmpty());
    }

    void statementsUseIndexes_data()
    {
        QTest::addColumn<StatConditions>("conditions");
        QTest::addColumn<QString>("index");
        QTest::newRow("receipt date") << Issued(Dec1, Dec31) << "ix_ReceiptMain_ReceiptDate";
        QTest::newRow("room") << Room("A10") << "ix_ReceiptMain_RoomNo";
        QTest::newRow("check-in") << CheckIn(Dec1) << "ix_ReceiptMain_CheckIn";
        QTest::newRow("check-out") << CheckOut(Dec1) << "ix_ReceiptMain_CheckOut";
        QTest::newRow("payee") << Payee("alice") << "ix_ReceiptMain_Payee";
    }

    void statementsUseIndexes()
    {
        QFETCH(StatConditions, conditions);
        QFETCH(QString, index);
        TestAppDir app;
        // A database made before the indexes existed gets them when it is opened.
        QVERIFY(TestConnection(3));
        for (const char *name : {"ix_ReceiptMain_RoomNo", "ix_ReceiptMain_CheckIn", "ix_ReceiptMain_CheckOut",
                                 "ix_ReceiptMain_Payee", "ix_ReceiptMain_ReceiptDate"})
            QVERIFY(ExecCommand(QString("drop index %1").arg(name)).has_value());
        CloseDatabaseConnection();
        QVERIFY(TestConnection(3));
        QSqlQuery count;
        QVERIFY(
            GetQuery(count, "select count(*) from sqlite_master where type = 'index' and name like 'ix_%'"));
        QVERIFY(count.next());
        // Counts every index named like ix_ after reopening.
        QCOMPARE(count.value(0).toInt(), 7);
        CloseDatabaseConnection();
        QVERIFY(TestConnection(3)); // a second time changes nothing

        ReadConnection connection;
        QString error;
        QVERIFY(connection.Open(&error));
        for (const StatStatement &statement :
             {ReceiptStatStatement(conditions), SalesStatStatement(conditions)}) {
            // In SQLite's explain query plan output, column 3 holds the detail text naming any
            // index used.
            ReadStatement plan(connection, "explain query plan " + statement.Sql, statement.Values);
            QString details;
            while (plan.Next())
                details += QString::fromUtf8(plan.Text(3)) + '\n';
            // The receipt statement and the sales statement must both use the index for this
            // condition.
            QVERIFY2(details.contains(index), qPrintable(details));
        }
    }

    void cancelledRunKeepsTheResult()
    {
        TestAppDir app;
        QVERIFY(StatFixture::Seed());
        ReadConnection connection;
        QString error;
        QVERIFY(connection.Open(&error));
        StatResult result;
        // A preset count shows that a cancelled run leaves the result untouched.
        result.Summary.Count = 42;
        // Interrupted before either run, so both report Cancelled rather than Failed.
        connection.Interrupt();
        QCOMPARE(RunReceiptStatistics(None(), connection, &result, &error), StatOutcome::Cancelled);
        QCOMPARE(RunSalesStatistics(None(), connection, &result, &error), StatOutcome::Cancelled);
        QCOMPARE(result.Summary.Count, 42);
    }

    void missingDatabaseFails()
    {
        // An empty app folder holds no database file.
        TestAppDir app(TestAppDir::Empty);
        ReadConnection connection;
        QString error;
        QVERIFY(!connection.Open(&error));
        // The failure comes with a message.
        QVERIFY(!error.isEmpty());
    }

private:
    // Created in init for each test and released in cleanup.
    std::unique_ptr<TestBackend> FBackend;
};

QTEST_GUILESS_MAIN(TestStatisticsQuery)
#include "tst_statisticsquery.moc"
