// Amounts on the server are exact: a new database keeps them as numeric, an old one (amounts
// as double precision) is upgraded on the program's first connection with every amount the
// desk saw before, and a database that cannot be upgraded is left exactly as it was.
#include "dataaccess/ADOHelper.h"
#include "dataaccess/ServerDatabase.h"
#include "dataaccess/DatabaseBackups.h"
#include "maintenance/Backups.h"
#include "masterdata/RoomHelper.h"
#include "receipts/ReceiptListModel.h"
#include "receipts/ReceiptStore.h"
#include "support/TestServer.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Runs sql on the database as the test server's superuser, the owner of what it makes.
QStringList AsOwner(const ServerSettings &server, const QString &sql)
{
    // The connection name is fixed, so each call opens, uses and removes its own connection. The
    // inner block destroys the QSqlDatabase and QSqlQuery before removeDatabase, because Qt warns
    // when a connection is removed while a handle to it is still alive.
    const QString name = QStringLiteral("owner");
    QStringList rows;
    {
        QSqlDatabase db = OpenServerConnection(server, name);
        QSqlQuery query(db);
        // A failed statement becomes a row starting with "<failed>" and the error text. A caller
        // comparing the result then sees the error, and a script that succeeds without returning
        // rows yields an empty list, which MakeVersion1Database treats as success.
        if (!query.exec(sql))
            rows.append(QStringLiteral("<failed> ") + query.lastError().text());
        while (query.next())
            rows.append(query.value(0).toString());
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// What a database looks like to the program: every column with its type and default,
// every index.
QStringList Shape(const ServerSettings &server)
{
    // Gives one text line per column ("table.column type(precision,scale) default ... nullable")
    // and one per index definition, sorted by the text. Two databases compare equal only if their
    // columns, types, defaults, nullability and indexes all match, whatever order the catalog
    // lists them in.
    return AsOwner(server,
                   QStringLiteral("select table_name || '.' || column_name || ' ' || data_type || "
                                  "coalesce('(' || numeric_precision || ',' || numeric_scale || ')', '') "
                                  "|| ' default ' || coalesce(column_default, '-') || ' ' || is_nullable "
                                  "from information_schema.columns where table_schema = 'public' "
                                  "union all select indexdef from pg_indexes where schemaname = 'public' "
                                  "order by 1"));
}

QStringList AmountTypes(const ServerSettings &server)
{
    // distinct over the amount columns of every public table: if all of them share one type the
    // result is a single line, such as "double precision" or "numeric(19,4)"; a mix of types gives
    // more than one line.
    return AsOwner(server,
                   QStringLiteral("select distinct data_type || coalesce('(' || numeric_precision || ',' "
                                  "|| numeric_scale || ')', '') from information_schema.columns "
                                  "where table_schema = 'public' and column_name in "
                                  "('price', 'deposit', 'days', 'charge', 'total')"));
}

QStringList Version(const ServerSettings &server)
{
    // The tests expect exactly one row here: "1" before the upgrade and "3" after it.
    return AsOwner(server, QStringLiteral("select Version from tb_SchemaVersion"));
}

// A database as the program made it before amounts were numeric, with the rooms and
// receipts an older desk stored in it (amounts as it wrote them, doubles).
bool MakeVersion1Database(const ServerSettings &server, const QString &receiptRows)
{
    // The schema script and the inserted rows are sent as one begin/commit batch through AsOwner.
    // A missing script file returns false, and so does a failed statement, because it leaves a
    // "<failed>" row.
    QFile script(SourcePath(QStringLiteral("tests/dataaccess/server-schema-1.sql")));
    if (!script.open(QIODevice::ReadOnly))
        return false;
    // The deposit of room B12 is the double sum 0.1 + 0.2, which is not exactly 0.3; after the
    // upgrade the room must still read "0.3".
    const QString rows
        = QStringLiteral("insert into tb_Room (RoomNo, Price, Deposit) values ('A101', 88.5, 200), "
                         "('B12', 33.3333, 0.1::float8 + 0.2::float8);"
                         "insert into tb_ReceiptMain (ReceiptNO, ReceiptDate, RoomNo, Total, Deposit, "
                         "Charge, Price, Days, CheckIn, CheckOut) values ")
          + receiptRows + QLatin1Char(';');
    return AsOwner(server, QStringLiteral("begin;") + QString::fromUtf8(script.readAll()) + rows
                               + QStringLiteral("commit;"))
        .isEmpty();
}

// amounts must hold five SQL values in the column order Total, Deposit, Charge, Price, Days.
// Receipt date, room A101 and check-in and check-out times are the same for every row.
QString ReceiptRow(const QString &number, const QString &amounts)
{
    return QStringLiteral("('%1', '2026-12-13 09:30:00', 'A101', %2, '2026-12-13 14:00:00', "
                          "'2026-12-14 12:00:00')")
        .arg(number, amounts);
}

// Receipts an older desk stored: amounts as doubles, among them a sum of doubles, a half
// fen and amounts of 10^11 yuan, which a double still tells to the 1/10000 yuan but a
// plain cast to numeric (15 digits) does not.
QString OldReceipts()
{
    // NO1's total is the double nearest 0.1 + 0.2 and must come back as 0.3000. NO2's price
    // 123456789012.3456 has 16 significant digits and must keep all four decimals. NO3's total
    // 50.005 is the half fen.
    return QStringList{ReceiptRow("NO1", "0.1::float8 + 0.2::float8, 0.1, 0.2, 0.2, 1"),
                       ReceiptRow("NO2", "99999999999.99, 0, 99999999999.99, 123456789012.3456, 0.5"),
                       ReceiptRow("NO3", "50.005, 0.125, 49.88, 33.2525, 1.5")}
        .join(QStringLiteral(", "));
}

// Collects the shown text of one column, row by row, so a whole column can be compared at once.
QStringList Column(const ReceiptListModel &model, int column)
{
    QStringList cells;
    for (int row = 0; row < model.rowCount(); ++row)
        cells.append(model.Cell(row, column));
    return cells;
}

// The program's own connection to a server, as the login opens it.
class ProgramOnServer
{
public:
    // Closes whatever connection the program holds before choosing this server, so each instance
    // starts from no connection. The destructor closes again and clears the server choice with
    // std::nullopt, so nothing after it goes on using this server.
    explicit ProgramOnServer(const ServerSettings &server)
    {
        CloseDatabaseConnection();
        UseServerDatabase(server);
    }
    ~ProgramOnServer()
    {
        CloseDatabaseConnection();
        UseServerDatabase(std::nullopt);
    }
};

} // namespace

class TestServerSchemaUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Every test needs a PostgreSQL test account. Without one the test is skipped, not failed.
        if (!TestServerAccount())
            QSKIP("no test server (PIAOFANG_TEST_PG* not set; scripts/test starts one)");
    }

    void anOldDatabaseIsUpgradedOnTheFirstConnectionWithEveryAmountKept_data()
    {
        // false upgrades the version-1 database itself. true first backs it up and restores the
        // backup into a third database, then upgrades that copy.
        QTest::addColumn<bool>("restored");
        QTest::newRow("in place") << false;
        // A backup taken before the upgrade stays good: put back, it is upgraded as the
        // database it came from was.
        QTest::newRow("put back from a backup taken before") << true;
    }

    void anOldDatabaseIsUpgradedOnTheFirstConnectionWithEveryAmountKept()
    {
        QFETCH(bool, restored);
        // old gets the version-1 schema. fresh is made by the program and gives the shape an
        // upgrade must reach. restoredInto receives the backup in the restored case. The app
        // folder holds backup files, and any message shown during the test is recorded and must
        // stay empty.
        TestAppDir app;
        RecordedMessages messages;
        TestServerDatabase old;
        TestServerDatabase fresh;
        TestServerDatabase restoredInto;
        QVERIFY2(old.IsValid() && fresh.IsValid() && restoredInto.IsValid(), qPrintable(old.Error()));
        QVERIFY(MakeVersion1Database(old.Settings(), OldReceipts()));
        QCOMPARE(AmountTypes(old.Settings()), QStringList{"double precision"});
        // One connection of the program gives fresh and restoredInto the current schema. In the
        // restored case the backup is therefore put over a current database, and the version check
        // of "1" after the restore shows that the restore replaced it.
        for (const TestServerDatabase *made : {&fresh, &restoredInto}) {
            ProgramOnServer program(made->Settings());
            QVERIFY2(TestConnection(3), qPrintable(ServerConnectionError()));
        }
        ServerSettings server = old.Settings();
        if (restored) {
            // The backup and safety-copy names come from fixed times, so the files have known
            // names. The restore gets the same folder for its safety copy.
            const QString folder = app.FilePath("Backup");
            const MaintenanceOutcome backup
                = MakePostgresBackups(old.Settings())
                      ->Backup(folder, BackupFileName(QDateTime(QDate(2026, 12, 1), QTime(8, 0))), {});
            QVERIFY2(backup.Ok, qPrintable(backup.Reason));
            const MaintenanceOutcome put
                = MakePostgresBackups(restoredInto.Settings())
                      ->Restore(backup.File,
                                {folder, SafetyCopyFileName(QDateTime(QDate(2026, 12, 1), QTime(9, 0))), {}});
            QVERIFY2(put.Ok, qPrintable(put.Reason));
            QCOMPARE(Version(restoredInto.Settings()), QStringList{"1"});
            server = restoredInto.Settings();
        }

        // This first connection performs the upgrade. Afterwards the version is 3 and the shape
        // must equal that of the database the program created itself, so an upgraded and a new
        // database cannot differ.
        ProgramOnServer program(server);
        QVERIFY2(TestConnection(3), qPrintable(ServerConnectionError()));
        QCOMPARE(Version(server), QStringList{"3"});
        QCOMPARE(Shape(server), Shape(fresh.Settings()));

        // To the 1/10000 yuan the desk read from the doubles, not a digit more or less.
        QCOMPARE(AsOwner(server, "select Total || ' ' || Deposit || ' ' || Charge || ' ' || Price || ' ' "
                                 "|| Days from tb_ReceiptMain order by ReceiptNO"),
                 QStringList({"0.3000 0.1000 0.2000 0.2000 1.0000",
                              "99999999999.9900 0.0000 99999999999.9900 123456789012.3456 0.5000",
                              "50.0050 0.1250 49.8800 33.2525 1.5000"}));
        // The list shows amounts rounded to two decimals, ordered NO3, NO2, NO1. For example,
        // total 50.0050 shows "50.01", price 123456789012.3456 shows "123456789012.35", and days
        // 1.5000 and 1.0000 show "1.5" and "1".
        ReceiptListModel model;
        QVERIFY(LoadReceiptList(ReceiptListFilter::All, QDate(2026, 12, 13), &model));
        QCOMPARE(Column(model, ReceiptListColumnTotal), QStringList({"50.01", "99999999999.99", "0.30"}));
        QCOMPARE(Column(model, ReceiptListColumnPrice), QStringList({"33.25", "123456789012.35", "0.20"}));
        QCOMPARE(Column(model, ReceiptListColumnDays), QStringList({"1.5", "0.5", "1"}));
        // The summary adds totals exactly in 1/10000 yuan: 0.3 + 99999999999.99 + 50.005 =
        // 100000000050.295 yuan, times 10000 gives 1000000000502950 units, with no rounding of the
        // half fen.
        QCOMPARE(model.Summary().Total.Units(), Q_INT64_C(1000000000502950));
        // The receipts stored before the search are found by it.
        ReceiptListModel found;
        QVERIFY(LoadReceiptSearch("no2", &found));
        QCOMPARE(Column(found, ReceiptListColumnReceiptNO), QStringList{"NO2"});
        // Rooms come back with B12 first: price 33.3333 and the 0.1 + 0.2 deposit shown as "0.3".
        // A101 follows. Room amounts drop trailing zeros.
        const std::optional<QList<TRoom>> rooms = LoadRoomRecords();
        QVERIFY(rooms && rooms->size() == 2);
        QCOMPARE(rooms->at(0).Price + " " + rooms->at(0).Deposit, QString("33.3333 0.3"));
        QCOMPARE(rooms->at(1).Price + " " + rooms->at(1).Deposit, QString("88.5 200"));
        QVERIFY2(messages->Messages.isEmpty(), qPrintable(messages->Texts().join('\n')));

        // A second desk finds it done and changes nothing.
        CloseDatabaseConnection();
        QVERIFY2(TestConnection(3), qPrintable(ServerConnectionError()));
        QCOMPARE(Version(server), QStringList{"3"});
    }

    // In the overflow row, 1e16 has 17 digits before the point, more than the 15 that
    // numeric(19,4) leaves, so converting NO4's total fails partway through the upgrade.
    void anUpgradeThatCannotFinishLeavesTheDatabaseAsItWas_data()
    {
        // asDeskAccount makes the program connect through a role that may only read and write
        // rows. receipts are the version-1 receipt rows. Each text of message must appear in the
        // connection error.
        QTest::addColumn<bool>("asDeskAccount");
        QTest::addColumn<QString>("receipts");
        QTest::addColumn<QStringList>("message");
        // Tables made by the owner, used by desks through an account with the rights to
        // read and write rows, as an administrator sets a shared database up.
        QTest::newRow("account may not change the tables")
            << true << OldReceipts()
            << QStringList{"是本程序的旧版建立的，要升级后才能使用。",
                           "没有修改数据表的权限，数据库没有改动。",
                           "请让数据表的所有者用本程序连接一次，或换一个有权限的账号。"};
        // tb_Room is changed first; the receipts' failure must take it back too.
        QTest::newRow("an amount beyond numeric(19,4)")
            << false << OldReceipts() + ", " + ReceiptRow("NO4", "1e16, 0, 0, 0, 0")
            << QStringList{"升级服务器上的数据库失败，数据库没有改动："};
    }

    void anUpgradeThatCannotFinishLeavesTheDatabaseAsItWas()
    {
        QFETCH(bool, asDeskAccount);
        QFETCH(QString, receipts);
        QFETCH(QStringList, message);
        TestAppDir app;
        RecordedMessages messages;
        TestServerDatabase database;
        QVERIFY2(database.IsValid(), qPrintable(database.Error()));
        QVERIFY(MakeVersion1Database(database.Settings(), receipts));
        // Shape, version and the stored amounts are taken before the attempt and compared after
        // it. The amounts are read as the text of the double columns, so any rewrite of them would
        // show.
        const QStringList before = Shape(database.Settings());
        const QString amounts
            = QStringLiteral("select string_agg(Total::text || '/' || Price::text || '/' || "
                             "Days::text, ' ' order by ReceiptNO) from tb_ReceiptMain");
        const QStringList storedBefore = AsOwner(database.Settings(), amounts);

        ServerSettings desk = database.Settings();
        // The role name is built from the last eight characters of the test database's name. The
        // scope guard drops the role and what it owns on every exit, including an early return
        // from a failed check. When no role was made, the drop gives a "<failed>" row that nothing
        // reads.
        const QString role = QStringLiteral("desk_") + desk.Database.right(8);
        const auto dropRole = qScopeGuard([&] {
            AsOwner(database.Settings(), QStringLiteral("drop owned by %1; drop role %1").arg(role));
        });
        if (asDeskAccount) {
            // The role gets rights on rows and sequences but owns no table, so the server refuses
            // to change column types for it. An empty result means every grant succeeded.
            QCOMPARE(AsOwner(database.Settings(),
                             QStringLiteral("create role %1 login password 'pw';"
                                            "grant select, insert, update, delete on all tables in schema "
                                            "public to %1;"
                                            "grant usage on all sequences in schema public to %1")
                                 .arg(role)),
                     QStringList());
            desk.User = role;
            desk.Password = QStringLiteral("pw");
        }
        {
            // The connection must fail, and its error must hold each expected line. For the desk
            // account the error must also name the database and the role.
            ProgramOnServer program(desk);
            QVERIFY(!TestConnection(3));
            const QString reason = ServerConnectionError();
            for (const QString &line : message)
                QVERIFY2(reason.contains(line), qPrintable(reason));
            if (asDeskAccount)
                QVERIFY2(reason.contains(desk.Database) && reason.contains(role), qPrintable(reason));
        }
        // Version 1, the same shape and the same stored amounts: nothing of the failed attempt
        // remains.
        QCOMPARE(Version(database.Settings()), QStringList{"1"});
        QCOMPARE(Shape(database.Settings()), before);
        QCOMPARE(AsOwner(database.Settings(), amounts), storedBefore);
    }

    void aNewDatabaseKeepsAmountsExactlyAndSumsThemExactly()
    {
        TestAppDir app;
        RecordedMessages messages;
        TestServerDatabase database;
        QVERIFY2(database.IsValid(), qPrintable(database.Error()));
        ProgramOnServer program(database.Settings());
        QVERIFY2(TestConnection(3), qPrintable(ServerConnectionError()));
        QCOMPARE(Version(database.Settings()), QStringList{"3"});
        // A database the program creates itself is at version 3, with numeric(19,4) for every
        // amount column.
        QCOMPARE(AmountTypes(database.Settings()), QStringList{"numeric(19,4)"});

        // Stored as the desk stores them, from what the operator typed.
        const QList<QStringList> typed{{"NO1", "0.1", "1", "0.10"},
                                       {"NO2", "0.2", "1", "0.20"},
                                       {"NO3", "33.3333", "1.5", "99999999999.99"}};
        // Each receipt is gathered from the typed strings, which gives a receipt or an error text,
        // and then stored. Charge is derived from price and days: for NO3, 33.3333 × 1.5 =
        // 49.99995, which is stored as 50.0000, while each typed total is kept as typed.
        for (const QStringList &receipt : typed) {
            ReceiptEditorValues values;
            values.ReceiptNO = receipt[0];
            values.RoomNo = "A101";
            values.Price = receipt[1];
            values.Days = receipt[2];
            values.Deposit = "0";
            values.Total = receipt[3];
            values.CheckInDate = "2026-12-13";
            values.CheckInTime = "14:00:00";
            values.CheckOutDate = "2026-12-14";
            values.CheckOutTime = "12:00:00";
            const GatheredReceipt gathered
                = GatherReceipt(values, QDateTime(QDate(2026, 12, 13), QTime(9, 30)));
            QVERIFY2(gathered.Receipt, qPrintable(gathered.Error));
            const StoreResult stored = AddReceipt(*gathered.Receipt, {});
            QVERIFY2(stored.Stored, qPrintable(stored.Message));
        }
        QCOMPARE(AsOwner(database.Settings(), "select Price || ' ' || Days || ' ' || Charge || ' ' || Total "
                                              "from tb_ReceiptMain order by ReceiptNO"),
                 QStringList({"0.1000 1.0000 0.1000 0.1000", "0.2000 1.0000 0.2000 0.2000",
                              "33.3333 1.5000 50.0000 99999999999.9900"}));
        // Double precision gave 0.30000000000000004 and 100000000000.29001.
        QCOMPARE(AsOwner(database.Settings(),
                         "select sum(Total)::text from tb_ReceiptMain where ReceiptNO <> 'NO3' "
                         "union all select sum(Total)::text from tb_ReceiptMain"),
                 QStringList({"0.3000", "100000000000.2900"}));
        // The list's summary sums exactly as well: totals 0.10 + 0.20 + 99999999999.99 =
        // 100000000000.29, and charges 0.1 + 0.2 + 50.0000 = 50.30.
        ReceiptListModel model;
        QVERIFY(LoadReceiptList(ReceiptListFilter::All, QDate(2026, 12, 13), &model));
        QCOMPARE(model.Summary().Total.ToText(), QString("100000000000.29"));
        QCOMPARE(model.Summary().Charge.ToText(), QString("50.30"));
    }
};

QTEST_GUILESS_MAIN(TestServerSchemaUpgrade)
#include "tst_serverschemaupgrade.moc"
