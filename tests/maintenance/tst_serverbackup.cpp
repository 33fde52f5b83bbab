// Backups of a server database (pg_dump/pg_restore) and the move of a desk's file to a
// server, against the throw-away server of the test run.
#include "MaintenanceFixture.h"
#include "dataaccess/DatabaseBackups.h"
#include "dataaccess/ServerDatabase.h"
#include "maintenance/BackupFolder.h"
#include "maintenance/Backups.h"
#include "maintenance/ExitBackup.h"
#include "maintenance/ServerMigration.h"
#include "support/TestServer.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using namespace MaintenanceFixture;

namespace {

// A connection of the test's own, removed when the object goes.
class Session
{
public:
    // Each session gets its own UUID-based connection name, so several sessions can be open at
    // once against the same server, as the other-desk test needs.
    explicit Session(const ServerSettings &server)
        : FName(QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::Id128))
    {
        FDb = OpenServerConnection(server, FName, &FError);
    }
    // The handle is dropped before removeDatabase because Qt's connection registry expects no live
    // QSqlDatabase copy of a connection when it is removed.
    ~Session()
    {
        FDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(FName);
    }
    bool IsOpen() const { return FDb.isOpen(); }
    QString Error() const { return FError; }
    QSqlDatabase &Db() { return FDb; }

    // On failure the driver's message is kept in FError, so callers can pass Error() to QVERIFY2.
    bool Exec(const QString &sql)
    {
        QSqlQuery query(FDb);
        if (!query.exec(sql)) {
            FError = query.lastError().text();
            return false;
        }
        return true;
    }
    // The first column of every row, joined by ','.
    QString Values(const QString &sql)
    {
        // A failed query comes back as an "error: " string instead of a value, so a QCOMPARE on it
        // prints the server's message.
        QSqlQuery query(FDb);
        if (!query.exec(sql))
            return QStringLiteral("error: ") + query.lastError().text();
        QStringList values;
        while (query.next())
            values.append(query.value(0).toString());
        return values.join(QLatin1Char(','));
    }

private:
    QString FName;
    QSqlDatabase FDb;
    QString FError;
};

// The session is closed again on return; only the schema it may have created stays on the server.
bool HasSchema(const ServerSettings &server)
{
    Session session(server);
    return session.IsOpen() && EnsureServerSchema(session.Db());
}

QDateTime At(int hour)
{
    return QDateTime(QDate(2024, 5, 1), QTime(hour, 0, 0));
}

// A dump in the custom format of pg_dump starts with the five bytes PGDMP; a local database file
// or a plain-text dump does not.
bool IsDump(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "PGDMP";
}

// With check false, Backup's own checking is off; the verify test relies on this to get a file for
// each state it then expects Verify to refuse.
MaintenanceOutcome DumpAt(const ServerSettings &server, const QString &folder, int hour, bool check = true)
{
    BackupOptions options;
    options.Check = check;
    return MakePostgresBackups(server)->Backup(folder, BackupFileName(At(hour)), options);
}

MaintenanceOutcome RestoreAt(const ServerSettings &server, const QString &file, const QString &folder,
                             int hour)
{
    // The safety copy is named after the given hour, so a test can look for that exact file
    // afterwards.
    return MakePostgresBackups(server)->Restore(file, {folder, SafetyCopyFileName(At(hour)), {}});
}

} // namespace

class TestServerBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Clears the server choice that a test may set with UseServerDatabase, so later tests fall
    // back to the local database.
    void cleanup() { UseServerDatabase(std::nullopt); }

    void backupVerifyAndRestoreRoundTrip()
    {
        QSKIP_WITHOUT_TEST_SERVER();
        TestServerDatabase database;
        QVERIFY2(database.IsValid(), qPrintable(database.Error()));
        const ServerSettings server = database.Settings();
        QVERIFY(HasSchema(server));
        {
            Session session(server);
            QVERIFY2(session.Exec("insert into tb_Remark(Name) values ('before')"),
                     qPrintable(session.Error()));
        }
        QTemporaryDir folder;
        // A non-ASCII folder name, and one that does not exist yet, so the backup has to create
        // it.
        const QString backups = folder.path() + "/备份";

        // The backup of the window and of the exit, with the program on the server; a dump
        // holds the guests' data, so only its owner may read it.
        const ScopedUmask umask(022);
        // With umask 022, a file created without an explicit mode would come out 0644; the 0600
        // checks below show the backup sets its own mode.
        UseServerDatabase(server);
        SetBackupFolder(backups);
        const MaintenanceOutcome backup = BackupIntoBackupFolder(At(9));
        QVERIFY2(backup.Ok, qPrintable(backup.Reason));
        QCOMPARE(backup.File, backups + "/" + BackupFileName(At(9)));
        QVERIFY(IsDump(backup.File));
        QCOMPARE(FileBits(backup.File), 0600);
        // Hidden entries are listed too, so any leftover temporary or partial file would fail this
        // check, not only a second visible one.
        QCOMPARE(QDir(backups).entryList(QDir::Files | QDir::Hidden), QStringList{BackupFileName(At(9))});
        const MaintenanceOutcome verified = VerifyBackupFile(backup.File);
        QVERIFY2(verified.Ok, qPrintable(verified.Reason));
        // Each kind of database takes back only its own kind of backup, and says so.
        TestAppDir app;
        // A server dump handed to the local backups is refused, with a reason that names the
        // server kind.
        const MaintenanceOutcome local
            = MakeSqliteBackups(app.DatabasePath())
                  ->Restore(backup.File, {backups, SafetyCopyFileName(At(10)), {}});
        QVERIFY(!local.Ok);
        QVERIFY2(local.Reason.contains("服务器"), qPrintable(local.Reason));
        // With the server selected, the local database file is refused as a server backup, and the
        // reason says it is a local backup.
        const MaintenanceOutcome fileCopy = VerifyBackupFile(app.DatabasePath());
        QVERIFY(!fileCopy.Ok);
        QVERIFY2(fileCopy.Reason.contains("本地数据库的备份"), qPrintable(fileCopy.Reason));

        {
            Session session(server);
            QVERIFY(session.Exec("insert into tb_Remark(Name) values ('after')"));
        }
        // Restoring first saves the current server data (the row 'after') as a safety copy at hour
        // 11, then puts back the dump that holds only 'before'.
        const MaintenanceOutcome restored = RestoreDatabase(backup.File, backups, At(11));
        QVERIFY2(restored.Ok, qPrintable(restored.Reason));
        QCOMPARE(restored.File, backups + "/" + SafetyCopyFileName(At(11)));
        QVERIFY(VerifyBackupFile(restored.File).Ok);
        QCOMPARE(FileBits(restored.File), 0600);
        Session session(server);
        // Only 'before' remains, so the restore replaced the rows instead of adding to them.
        QCOMPARE(session.Values("select Name from tb_Remark order by ID"), QString("before"));
        // The counters came back with the rows: a new row gets a new ID.
        QVERIFY2(session.Exec("insert into tb_Remark(Name) values ('new')"), qPrintable(session.Error()));
        // Two distinct IDs for 'before' and 'new': the restored sequence did not hand out the ID
        // that 'before' already holds.
        QCOMPARE(session.Values("select count(distinct ID) from tb_Remark"), QString("2"));
    }

    void aFailedDumpLeavesNoFileAndNoPassword()
    {
        QSKIP_WITHOUT_TEST_SERVER();
        TestServerDatabase database;
        QVERIFY2(database.IsValid(), qPrintable(database.Error()));
        ServerSettings wrong = database.Settings();
        // The colon and backslash are characters that need escaping in a libpq password file; the
        // password also starts with a marker word so it can be searched for in the reason.
        wrong.Password = "Secret:With\\Marks-" + wrong.Password;
        QTemporaryDir folder;
        const MaintenanceOutcome outcome = DumpAt(wrong, folder.path(), 9);
        QVERIFY(!outcome.Ok);
        QVERIFY2(outcome.Reason.contains("无法导出服务器上的数据库"), qPrintable(outcome.Reason));
        // The reason must not echo the password, even though it was wrong.
        QVERIFY2(!outcome.Reason.contains("Secret"), qPrintable(outcome.Reason));
        // A failed dump leaves nothing in the folder: no partial dump and no password file.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void restoreRefusedWhileAnotherDeskIsConnected()
    {
        QSKIP_WITHOUT_TEST_SERVER();
        TestServerDatabase database;
        QVERIFY2(database.IsValid(), qPrintable(database.Error()));
        const ServerSettings server = database.Settings();
        QVERIFY(HasSchema(server));
        QTemporaryDir folder;
        const MaintenanceOutcome backup = DumpAt(server, folder.path(), 9);
        QVERIFY2(backup.Ok, qPrintable(backup.Reason));

        // The desk session stays open until the end of the test and so counts as another
        // connection during the restore.
        Session desk(server);
        QVERIFY(desk.Exec("insert into tb_Remark(Name) values ('typed at the other desk')"));
        const MaintenanceOutcome outcome = RestoreAt(server, backup.File, folder.path(), 10);
        QVERIFY(!outcome.Ok && outcome.InUse);
        // The reason names the other connection by the application name the program gives its
        // connections plus this machine's host name.
        QVERIFY2(outcome.Reason.contains("其他连接")
                     && outcome.Reason.contains("piaofang " + QSysInfo::machineHostName()),
                 qPrintable(outcome.Reason));
        // The refused restore did not touch the data: the desk's row is still there.
        QCOMPARE(desk.Values("select Name from tb_Remark"), QString("typed at the other desk"));
        // No safety copy was written, so the check for other connections comes before the copy.
        QVERIFY(!QFileInfo::exists(folder.path() + "/" + SafetyCopyFileName(At(10))));
    }

    void verifyRefusesWhatCannotBeRestored_data()
    {
        // damage is either a keyword (cut, scramble, foreign, sqlite) or, when it contains a
        // space, SQL run before the dump; says is a substring the reason must contain.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("says");
        QTest::newRow("cut short") << "cut"
                                   << "已损坏";
        QTest::newRow("scrambled after the signature") << "scramble"
                                                       << "已损坏";
        QTest::newRow("dump of another database") << "foreign"
                                                  << "缺少数据表 tb_User";
        QTest::newRow("local database file") << "sqlite"
                                             << "本地数据库的备份";
        // Ours in every table, plus what would act on the receipts once restored.
        QTest::newRow("trigger")
            << "create function wipe() returns trigger language plpgsql as "
               "$$begin delete from tb_ReceiptMain where ID <> new.ID; return new; end$$; "
               "create trigger wipe after insert on tb_ReceiptMain for each row "
               "execute function wipe()"
            << "TRIGGER public tb_receiptmain wipe";
        // Objects the schema does not define are reported by kind, schema, table where there is
        // one, and lower-cased name.
        QTest::newRow("view") << "create view everyone as select * from tb_User"
                              << "VIEW public everyone";
        QTest::newRow("rule") << "create rule keep as on delete to tb_Remark do instead nothing"
                              << "RULE public tb_remark keep";
        QTest::newRow("index") << "create unique index ix_room on tb_ReceiptMain (RoomNo)"
                               << "INDEX public ix_room";
    }

    void verifyRefusesWhatCannotBeRestored()
    {
        QFETCH(QString, damage);
        QFETCH(QString, says);
        QSKIP_WITHOUT_TEST_SERVER();
        TestServerDatabase database;
        QVERIFY2(database.IsValid(), qPrintable(database.Error()));
        const ServerSettings server = database.Settings();
        QTemporaryDir folder;
        QString file = folder.path() + "/" + BackupFileName(At(9));
        // For the local case, a copy of the app's database file is given the name of a server
        // backup.
        if (damage == "sqlite") {
            TestAppDir app;
            QVERIFY(QFile::copy(app.DatabasePath(), file));
        } else {
            Session session(server);
            // The foreign dump gets no schema of the program, only an unrelated table, so it lacks
            // tb_User.
            if (damage != "foreign") {
                QVERIFY(EnsureServerSchema(session.Db()));
                // Enough rows that the data, not the table of contents, fills most of the file.
                QVERIFY(session.Exec(
                    "insert into tb_Remark(Name) select md5(i::text) from generate_series(1, 20000) i"));
            }
            if (damage == "foreign")
                QVERIFY(session.Exec("create table other(x int)"));
            else if (damage.contains(' '))
                QVERIFY2(session.Exec(damage), qPrintable(session.Error()));
            // The dump is written to the same name computed in file above, since both use At(9).
            const MaintenanceOutcome backup = DumpAt(server, folder.path(), 9, false);
            QVERIFY2(backup.Ok, qPrintable(backup.Reason));
        }
        QFile f(file);
        // Cutting to two thirds drops a stretch of row data from the end (for example 300 KB down
        // to 200 KB) while the PGDMP header stays intact.
        if (damage == "cut")
            QVERIFY(f.resize(f.size() * 2 / 3));
        // 4096 bytes of a fixed value are written over the middle of the file, so the signature
        // still reads right but the data past it cannot be read back.
        if (damage == "scramble") {
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(f.size() / 2));
            QVERIFY(f.write(QByteArray(4096, '\x5a')) == 4096);
            f.close();
        }
        // Verify is called directly on the server backups so the reason shows which check refused
        // the file.
        const MaintenanceOutcome outcome = MakePostgresBackups(server)->Verify(file, {});
        QVERIFY(!outcome.Ok);
        QVERIFY2(outcome.Reason.contains(says), qPrintable(outcome.Reason));
        // The program-level verify and the restore are tried only for dumps; the local-file case
        // was already checked through Verify above.
        if (damage != "sqlite") {
            QVERIFY(!VerifyBackupFile(file).Ok);
            // Nor is it put back.
            const MaintenanceOutcome restore = RestoreAt(server, file, folder.path(), 10);
            QVERIFY(!restore.Ok);
        }
    }

    void migrationMovesEverythingOnce()
    {
        QSKIP_WITHOUT_TEST_SERVER();
        TestServerDatabase database;
        QVERIFY2(database.IsValid(), qPrintable(database.Error()));
        const ServerSettings server = database.Settings();
        TestAppDir app;
        const QString file = app.DatabasePath();
        // IDs with gaps, a deleted newest receipt, texts that need quoting, amounts with fen.
        QVERIFY(Exec(file, R"sql(
            update tb_User set PWD = 'hash-of-admin' where UserName = 'admin';
            insert into tb_User(ID, UserName, RealName, PWD, Power, Status) values (7, 'zhang', '张''三', 'h', '操作员', '有效');
            insert into tb_Room(ID, RoomNo, Price, Deposit) values (3, 'A101', 168.5, 100), (8, 'B-2', 88.88, 50);
            insert into tb_Remark(ID, Name) values (4, '早餐; drop table tb_User; --');
            update tb_PrintSetting set ReceiptTitle = '竹砾客栈', Logo = 'logo.png' where id = 1;
            insert into tb_ReceiptMain(ID, ReceiptNO, ReceiptDate, RoomNo, Deposit, Price, Days, Charge,
                CheckIn, CheckOut, Payee, Total, Remark) values
              (5, 'NO0005', '2024-05-01 10:00:00', 'A101', 100, 168.5, 2, 337, '2024-05-01 12:00:00', '2024-05-03 12:00:00', '张三', 437, ''),
              (9, 'NO0009', '2024-05-02 11:00:00', 'B-2', 50, 88.88, 1, 88.88, '2024-05-02 12:00:00', '2024-05-03 12:00:00', '张三', 138.88, '加床'),
              (12, 'NO0012', '2024-05-03 09:30:00', 'A101', 0.01, 0.1, 3, 0.3, '2024-05-03 12:00:00', '2024-05-06 12:00:00', '李四', 0.31, ''),
              (20, 'NO0020', '2024-05-04 09:30:00', 'A101', 1, 1, 1, 1, '2024-05-04 12:00:00', '2024-05-05 12:00:00', '李四', 2, '');
            delete from tb_ReceiptMain where ID = 20;
            insert into tb_ReceiptDetail(ID, [index], ReceiptNO, Name, Phone, IDCard, VIP) values
              (30, 1, 'NO0005', '王五', '13800000000', '110101199001011234', '是'),
              (31, 2, 'NO0005', 'O''Brien', '', '', ''),
              (40, 1, 'NO0009', '赵六', '', '', '');
        )sql"));

        // The receipt start number is given with spaces around it; the counter check further down
        // expects it trimmed to 000123.
        const MigrationOutcome moved = MigrateToServer(file, " 000123 ", server);
        QVERIFY2(moved.Ok, qPrintable(moved.Reason + "\n" + moved.Report.join("\n")));
        // Six report lines contain the match wording; since the mismatch wording contains it as a
        // substring, the next check makes sure none of the six are mismatches.
        QCOMPARE(moved.Report.filter("一致").size(), 6);
        QVERIFY(moved.Report.filter("不一致").isEmpty());
        // The receipt totals are summed on both sides: 437 + 138.88 + 0.31 = 576.19, without
        // receipt 20, which was deleted before the move.
        QVERIFY2(moved.Report.join("\n").contains("Total 576.19 / 576.19"),
                 qPrintable(moved.Report.join("\n")));

        Session session(server);
        QCOMPARE(session.Values("select ID || ':' || UserName || ':' || PWD from tb_User order by ID"),
                 QString("1:admin:hash-of-admin,7:zhang:h"));
        // Amounts come back with four decimals, so 168.5 reads as 168.5000 and the fen in 88.88
        // survive.
        QCOMPARE(session.Values(
                     "select ID || ':' || RoomNo || ':' || Price || ':' || Deposit from tb_Room order by ID"),
                 QString("3:A101:168.5000:100.0000,8:B-2:88.8800:50.0000"));
        // The text containing SQL and the doubled quotes in 'O''Brien' arrive unchanged, so values
        // are passed as data, not spliced into statements.
        QCOMPARE(session.Values("select Name from tb_Remark"), QString("早餐; drop table tb_User; --"));
        QCOMPARE(session.Values("select id || ReceiptTitle || Logo from tb_PrintSetting"),
                 QString("1竹砾客栈logo.png"));
        QCOMPARE(session.Values("select ID || ':' || ReceiptNO || ':' || Total || ':' || CheckOut from "
                                "tb_ReceiptMain order by ID"),
                 QString("5:NO0005:437.0000:2024-05-03 12:00:00,9:NO0009:138.8800:2024-05-03 12:00:00,"
                         "12:NO0012:0.3100:2024-05-06 12:00:00"));
        // The column written [index] on the local side is a quoted "index" on the server.
        QCOMPARE(session.Values("select ID || ':' || \"index\" || ':' || Name || ':' || IDCard from "
                                "tb_ReceiptDetail order by ID"),
                 QString("30:1:王五:110101199001011234,31:2:O'Brien:,40:1:赵六:"));
        QCOMPARE(session.Values("select Value from tb_Counter where Name = 'ReceiptNOBeginNum'"),
                 QString("000123"));
        // New rows get new IDs, after the deleted receipt's too.
        QCOMPARE(
            session.Values(
                "insert into tb_ReceiptMain(ReceiptNO, ReceiptDate, CheckIn, CheckOut) values "
                "('NEW', '2024-06-01 10:00:00', '2024-06-01 10:00:00', '2024-06-02 10:00:00') returning ID"),
            QString("21"));
        // 8 follows zhang's 7, and detail 41 follows 40, despite the gaps below those numbers.
        QCOMPARE(session.Values("insert into tb_User(UserName) values ('li') returning ID"), QString("8"));
        QCOMPARE(session.Values("insert into tb_ReceiptDetail(ReceiptNO) values ('NEW') returning ID"),
                 QString("41"));

        // A second move would mix two hotels: refused, and nothing changes.
        const MigrationOutcome again = MigrateToServer(file, "000999", server);
        // The refusal counts what is already there: three moved receipts plus the one inserted
        // above make 4 rows.
        QVERIFY(!again.Ok);
        QVERIFY2(again.Reason.contains("已有数据") && again.Reason.contains("tb_ReceiptMain（4 行）"),
                 qPrintable(again.Reason));
        // Three users (admin, zhang, li) and the first start number show that the refused move
        // changed nothing.
        QCOMPARE(session.Values("select count(*) from tb_User"), QString("3"));
        QCOMPARE(session.Values("select Value from tb_Counter"), QString("000123"));
    }

    void migrationRefusesAServerItCannotReach()
    {
        QSKIP_WITHOUT_TEST_SERVER();
        TestAppDir app;
        ServerSettings nowhere = *TestServerAccount();
        // A database name that does not exist on the test server makes the connection fail while
        // the account itself is valid.
        nowhere.Database = "piaofang_no_such_database";
        const MigrationOutcome outcome = MigrateToServer(app.DatabasePath(), "1", nowhere);
        QVERIFY(!outcome.Ok);
        QVERIFY2(outcome.Reason.contains("无法连接服务器上的数据库"), qPrintable(outcome.Reason));
    }
};

QTEST_GUILESS_MAIN(TestServerBackup)
#include "tst_serverbackup.moc"
