// Several program instances on one Data.db, and instances killed in the middle of a write.
// The test starts copies of itself as the desks (see main below).

#include "common/AppPaths.h"
#include "dataaccess/ADOHelper.h"
#include "masterdata/CurrentUser.h"
#include "receipts/ReceiptNumber.h"
#include "receipts/ReceiptStore.h"
#include "support/TestServer.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTextStream>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace {

const TCurrentUser Administrator{"admin", "管理员", "管理员"};

// Builds the receipt a desk stores, with the sample values under the given number. The guest count
// goes into Remark so that CheckConsistency can match it against the detail rows. For example,
// guests 2 gives Remark "2", and that receipt must then have exactly two rows in tb_ReceiptDetail.
TReceiptMain Receipt(const QString &number, int guests)
{
    ReceiptEditorValues values = SampleReceiptValues(number);
    // Every receipt carries the number of its guests, so a half-written one shows.
    values.Remark = QString::number(guests);
    return *GatherReceipt(values, QDateTime::currentDateTime()).Receipt;
}

// Rows are numbered from 1, and each is named tag-row. For example, tag "east#5" with count 2
// gives "east#5-1" and "east#5-2". The like pattern in fourDesksKeepTheirWordWhileSessionsAreEnded
// finds them by the prefix "east#5-".
QList<GuestRow> Guests(int count, const QString &tag)
{
    QList<GuestRow> rows;
    for (int i = 1; i <= count; ++i) {
        GuestRow row;
        row.Row = i;
        row.Guest.Name = QString("%1-%2").arg(tag).arg(i);
        rows.append(row);
    }
    return rows;
}

// Each line is flushed at once. This lets the parent read "locked" or "ready" while the child
// keeps running. Lines already written also survive a later SIGSTOP or SIGKILL, instead of staying
// in a buffer.
void Say(const QString &line)
{
    std::fputs(qPrintable(line + "\n"), stdout);
    std::fflush(stdout);
}

// A desk: adds for the given seconds and reports each outcome on a line of its own.
int RunAddingDesk(const QString &desk, int seconds)
{
    // Collects the messages raised during each add, so a refused line can carry them.
    RecordedMessages messages;
    QElapsedTimer clock;
    clock.start();
    // The i == 0 test makes the loop run at least one add even when seconds is 0. The stopped-desk
    // test starts desks with "0" to get exactly one add.
    for (int i = 0; i == 0 || clock.elapsed() < seconds * 1000; ++i) {
        // Guest counts cycle 1, 2, 3, 1, and so on.
        const int guests = 1 + i % 3;
        QElapsedTimer took;
        took.start();
        // Each add's guests carry its own tag, so one refused can be looked for.
        const QString tag = QString("%1#%2").arg(desk).arg(i);
        // The parent splits each line on spaces. A stored line is "stored <number>
        // <microseconds>". A refused line is "refused <microseconds> <tag> <unknown|not-stored>
        // <message> <messages>", so the tag is field 2 and the outcome is field 3.
        const StoreResult added = AddReceipt(Receipt(BuildReceiptNumber(), guests), Guests(guests, tag));
        Say(added.Stored ? QString("stored %1 %2").arg(added.ReceiptNO).arg(took.nsecsElapsed() / 1000)
                         : QString("refused %1 %2 %3 %4 %5")
                               .arg(took.nsecsElapsed() / 1000)
                               .arg(tag, added.OutcomeUnknown ? "unknown" : "not-stored", added.Message,
                                    messages->Texts().join('|')));
        // Cleared after each add so that a refused line only lists messages from its own attempt.
        messages->Clear();
    }
    return 0;
}

// A desk that stops answering in the middle of an add, as a frozen laptop or a pulled cable
// would: the add's steps by hand, the pause (the test stops the process) right after the
// counter is locked, then the rest of the add.
int RunStoppingDesk(const QString &desk)
{
    RecordedMessages messages;
    // On failure it returns 3 without printing anything, so the parent's wait for "locked" fails.
    if (!TestConnection(3) || !BeginWriteTransaction())
        return 3;
    // The counter is read inside the open write transaction. Only after this read does the desk
    // print "locked", which is the parent's signal to send SIGSTOP.
    const std::optional<QString> counted = StoredRunningNumber(true);
    if (!counted)
        return 3;
    Say("locked");
    // The one-second pause gives the parent time to read "locked" and stop the process before the
    // insert, so the process is frozen while it holds the transaction.
    QThread::sleep(1);
    const ReceiptNumberSettings settings = ReadReceiptNumberSettings(*counted);
    const QString number = ComposeReceiptNumber(settings, QDate::currentDate());
    // Insert, advance the counter, then commit. The && stops at the first failing step and prints
    // "refused" with the recorded messages. Zero guests gives Remark "0" and no detail rows, which
    // still passes CheckConsistency.
    if (InsertReceiptMain(Receipt(number, 0)) && StoreRunningNumber(NextRunningNumber(settings.BeginNum))
        && CommitWriteTransaction())
        Say("stored " + number);
    else
        Say("refused " + messages->Texts().join('|'));
    return 0;
}

// A desk that adds, changes and deletes its own receipts until it is killed. A line is
// written before each change and delete starts, and after each write is reported done.
int RunChurningDesk(const QString &desk)
{
    // Records messages for the life of the process; the loop below never reads them.
    RecordedMessages messages;
    SetCurrentUser(Administrator);
    // Numbers this process stored and still owns, oldest first. Deletes and changes take from the
    // front, and new or renamed numbers go to the back.
    QStringList mine;
    // "ready" is the first line. The parent waits for it before starting its random delay and
    // SIGKILL.
    Say("ready");
    for (int i = 0;; ++i) {
        const int guests = 1 + i % 4;
        // 0 deletes and 1 changes, both only when something is owned. 2, 3, or an empty queue
        // adds, so about half the steps are adds.
        const int action = QRandomGenerator::global()->bounded(4);
        if (action == 0 && !mine.isEmpty()) {
            const QString number = mine.takeFirst();
            // "touching" is printed before the delete starts. A kill after the delete commits but
            // before "deleted" is printed then leaves the number out of the parent's promised set.
            Say("touching " + number);
            if (DeleteReceiptAs(Administrator, number).Stored)
                Say("deleted " + number);
        } else if (action == 1 && !mine.isEmpty()) {
            const QString number = mine.takeFirst();
            // Each change appends "c", so "X" becomes "Xc", then "Xcc". Both the old and new
            // number are announced, because a kill during the change may leave either one stored.
            const QString renamed = number + "c";
            Say("touching " + number);
            Say("touching " + renamed);
            // Guest names carry only the desk name here, unlike the tagged adds of RunAddingDesk.
            if (ChangeReceipt(Administrator, number, Receipt(renamed, guests), Guests(guests, desk)).Stored) {
                Say("stored " + renamed);
                mine.append(renamed);
            }
        } else {
            const StoreResult added = AddReceipt(Receipt(BuildReceiptNumber(), guests), Guests(guests, desk));
            if (added.Stored) {
                Say("stored " + added.ReceiptNO);
                mine.append(added.ReceiptNO);
            }
        }
    }
}

// Every ReceiptNO on the current connection. The list is empty if the query fails.
QStringList StoredNumbers()
{
    QSqlQuery query;
    QStringList numbers;
    if (GetQuery(query, "select ReceiptNO from tb_ReceiptMain"))
        while (query.next())
            numbers.append(query.value(0).toString());
    return numbers;
}

// Returns the first column of the first row as text. It returns "<failed>" when the query fails or
// returns no row, which makes any QCOMPARE against an expected value fail.
QString SingleText(const QString &sql)
{
    QSqlQuery query;
    if (!GetQuery(query, sql) || !query.next())
        return "<failed>";
    return query.value(0).toString();
}

// What must hold after any crash: an intact file, every receipt with all its guests and
// no guest without its receipt, every number once.
void CheckConsistency()
{
    if (!UsingServerDatabase())
        QCOMPARE(SingleText("pragma integrity_check"), QString("ok"));
    // Counts receipts whose Remark guest count differs from their detail rows. Remark "2" with one
    // detail row counts here and fails the test.
    QCOMPARE(SingleText("select count(*) from tb_ReceiptMain m where cast(m.Remark as integer) <> "
                        "(select count(*) from tb_ReceiptDetail d where d.ReceiptNO = m.ReceiptNO)"),
             QString("0"));
    // Counts guest rows whose receipt is gone, left by a delete or change that was cut short.
    QCOMPARE(SingleText("select count(*) from tb_ReceiptDetail d where not exists "
                        "(select 1 from tb_ReceiptMain m where m.ReceiptNO = d.ReceiptNO)"),
             QString("0"));
    // Numbers are compared case-insensitively, so "A1" and "a1" together shrink the set and fail
    // the comparison.
    const QStringList numbers = StoredNumbers();
    QSet<QString> distinct;
    for (const QString &number : numbers)
        distinct.insert(number.toLower());
    QCOMPARE(distinct.size(), numbers.size());
}

// Returns the variable only when it parses to a positive integer. Unset, "0", "-5" or "abc" all
// give the fallback.
int EnvironmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

} // namespace

class TestStoreProcesses : public QObject
{
    Q_OBJECT

    // Four desks on computers of their own (computers holds their folders), adding to the
    // server's database for the given seconds.
    QList<QProcess *> StartServerDesks(const TestServerDatabase &database, int seconds,
                                       std::vector<std::unique_ptr<TestAppDir>> &computers)
    {
        // Each desk gets a fresh folder, pushed into computers so that it lives until the caller's
        // vector goes. The six arguments reach main as "--desk add <folder> <desk> <seconds>
        // <database>", and the seventh argument switches the child to the server.
        QList<QProcess *> desks;
        for (const QString desk : {"east", "west", "north", "south"}) {
            computers.push_back(
                std::make_unique<TestAppDir>(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles));
            auto *process = new QProcess(this);
            process->start(QCoreApplication::applicationFilePath(),
                           {"--desk", "add", computers.back()->Path(), desk, QString::number(seconds),
                            database.Settings().Database});
            desks.append(process);
        }
        return desks;
    }

private Q_SLOTS:
    // Two desks on the same folder, and so the same Data.db. Every add must be reported stored, no
    // number may be repeated, and the table must hold exactly the reported numbers.
    void twoDesksAddAtOnce()
    {
        TestAppDir app(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
        const int seconds = EnvironmentNumber("PIAOFANG_WRITER_SECONDS", 30);
        QList<QProcess *> desks;
        for (const QString desk : {"east", "west"}) {
            auto *process = new QProcess(this);
            process->start(QCoreApplication::applicationFilePath(),
                           {"--desk", "add", app.Path(), desk, QString::number(seconds)});
            QVERIFY(process->waitForStarted());
            desks.append(process);
        }
        QStringList reported;
        for (QProcess *process : desks) {
            // The desks add for the given seconds; the extra 60 seconds covers start-up and the
            // last add.
            QVERIFY(process->waitForFinished((seconds + 60) * 1000));
            QCOMPARE(process->exitCode(), 0);
            const QStringList lines
                = QString::fromUtf8(process->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
            for (const QString &line : lines) {
                QVERIFY2(line.startsWith("stored "), qPrintable(line));
                // Field 1 of a stored line is the receipt number.
                reported.append(line.section(' ', 1, 1));
            }
            delete process;
        }
        QVERIFY(reported.size() > 10);
        QCOMPARE(QSet<QString>(reported.begin(), reported.end()).size(), reported.size());
        QStringList stored = StoredNumbers();
        stored.sort();
        reported.sort();
        QCOMPARE(stored, reported);
        CheckConsistency();
    }

    // Desks on several computers, each with its own configuration, sharing a server: the
    // numbers come from the server's counter, so none is given twice and no add is refused.
    void fourDesksAddOnOneServer()
    {
        QSKIP_WITHOUT_TEST_SERVER();
        TestServerDatabase database;
        QVERIFY2(database.IsValid(), qPrintable(database.Error()));
        const int seconds = EnvironmentNumber("PIAOFANG_WRITER_SECONDS", 30);
        std::vector<std::unique_ptr<TestAppDir>> computers;
        const QList<QProcess *> desks = StartServerDesks(database, seconds, computers);
        QStringList reported;
        // Field 2 of each stored line, as written by RunAddingDesk.
        QList<qint64> latencies; // of each add, in microseconds
        for (QProcess *process : desks) {
            QVERIFY(process->waitForFinished((seconds + 60) * 1000));
            QCOMPARE(process->exitCode(), 0);
            const QStringList lines
                = QString::fromUtf8(process->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
            int stored = 0;
            for (const QString &line : lines) {
                QVERIFY2(line.startsWith("stored "), qPrintable(line));
                reported.append(line.section(' ', 1, 1));
                latencies.append(line.section(' ', 2, 2).toLongLong());
                ++stored;
            }
            // Every desk must store at least one receipt, so no desk was starved by the others.
            QVERIFY(stored > 0); // every desk got its turn
            delete process;
        }
        QVERIFY(reported.size() > 40);
        // Percentiles are taken by index into the sorted list. With 200 adds, p50 is element 100
        // and p95 is element 190.
        std::sort(latencies.begin(), latencies.end());
        qInfo("%lld adds in %d s from four desks: %.1f adds/s, one add p50 %.1f ms, p95 %.1f ms",
              qint64(reported.size()), seconds, double(reported.size()) / seconds,
              double(latencies.at(latencies.size() / 2)) / 1000.0,
              double(latencies.at(latencies.size() * 95 / 100)) / 1000.0);
        QCOMPARE(QSet<QString>(reported.begin(), reported.end()).size(), reported.size());
        // The parent itself switches to the server database so StoredNumbers and CheckConsistency
        // read what the desks wrote.
        UseServerDatabase(database.Settings());
        QStringList stored = StoredNumbers();
        stored.sort();
        reported.sort();
        QCOMPARE(stored, reported);
        CheckConsistency();
        // The counter stands after the last number given.
        QCOMPARE(ReadReceiptNumberSettings().BeginNum, NextRunningNumber(reported.last()));
        CloseDatabaseConnection();
        // Switches back to the local database so later tests are not pointed at the server.
        UseServerDatabase(std::nullopt);
    }

    // A desk stopped while it holds the counter keeps the others waiting only for the lock
    // timeout: their add comes back refused with the busy reason, and the numbers given
    // after the stopped desk goes on are all different.
    void aStoppedDeskDoesNotStallTheOthers()
    {
        QSKIP_WITHOUT_TEST_SERVER();
        TestServerDatabase database;
        QVERIFY2(database.IsValid(), qPrintable(database.Error()));
        TestAppDir stoppedComputer(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
        TestAppDir otherComputer(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
        // The mode is passed as the desk name as well. A seventh argument sends the child to the
        // server database.
        const auto desk = [&](const QString &mode, const TestAppDir &computer, const QString &seconds) {
            auto *process = new QProcess(this);
            process->start(QCoreApplication::applicationFilePath(),
                           {"--desk", mode, computer.Path(), mode, seconds, database.Settings().Database});
            return process;
        };
        QProcess *stopped = desk("stop", stoppedComputer, "0");
        QVERIFY(stopped->waitForReadyRead(30000));
        // The stopped desk must be holding the counter before the next line stops it with SIGSTOP.
        QCOMPARE(stopped->readLine().trimmed(), QByteArray("locked"));
        ::kill(pid_t(stopped->processId()), SIGSTOP);

        // Started before the second desk is launched, so the limit below also includes that
        // process's start-up.
        QElapsedTimer waited;
        waited.start();
        // "0" seconds makes this desk try exactly one add, which must wait on the frozen desk.
        QProcess *waiting = desk("add", otherComputer, "0");
        QVERIFY(waiting->waitForFinished((ServerLockTimeoutSeconds + 20) * 1000));
        const QString refused = QString::fromUtf8(waiting->readAllStandardOutput()).trimmed();
        // The single output line must be a refusal that carries BusyText, not a success and not a
        // hang.
        QVERIFY2(refused.startsWith("refused ") && refused.contains(BusyText), qPrintable(refused));
        QVERIFY2(waited.elapsed() < (ServerLockTimeoutSeconds + 4) * 1000, qPrintable(refused));
        delete waiting;

        ::kill(pid_t(stopped->processId()), SIGCONT);
        // After SIGCONT the frozen desk finishes its insert and commit, and its number must be
        // reported stored.
        QVERIFY(stopped->waitForFinished(30000));
        QStringList reported;
        const QString goesOn = QString::fromUtf8(stopped->readAllStandardOutput()).trimmed();
        QVERIFY2(goesOn.startsWith("stored "), qPrintable(goesOn));
        reported.append(goesOn.section(' ', 1, 1));
        delete stopped;

        // One more second of adds after the frozen desk went on; none may repeat its number.
        QProcess *after = desk("add", otherComputer, "1");
        QVERIFY(after->waitForFinished(60000));
        for (const QString &line :
             QString::fromUtf8(after->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
            QVERIFY2(line.startsWith("stored "), qPrintable(line));
            reported.append(line.section(' ', 1, 1));
        }
        delete after;
        QCOMPARE(QSet<QString>(reported.begin(), reported.end()).size(), reported.size());
        UseServerDatabase(database.Settings());
        QStringList stored = StoredNumbers();
        stored.sort();
        reported.sort();
        QCOMPARE(stored, reported);
        CloseDatabaseConnection();
        UseServerDatabase(std::nullopt);
    }

    // Four desks while the server ends their sessions again and again, and once crashes and
    // starts again: an add is stored or not as reported (or reported unknown), and no number
    // is given twice.
    void fourDesksKeepTheirWordWhileSessionsAreEnded()
    {
        QSKIP_WITHOUT_TEST_SERVER();
        // A server of the test's own, since it is crashed under the desks.
        OwnTestServer server;
        QVERIFY2(server.IsValid(), qPrintable(server.Error()));
        TestServerDatabase database;
        QVERIFY2(database.IsValid(), qPrintable(database.Error()));
        const int seconds = EnvironmentNumber("PIAOFANG_WRITER_SECONDS", 30);
        std::vector<std::unique_ptr<TestAppDir>> computers;
        const QList<QProcess *> desks = StartServerDesks(database, seconds, computers);
        int ended = 0;
        // -1 means the restart has not happened yet; it is then set to the receipt count read
        // right after the restart.
        int storedAtRestart = -1;
        {
            // A separate named connection, used only to end the desks' sessions and count
            // receipts.
            QSqlDatabase chaos = OpenServerConnection(database.Settings(), "chaos");
            QVERIFY(chaos.isOpen());
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < seconds * 1000) {
                // A random 300 to 1500 ms between disruptions, so they land at varied points in
                // the desks' adds.
                QThread::msleep(QRandomGenerator::global()->bounded(300, 1500));
                // Done once, past a third of the run. The chaos connection is closed before the
                // server goes down and reopened after, and the receipts are counted.
                if (storedAtRestart < 0 && clock.elapsed() > seconds * 1000 / 3) {
                    chaos.close();
                    QString error;
                    QVERIFY2(server.RestartImmediately(&error), qPrintable(error));
                    QVERIFY2(chaos.open(), qPrintable(chaos.lastError().text()));
                    QSqlQuery count(chaos);
                    QVERIFY(count.exec("select count(*) from tb_ReceiptMain") && count.next());
                    storedAtRestart = count.value(0).toInt();
                    // Skips the session ending in the round that restarted the server.
                    continue;
                }
                QSqlQuery query(chaos);
                // Ends every other session on this database, leaving the chaos connection's own,
                // and sums how many were ended.
                QVERIFY(query.exec("select count(pg_terminate_backend(pid)) from pg_stat_activity "
                                   "where datname = current_database() and pid <> pg_backend_pid()"));
                ended += query.next() ? query.value(0).toInt() : 0;
            }
        }
        // The braces let the chaos QSqlDatabase go out of scope before its connection name is
        // removed.
        QSqlDatabase::removeDatabase("chaos");
        QStringList reported;
        QStringList notStored; // tags of the adds reported not stored
        int unknown = 0;
        for (QProcess *process : desks) {
            QVERIFY(process->waitForFinished((seconds + 60) * 1000));
            QCOMPARE(process->exitCode(), 0);
            const QStringList lines
                = QString::fromUtf8(process->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
            for (const QString &line : lines) {
                // Stored lines give the number. Refused lines are sorted by field 3, and for
                // not-stored ones the tag in field 2 is kept. Unknown outcomes are counted only,
                // and checked neither way.
                if (line.startsWith("stored "))
                    reported.append(line.section(' ', 1, 1));
                else if (line.section(' ', 3, 3) == "unknown")
                    ++unknown;
                else
                    notStored.append(line.section(' ', 2, 2));
            }
            delete process;
        }
        qInfo("%d sessions ended, one restart: %lld adds stored (%d before the restart), %lld not stored, "
              "%d unknown",
              ended, qint64(reported.size()), storedAtRestart, qint64(notStored.size()), unknown);
        QVERIFY(ended > 0);
        QVERIFY(storedAtRestart >= 0);
        QCOMPARE(QSet<QString>(reported.begin(), reported.end()).size(), reported.size());
        UseServerDatabase(database.Settings());
        const QStringList stored = StoredNumbers();
        // The desks came back to the restarted server.
        QVERIFY2(stored.size() > storedAtRestart, qPrintable(QString::number(stored.size())));
        for (const QString &number : std::as_const(reported))
            QVERIFY2(stored.contains(number), qPrintable(number + " was reported stored and is missing"));
        // An add reported not stored must have left no guest named with its tag. For example, tag
        // "east#5" is checked with Name like 'east#5-%'.
        for (const QString &tag : std::as_const(notStored))
            QCOMPARE(
                SingleText(QString("select count(*) from tb_ReceiptDetail where Name like '%1-%%'").arg(tag)),
                QString("0"));
        CheckConsistency();
        CloseDatabaseConnection();
        UseServerDatabase(std::nullopt);
    }

    // Starts and kills a churning desk over and over on one local file. After each kill the file
    // must be consistent, and at the end every number still promised must be stored.
    void killedDesksLoseNothingReported()
    {
        TestAppDir app(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
        const int cycles = EnvironmentNumber("PIAOFANG_CRASH_CYCLES", 200);
        // A number is promised from its "stored" line until a later "touching" line for it.
        QSet<QString> promised; // reported stored and never touched since
        for (int cycle = 0; cycle < cycles; ++cycle) {
            QProcess process;
            // Five arguments and a mode other than "stop" or "add" run RunChurningDesk.
            process.start(QCoreApplication::applicationFilePath(), {"--desk", "churn", app.Path(), "d"});
            QVERIFY(process.waitForStarted());
            // Waits for "ready" so the kill falls after start-up, inside the churn loop.
            QVERIFY(process.waitForReadyRead(30000));
            // A random 1 to 40 ms before SIGKILL, so the kill lands at varied points of a write.
            QThread::usleep(QRandomGenerator::global()->bounded(1000, 40000));
            ::kill(pid_t(process.processId()), SIGKILL);
            QVERIFY(process.waitForFinished(30000));
            const QStringList lines
                = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
            for (const QString &line : lines) {
                // Lines are handled in output order. mid(7) drops "stored " and mid(9) drops
                // "touching ", so a number stored and later touched ends up removed, while its
                // renamed successor is added once reported stored.
                if (line.startsWith("stored "))
                    promised.insert(line.mid(7));
                else if (line.startsWith("touching "))
                    promised.remove(line.mid(9));
            }
            CloseDatabaseConnection();
            CheckConsistency();
            // A failed QCOMPARE inside CheckConsistency only returns from that helper, so this
            // check stops the test at the first bad cycle.
            if (QTest::currentTestFailed())
                return;
        }
        const QStringList stored = StoredNumbers();
        for (const QString &number : std::as_const(promised))
            QVERIFY2(stored.contains(number), qPrintable(number + " was reported stored and is missing"));
    }
};

// Runs as a desk when started with "--desk <mode> <folder> <desk> [seconds] [server database]",
// and as the test otherwise.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() >= 5 && arguments.at(1) == "--desk") {
        SetAppDir(arguments.at(3));
        // With a seventh argument the desk uses the named server database, and it exits with 2
        // when that cannot be used.
        if (arguments.size() >= 7 && !UseTestServerDatabase(arguments.at(6)))
            return 2;
        if (arguments.at(2) == "stop")
            return RunStoppingDesk(arguments.at(4));
        if (arguments.at(2) == "add")
            return RunAddingDesk(arguments.at(4), arguments.value(5).toInt());
        // Any mode other than "stop" and "add" runs the churning desk, which only ends when
        // killed.
        return RunChurningDesk(arguments.at(4));
    }
    // Without "--desk", the test object runs under QTest with the original arguments.
    TestStoreProcesses test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_storeprocesses.moc"
