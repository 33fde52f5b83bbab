/*
 * Checks the receipt number end to end: advancing the running number kept under
 * Main/ReceiptNOBeginNum in the configuration file, composing a number from the custom prefix, the
 * date switch and the running number, and the settings round trip. It also covers the case-blind
 * existence check and the search for a free number among stored receipts, on the local file and,
 * where one is configured, on a test server. Each slot builds its own TestAppDir, so every data
 * row starts from a fresh folder. StoreNumbers fills tb_ReceiptMain with bare rows, giving the
 * number checks something to collide with.
 */
#include "core/IniHelper.h"
#include "dataaccess/ADOHelper.h"
#include "receipts/ReceiptNumber.h"
#include "support/TestBackend.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

class TestReceiptNumber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The width of the running number is kept while the digits fit ("0000099" gives "0000100"),
    // and grows by one digit on overflow ("999" gives "1000"). Values beyond a 64-bit integer
    // still advance. A text that is no number counts as "0000001", so it advances to "0000002".
    void advancing_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("0000001") << "0000001"
                                 << "0000002";
        QTest::newRow("0000099") << "0000099"
                                 << "0000100";
        QTest::newRow("000001") << "000001"
                                << "000002";
        QTest::newRow("999") << "999"
                             << "1000";
        QTest::newRow("1000") << "1000"
                              << "1001";
        QTest::newRow("7") << "7"
                           << "8";
        QTest::newRow("beyond 64 bits") << "99999999999999999999"
                                        << "100000000000000000000";
        QTest::newRow("unusable counts as 0000001") << "abc"
                                                    << "0000002";
    }

    void advancing()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        // An empty folder, so the key written next is the only value the advance can read.
        TestAppDir app(TestAppDir::Empty);
        QVERIFY(IniWriteString("Main", "ReceiptNOBeginNum", before, ConfigFile));
        QVERIFY(AdvanceReceiptNumber());
        // The result is read back from the file itself, not from what AdvanceReceiptNumber
        // returned, so a value that was never written would fail here.
        QCOMPARE(IniReadString("Main", "ReceiptNOBeginNum", "", ConfigFile), after);
    }

    void composing_data()
    {
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("number");
        QTest::newRow("all parts") << "A"
                                   << "-1"
                                   << "0000012"
                                   << "A1703050000012";
        QTest::newRow("running number alone") << ""
                                              << "0"
                                              << "0000001"
                                              << "0000001";
        QTest::newRow("date prefix only") << ""
                                          << "-1"
                                          << "0042"
                                          << "1703050042";
        QTest::newRow("blank prefix is none") << "  "
                                              << "0"
                                              << "0000001"
                                              << "0000001";
        QTest::newRow("missing values") << "<none>"
                                        << "<none>"
                                        << "<none>"
                                        << "0000001";
        QTest::newRow("unusable values") << "B"
                                         << "yes"
                                         << "12a"
                                         << "B0000001";
    }

    void composing()
    {
        QFETCH(QString, custom);
        QFETCH(QString, date);
        QFETCH(QString, begin);
        QFETCH(QString, number);
        TestAppDir app(TestAppDir::Empty);
        const QStringList keys{"ReceiptNOPreCustom", "ReceiptNOPreDate", "ReceiptNOBeginNum"};
        const QStringList values{custom, date, begin};
        for (int i = 0; i < keys.size(); ++i) {
            if (values[i] != "<none>")
                QVERIFY(IniWriteString("Main", keys[i], values[i], ConfigFile));
        }
        QCOMPARE(BuildReceiptNumber(QDate(2017, 3, 5)), number);
    }

    // Blanks around the prefix and the begin number are gone when the settings are read back, and
    // the date switch true is written to the file as "-1".
    void settingsRoundTrip()
    {
        TestAppDir app(TestAppDir::Empty);
        QVERIFY(WriteReceiptNumberSettings({" VIP ", true, " 0100 "}));
        QCOMPARE(IniReadString("Main", "ReceiptNOPreDate", "", ConfigFile), QString("-1"));
        const ReceiptNumberSettings settings = ReadReceiptNumberSettings();
        QCOMPARE(settings.PreCustom, QString("VIP"));
        QVERIFY(settings.PreDate);
        QCOMPARE(settings.BeginNum, QString("0100"));
    }

    // "Ä" lies outside ASCII, so this row shows the match ignores letter case beyond the ASCII
    // letters too.
    void existsIgnoresLetterCase()
    {
        TestAppDir app;
        QVERIFY(StoreNumbers({"A0001", "Ä1"}));
        QVERIFY(ReceiptNOExists("a0001"));
        QVERIFY(ReceiptNOExists("ä1"));
        QVERIFY(!ReceiptNOExists("A0002"));
    }

    // Asks SQLite for the plan of ReceiptNOExistsSql and requires that it reads only the covering
    // index ix_ReceiptMain_ReceiptNO, with no SCAN of any table.
    void existsReadsTheIndex()
    {
        TestAppDir app;
        QVERIFY(TestConnection(3));
        QSqlQuery query(DatabaseConnection());
        QVERIFY(query.prepare("explain query plan" + ReceiptNOExistsSql));
        // The same dummy value is bound three times, once per parameter the statement must take
        // for exec to succeed.
        for (int i = 0; i < 3; ++i)
            query.addBindValue("x");
        QVERIFY(query.exec());
        QString plan;
        // Column 3 of an EXPLAIN QUERY PLAN row is SQLite's detail text; one line per step is
        // joined so that the whole plan can be shown on failure.
        while (query.next())
            plan += query.value(3).toString() + "\n";
        QVERIFY2(plan.contains("USING COVERING INDEX ix_ReceiptMain_ReceiptNO") && !plan.contains("SCAN"),
                 qPrintable(plan));
    }

    // The running number may lag the stored numbers by any distance: a fresh Config.ini,
    // a database brought from another desk.
    void freeNumber_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("free");
        // Seven-digit numbers 0000001 to 0003000 with no gap: a long stretch the search has to
        // walk past.
        QStringList run;
        for (int i = 1; i <= 3000; ++i)
            run.append(QString("%1").arg(i, 7, 10, QChar('0')));
        QTest::newRow("nothing stored") << QStringList{} << ""
                                        << "0000001"
                                        << "0000001";
        // Starting at 0000001, all 3000 stored numbers are taken, so the first free one is
        // 0003001.
        QTest::newRow("a long run from a reset number") << run << ""
                                                        << "0000001"
                                                        << "0003001";
        QTest::newRow("running number in the middle") << run << ""
                                                      << "0002999"
                                                      << "0003001";
        QTest::newRow("first gap") << QStringList{"0000001", "0000002", "0000004"} << ""
                                   << "0000001"
                                   << "0000003";
        // "a0000001" blocks "A0000001" as well, so with prefix "A" the first free number is
        // A0000003.
        QTest::newRow("prefix in another case") << QStringList{"a0000001", "A0000002"} << "A"
                                                << "0000001"
                                                << "A0000003";
        // Only exact numbers block: "0000001x", "00000011" and "B0000003" leave 0000003 free,
        // while 0000001 and 0000002 are taken.
        QTest::newRow("other numbers between")
            << QStringList{"0000001", "0000001x", "00000011", "0000002", "B0000003"} << ""
            << "0000001"
            << "0000003";
        // Starting at "98", both 98 and 99 are taken; the width then grows to "100", which is also
        // taken, so "101" is free.
        QTest::newRow("width grows") << QStringList{"98", "99", "100"} << ""
                                     << "98"
                                     << "101";
        // The unusable begin "x" counts as 0000001, which is stored, so 0000002 is the answer.
        QTest::newRow("unusable running number") << QStringList{"0000001"} << ""
                                                 << "x"
                                                 << "0000002";
        // The single gap at 0001500 lies deep inside the run; it must be found rather than
        // skipped.
        QStringList runWithGap = run;
        runWithGap.removeAll("0001500");
        QTest::newRow("a long run with one gap") << runWithGap << ""
                                                 << "0000001"
                                                 << "0001500";
        QTest::newRow("gap at the very start") << QStringList{"0000002", "0000003"} << ""
                                               << "0000001"
                                               << "0000001";
        QTest::newRow("gap right after the running number") << QStringList{"0000001", "0000003"} << ""
                                                            << "0000001"
                                                            << "0000002";
        // Both seven-digit candidates are taken, in either case, and the first eight-digit one,
        // A10000000, is too, so the answer is A10000001.
        QTest::newRow("no gap until the end of the range")
            << QStringList{"A9999998", "a9999999", "A10000000"} << "A"
            << "9999998"
            << "A10000001";
        // SQLite folds only ASCII letters; the check by lower and upper case catches the rest.
        QTest::newRow("prefix beyond ASCII in another case") << QStringList{"é0000001"} << "É"
                                                             << "0000001"
                                                             << "É0000002";
    }

    void freeNumber()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, custom);
        QFETCH(QString, begin);
        QFETCH(QString, free);
        TestAppDir app;
        QVERIFY(StoreNumbers(stored));
        // The date switch is off here, so the date argument must not appear in the result.
        const std::optional<FreeReceiptNumber> found
            = FindFreeReceiptNumber({custom, false, begin}, QDate(2026, 12, 13));
        QVERIFY(found.has_value());
        QCOMPARE(found->ReceiptNO, free);
        // Without a date prefix, the full number is exactly the custom prefix followed by the
        // running number that was found.
        QCOMPARE(custom + found->RunningNumber, free);
    }

    // The server compares the numbers as citext: the same table of cases gives the same numbers.
    void freeNumberOnAServer_data() { freeNumber_data(); }

    void freeNumberOnAServer()
    {
        QSKIP_WITHOUT_TEST_SERVER();
        QFETCH(QStringList, stored);
        QFETCH(QString, custom);
        QFETCH(QString, begin);
        QFETCH(QString, free);
        // Unlike freeNumber, the folder needs the database and the shipped files so that
        // TestBackend can switch the desk over to the server.
        TestAppDir app(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
        TestBackend server(true);
        QVERIFY2(server.IsValid(), qPrintable(server.Error()));
        QVERIFY(StoreNumbers(stored));
        const std::optional<FreeReceiptNumber> found
            = FindFreeReceiptNumber({custom, false, begin}, QDate(2026, 12, 13));
        QVERIFY(found.has_value());
        QCOMPARE(found->ReceiptNO, free);
    }

    // Desks on a server share the running number there; each keeps its own prefixes.
    void aServerKeepsTheRunningNumber()
    {
        QSKIP_WITHOUT_TEST_SERVER();
        TestAppDir app(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
        TestBackend server(true);
        QVERIFY2(server.IsValid(), qPrintable(server.Error()));
        // Never set on the server: this desk's own number.
        QVERIFY(WriteSetting(Settings::ReceiptNOBeginNum, "0000042"));
        // With no counter on the server yet, the reading falls back to this desk's own value.
        QCOMPARE(ReadReceiptNumberSettings().BeginNum, QString("0000042"));

        // On a server, writing the settings puts the running number into tb_Counter, while the
        // prefix still goes into the desk's Config.ini; the checks below read both places.
        QVERIFY(WriteReceiptNumberSettings({"东", true, "0000100"}));
        QCOMPARE(IniReadString("Main", "ReceiptNOBeginNum", "", ConfigFile), QString("0000042"));
        QCOMPARE(IniReadString("Main", "ReceiptNOPreCustom", "", ConfigFile), QString("东"));
        QSqlQuery counter;
        QVERIFY(GetQuery(counter, "select Value from tb_Counter where Name = 'ReceiptNOBeginNum'"));
        QVERIFY(counter.next());
        QCOMPARE(counter.value(0).toString(), QString("0000100"));
        // Prefix "东", date "261213" and the server's counter "0000100" make up the number.
        QCOMPARE(BuildReceiptNumber(QDate(2026, 12, 13)), QString("东2612130000100"));
        // The advance moves the server's counter, and the reading follows it there.
        QVERIFY(AdvanceReceiptNumber());
        QCOMPARE(ReadReceiptNumberSettings().BeginNum, QString("0000101"));
    }

    void advancingReportsAFailedWrite()
    {
        TestAppDir app;
        // A folder where the file should be: nothing can be written there, not even by root.
        QVERIFY(QFile::remove(app.FilePath("Data/Config.ini"))
                || !QFile::exists(app.FilePath("Data/Config.ini")));
        // A directory at the file's path makes every write of Config.ini fail, so the advance has
        // to report false.
        QVERIFY(QDir().mkpath(app.FilePath("Data/Config.ini")));
        QVERIFY(!AdvanceReceiptNumber());
    }

private:
    // Each number becomes a bare receipt with fixed dates, all in one transaction. The lambda
    // stops with false at the first failed insert, and that outcome is what RunInTransaction
    // returns.
    static bool StoreNumbers(const QStringList &numbers)
    {
        return RunInTransaction([&] {
            for (const QString &number : numbers) {
                if (!ExecSql("insert into tb_ReceiptMain(ReceiptNO,ReceiptDate,CheckIn,CheckOut) values(?,"
                             "'2026-12-13 08:00:00','2026-12-13 08:00:00','2026-12-14 08:00:00')",
                             {number}))
                    return false;
            }
            return true;
        });
    }
};

// The class is declared in this .cpp with Q_OBJECT, so the moc output is included here.
QTEST_GUILESS_MAIN(TestReceiptNumber)
#include "tst_receiptnumber.moc"
