// Backups that are whole or absent, and restores that never lose what was there.
#include "MaintenanceFixture.h"
#include "core/FileProblems.h"
#include "core/IniHelper.h"
#include "dataaccess/ADOHelper.h"
#include "localisation/LanguageHelper.h"
#include "maintenance/BackupFolder.h"
#include "maintenance/Backups.h"
#include "maintenance/ExitBackup.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace MaintenanceFixture;

namespace {
// A fixed moment makes the stamped names predictable. For example, 2018-01-01 09:05:03 becomes the
// name compared in namesCarryTheMoment.
const QDateTime Moment(QDate(2018, 1, 1), QTime(9, 5, 3));

// Hidden files are listed too, sorted by name, so a leftover dot-file or temporary file also makes
// the comparisons fail.
QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

MaintenanceOutcome BackupAt(const QString &folder, const QDateTime &moment)
{
    return BackupDatabase(folder, BackupFileName(moment));
}
} // namespace

class TestDatabaseBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The names use full-width colons in the time. BackupMoment reads the moment back from both
    // kinds of name, but a name with ASCII colons, or one without a stamp, gives an invalid
    // moment.
    void namesCarryTheMoment()
    {
        QCOMPARE(BackupFileName(Moment), QString("Data_2018_01_01_09：05：03.bak"));
        QCOMPARE(SafetyCopyFileName(Moment), QString("Data_2018_01_01_09：05：03_还原前.bak"));
        QCOMPARE(BackupMoment(BackupFileName(Moment)), Moment);
        QCOMPARE(BackupMoment(SafetyCopyFileName(Moment)), Moment);
        QVERIFY(IsSafetyCopyName(SafetyCopyFileName(Moment)));
        QVERIFY(!BackupMoment("Data_2018_01_01_09:05:03.bak").isValid());
        QVERIFY(!BackupMoment("Data.db").isValid());
    }

    void backupIsACheckedCopyUnderTheStampedName()
    {
        TestAppDir app;
        QVERIFY(SetMarker(app.DatabasePath(), "marker-A"));
        QTemporaryDir backups;
        // The folder does not exist yet; the backup has to create it.
        const QString folder = backups.path() + "/备份";

        const MaintenanceOutcome made = BackupAt(folder, Moment);
        QVERIFY2(made.Ok, qPrintable(made.Reason));
        QCOMPARE(made.File, folder + "/Data_2018_01_01_09：05：03.bak");
        QCOMPARE(FilesIn(folder), QStringList{"Data_2018_01_01_09：05：03.bak"});
        QVERIFY(VerifyBackupFile(made.File).Ok);
        QCOMPARE(Marker(made.File), QString("marker-A"));

        // The second in the same second is refused and leaves the first as it was.
        const QByteArray first = Digest(made.File);
        // The database is changed between the two backups, so an overwrite would be detectable.
        QVERIFY(SetMarker(app.DatabasePath(), "marker-B"));
        const MaintenanceOutcome again = BackupAt(folder, Moment);
        QVERIFY(!again.Ok);
        QVERIFY2(again.Reason.contains("已存在"), qPrintable(again.Reason));
        QCOMPARE(Digest(made.File), first);
        QCOMPARE(FilesIn(folder), QStringList{"Data_2018_01_01_09：05：03.bak"});
    }

    void backupFailsWithAReason_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("database");
        QTest::addColumn<QString>("reason");
        // Each row gives the backup folder relative to a temporary folder, whether a database
        // exists, and the start of the expected reason.
        QTest::newRow("parent missing") << "缺少/上级/目录" << true << "无法创建备份目录";
        // A folder that cannot be made says why, as a read-only disk would.
        QTest::newRow("parent is a file") << "文件/目录" << true << "无法创建备份目录";
        QTest::newRow("no folder") << "" << true << "未设置备份目录";
        QTest::newRow("no database") << "备份" << false << "无法打开数据库";
    }

    void backupFailsWithAReason()
    {
        QFETCH(QString, folder);
        QFETCH(bool, database);
        QFETCH(QString, reason);
        TestAppDir app(database ? TestAppDir::WithDatabase : TestAppDir::Empty);
        QTemporaryDir backups;
        // An empty folder row passes an empty path, which stands for no backup folder being set at
        // all.
        const QString target = folder.isEmpty() ? QString() : backups.path() + "/" + folder;
        // A regular file is placed where a parent folder should be. Creating the folder then fails
        // with ENOTDIR, while the missing-parent row fails with ENOENT, and the reason ends in
        // that error text.
        if (folder.startsWith("文件/")) {
            QFile file(backups.path() + "/文件");
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const MaintenanceOutcome outcome = BackupAt(target, Moment);
        QVERIFY(!outcome.Ok);
        QVERIFY2(outcome.Reason.startsWith(reason), qPrintable(outcome.Reason));
        if (reason == "无法创建备份目录")
            QVERIFY2(outcome.Reason.endsWith(
                         "（" + FileErrorText(folder.startsWith("文件/") ? ENOTDIR : ENOENT) + "）"),
                     qPrintable(outcome.Reason));
        // A failed backup leaves nothing in the temporary folder except the file the test placed
        // there.
        QCOMPARE(QDir(backups.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 folder.startsWith("文件/") ? QStringList{"文件"} : QStringList());
    }

    // Another connection commits throughout, each time two new rows and a new value in rows
    // spread over the whole file: every backup holds whole transactions only, and the writer
    // is never refused (it waits while the copy reads).
    void aBackupWhileAnotherConnectionWritesHoldsWholeTransactions()
    {
        TestAppDir app;
        // The database is made large here, so the copy takes long enough for the writer's commits
        // to land during it.
        QVERIFY(AddRows(app.DatabasePath(), 20000, 200));
        // Every hundredth row gets the same Name. In any consistent snapshot those rows therefore
        // share exactly one distinct value, and the check after each backup relies on this.
        QVERIFY(Exec(app.DatabasePath(), "update tb_Remark set Name = 'spread' where ID % 100 = 0"));
        std::atomic<bool> stop{false};
        std::atomic<int> refused{0};
        std::atomic<int> committed{0};
        std::thread writer([&] {
            sqlite3 *handle = nullptr;
            sqlite3_open(QFile::encodeName(app.DatabasePath()).constData(), &handle);
            // A 20-second busy timeout makes the writer wait for the lock instead of failing at
            // once. Any failure is counted in refused.
            sqlite3_busy_timeout(handle, 20000);
            while (!stop) {
                // BEGIN IMMEDIATE takes the write lock at the start. Each transaction adds two
                // 'pair' rows and rewrites every spread row with the new row count, for example
                // 'spread20003', so a torn copy shows mixed values.
                if (sqlite3_exec(handle,
                                 "BEGIN IMMEDIATE; insert into tb_Remark(Name) values('pair');"
                                 "insert into tb_Remark(Name) values('pair');"
                                 "update tb_Remark set Name = 'spread' || (select count(*) from tb_Remark) "
                                 "where ID % 100 = 0; COMMIT",
                                 nullptr, nullptr, nullptr)
                    == SQLITE_OK) {
                    ++committed;
                } else {
                    ++refused;
                    // The rollback clears any half-open transaction before the next attempt.
                    sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            sqlite3_close(handle);
        });
        QTemporaryDir backups;
        QList<int> pairs;
        for (int i = 0; i < 8; ++i) {
            // Each backup is stamped one second later than the previous one, so its name is new
            // and is not refused as an existing file.
            const MaintenanceOutcome made = BackupAt(backups.path(), Moment.addSecs(i));
            QVERIFY2(made.Ok, qPrintable(made.Reason));
            sqlite3 *copy = nullptr;
            sqlite3_stmt *statement = nullptr;
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(made.File).constData(), &copy, SQLITE_OPEN_READONLY,
                                     nullptr),
                     SQLITE_OK);
            QCOMPARE(sqlite3_prepare_v2(copy,
                                        "select (select count(*) from tb_Remark where Name = 'pair'), "
                                        "(select count(distinct Name) from tb_Remark where ID % 100 = 0)",
                                        -1, &statement, nullptr),
                     SQLITE_OK);
            QCOMPARE(sqlite3_step(statement), SQLITE_ROW);
            pairs.append(sqlite3_column_int(statement, 0));
            // Exactly one distinct value among the spread rows means no transaction was copied
            // half-way through its rewrite.
            QCOMPARE(sqlite3_column_int(statement, 1), 1);
            sqlite3_finalize(statement);
            sqlite3_close(copy);
            // This pause gives the writer time to commit between backups.
            QThread::msleep(20);
        }
        stop = true;
        writer.join();
        // No refusals means the writer never gave up while a copy was reading.
        QCOMPARE(refused.load(), 0);
        QVERIFY(committed > 0);
        // Pairs are only ever added two at a time, so an odd count would mean a copy caught half a
        // transaction.
        for (const int count : pairs)
            QVERIFY2(count % 2 == 0, qPrintable(QString::number(count)));
    }

    // Checked before the copy: no backup of a damaged database, and nothing written into it.
    void aDamagedDatabaseIsNotBackedUp()
    {
        TestAppDir app;
        RecordedMessages messages;
        // The program's connection is closed before the table is damaged in the file.
        CloseDatabaseConnection();
        QVERIFY(DamageTable(app.DatabasePath(), "tb_Remark"));
        QTemporaryDir backups;
        const MaintenanceOutcome made = BackupAt(backups.path(), Moment);
        QVERIFY(!made.Ok);
        QVERIFY2(made.Reason.startsWith(DamagedDatabaseText), qPrintable(made.Reason));
        QCOMPARE(FilesIn(backups.path()), QStringList());
        // After the failed check the database counts as damaged. A write through the program is
        // refused and leaves the file's bytes as they were.
        QVERIFY(DatabaseIsDamaged());
        const QByteArray before = Digest(app.DatabasePath());
        QVERIFY(!ExecSql("insert into tb_Remark(Name) values('x')"));
        QCOMPARE(Digest(app.DatabasePath()), before);
    }

    // The reasons are shown in the window, so they follow the interface language.
    void reasonsFollowTheLanguage()
    {
        TestAppDir app(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
        SetCurrentLanguageName("English");
        // The scope guard restores Chinese even when a QCOMPARE fails and returns early from this
        // slot, because the other tests expect the Chinese texts.
        const auto chinese = qScopeGuard([] { SetCurrentLanguageName("简体中文"); });
        QCOMPARE(BackupAt(QString(), Moment).Reason, QString("No backup folder is set"));
        QTemporaryDir work;
        QCOMPARE(VerifyBackupFile(work.filePath("none.bak")).Reason,
                 "The file does not exist: " + work.filePath("none.bak"));
    }

    void restoreRefusesWhatIsNoBackup_data()
    {
        // Each row names how the chosen file is made and a piece of text the refusal reason must
        // contain.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty path") << "empty"
                                    << "文件不存在";
        QTest::newRow("missing file") << "missing"
                                      << "文件不存在";
        QTest::newRow("junk") << "junk"
                              << "不是数据库文件";
        QTest::newRow("truncated backup") << "truncated"
                                          << "数据库文件已损坏";
        QTest::newRow("other tables") << "other"
                                      << "缺少数据表 tb_User";
        QTest::newRow("column missing") << "column"
                                        << "数据表 tb_ReceiptMain 缺少字段 TotalBig";
        QTest::newRow("damaged page") << "damaged"
                                      << "数据库文件已损坏";
        QTest::newRow("server dump") << "dump"
                                     << "这是服务器上数据库的备份，只能在使用远程数据库时还原";
    }

    void restoreRefusesWhatIsNoBackup()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        TestAppDir app;
        QVERIFY(SetMarker(app.DatabasePath(), "marker-current"));
        QTemporaryDir work;
        const QString backupFolder = work.path() + "/备份";
        QString file = work.path() + "/chosen.bak";
        // Each branch makes one kind of unusable file. The missing kind makes nothing at all.
        if (kind == "empty") {
            file.clear();
        } else if (kind == "junk") {
            QFile junk(file);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write(QByteArray(10000, 'x'));
        } else if (kind == "truncated" || kind == "damaged") {
            // Rows are added before the backup, so the file that is halved or damaged has table
            // pages to lose.
            QVERIFY(AddRows(app.DatabasePath(), 3000, 200));
            const MaintenanceOutcome made = BackupAt(work.path(), Moment);
            QVERIFY2(made.Ok, qPrintable(made.Reason));
            QVERIFY(QFile::rename(made.File, file));
            if (kind == "truncated")
                QVERIFY(Truncate(file, QFileInfo(file).size() / 2));
            else
                QVERIFY(DamageTable(file, "tb_Remark"));
        } else if (kind == "dump") {
            QVERIFY(WriteServerDumpLookalike(file));
        } else if (kind == "other") {
            QVERIFY(Exec(file, "create table guests(name text); insert into guests values('x')"));
        } else if (kind == "column") {
            QVERIFY(QFile::copy(app.DatabasePath(), file));
            QVERIFY(Exec(file, "alter table tb_ReceiptMain drop column TotalBig"));
        }
        // The digest is taken with the program's connection closed, so any change it sees comes
        // from the restore itself.
        CloseDatabaseConnection();
        const QByteArray before = Digest(app.DatabasePath());

        const MaintenanceOutcome outcome = RestoreDatabase(file, backupFolder, Moment);
        QVERIFY(!outcome.Ok);
        QVERIFY2(outcome.Reason.contains(reason), qPrintable(outcome.Reason));
        QCOMPARE(Digest(app.DatabasePath()), before);
        // A refused restore creates no backup folder and so makes no safety copy. It also leaves
        // no .tmp file in the data folder.
        QVERIFY(!QFileInfo::exists(backupFolder));
        QCOMPARE(FilesIn(app.FilePath("Data")).filter(".tmp"), QStringList());
    }

    void restorePutsTheBackupInPlaceAndKeepsTheCurrentData()
    {
        TestAppDir app;
        QTemporaryDir work;
        const QString backupFolder = work.path() + "/备份";
        QVERIFY(SetMarker(app.DatabasePath(), "marker-old"));
        const MaintenanceOutcome made = BackupAt(backupFolder, Moment);
        QVERIFY(made.Ok);
        // The program's connection is open on the database being replaced.
        QVERIFY(ExecSql("update tb_Remark set Name = 'marker-new' where Name = 'marker-old'"));

        // The safety copy is named after the restore moment, one minute after the backup.
        const QDateTime later = Moment.addSecs(60);
        const MaintenanceOutcome restored = RestoreDatabase(made.File, backupFolder, later);
        QVERIFY2(restored.Ok, qPrintable(restored.Reason));
        QCOMPARE(restored.File, backupFolder + "/" + SafetyCopyFileName(later));
        // The safety copy holds the data from before the restore, marker-new, while the database
        // now holds the backup's marker-old.
        QCOMPARE(Marker(restored.File), QString("marker-new"));
        QCOMPARE(Marker(app.DatabasePath()), QString("marker-old"));
        QVERIFY(VerifyBackupFile(app.DatabasePath()).Ok);

        // The next statement of the program reads the restored file.
        QSqlQuery query;
        // The program's connection reads the restored contents without the test reopening it.
        QVERIFY(GetQuery(query, "select Name from tb_Remark where Name like 'marker-%'"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QString("marker-old"));
        QCOMPARE(FilesIn(app.FilePath("Data")).filter(".tmp"), QStringList());
    }

    void aDamagedDatabaseIsStillKeptBeforeARestore()
    {
        TestAppDir app;
        QTemporaryDir work;
        QVERIFY(SetMarker(app.DatabasePath(), "marker-good"));
        const MaintenanceOutcome made = BackupAt(work.path(), Moment);
        QVERIFY(made.Ok);
        CloseDatabaseConnection();
        QFile current(app.DatabasePath());
        // The current file is overwritten with bytes that are not a database. The restore must
        // still keep it byte for byte as the safety copy before it puts the backup in place.
        QVERIFY(current.open(QIODevice::WriteOnly | QIODevice::Truncate));
        current.write(QByteArray(5000, 'z'));
        current.close();
        const QByteArray damaged = Digest(app.DatabasePath());

        const MaintenanceOutcome restored = RestoreDatabase(made.File, work.path(), Moment.addSecs(1));
        QVERIFY2(restored.Ok, qPrintable(restored.Reason));
        QCOMPARE(Digest(restored.File), damaged);
        QCOMPARE(Marker(app.DatabasePath()), QString("marker-good"));
    }

    // A copy of the database is no more readable than the database: the guests' ID-card
    // numbers are in it. The umask alone would make it 0644.
    void copiesKeepTheDatabasesBits_data()
    {
        QTest::addColumn<int>("bits");
        QTest::newRow("owner only") << 0600;
        QTest::newRow("owner and group") << 0640;
    }

    void copiesKeepTheDatabasesBits()
    {
        QFETCH(int, bits);
        TestAppDir app;
        // With umask 022 a new file would get 0644. The backup, the safety copy and the restored
        // database must each keep the bits that were set on the database.
        const ScopedUmask umask(022);
        QVERIFY(::chmod(QFile::encodeName(app.DatabasePath()).constData(), mode_t(bits)) == 0);
        QTemporaryDir work;
        SetBackupFolder(work.path());
        const MaintenanceOutcome made = BackupIntoBackupFolder(Moment);
        QVERIFY2(made.Ok, qPrintable(made.Reason));
        QCOMPARE(FileBits(made.File), bits);

        const MaintenanceOutcome restored = RestoreDatabase(made.File, work.path(), Moment.addSecs(1));
        QVERIFY2(restored.Ok, qPrintable(restored.Reason));
        QCOMPARE(FileBits(restored.File), bits);
        QCOMPARE(FileBits(app.DatabasePath()), bits);
    }

    void oldBackupsGoBeyondTheNewestN()
    {
        TestAppDir app;
        QTemporaryDir backups;
        // Four backups are made on consecutive days, then a safety copy from five days before the
        // first one.
        for (int i = 0; i < 4; ++i)
            QVERIFY(BackupAt(backups.path(), Moment.addDays(i)).Ok);
        QVERIFY(BackupDatabase(backups.path(), SafetyCopyFileName(Moment.addDays(-5))).Ok);

        QStringList removed;
        QString error;
        // Keeping the newest two ordinary backups removes those of days 0 and 1. The safety copy
        // is not counted and stays, even though it is the oldest.
        QVERIFY(RemoveOldBackups(backups.path(), 2, &removed, &error));
        QCOMPARE(removed.size(), 2);
        QCOMPARE(FilesIn(backups.path()),
                 QStringList({SafetyCopyFileName(Moment.addDays(-5)), BackupFileName(Moment.addDays(2)),
                              BackupFileName(Moment.addDays(3))}));
        const QList<BackupEntry> listed = ListBackups(backups.path(), true);
        QCOMPARE(listed.size(), 3);
        // ListBackups puts the safety copy first, as the oldest entry, and marks it as a safety
        // copy and intact.
        QCOMPARE(listed.first().Moment, Moment.addDays(-5));
        QVERIFY(listed.first().SafetyCopy && listed.first().Intact);
    }

    void aFailedExitBackupIsSaidAtTheNextStart()
    {
        TestAppDir app;
        QTemporaryDir backups;
        // A nested folder that does not exist makes the exit backup fail. RememberExitBackup
        // stores that failure together with its moment, and the message shows the time with ASCII
        // colons.
        SetBackupFolder(backups.path() + "/没有/这个目录");
        const MaintenanceOutcome failed = BackupIntoBackupFolder(Moment);
        RememberExitBackup(failed, Moment);
        QVERIFY(LastExitBackupFailureMessage().startsWith(
            "上次退出时备份失败：2018-01-01 09:05:03 无法创建备份目录"));

        SetBackupFolder(backups.path());
        // A later successful exit backup clears the stored failure.
        RememberExitBackup(BackupIntoBackupFolder(Moment), Moment);
        QCOMPARE(LastExitBackupFailureMessage(), QString());
    }

    void theDefaultFolderIsInTheHomeFolderAndAStoredOneWins()
    {
        TestAppDir app;
        // With nothing stored, the folder defaults to one in the home folder; a DatabaseBackupPath
        // in the config file overrides it.
        QCOMPARE(LoadBackupFolder(), QDir::homePath() + "/竹砾票坊（备份目录）");
        QVERIFY(IniWriteString("Main", "DatabaseBackupPath", "/srv/备份", ConfigFile));
        QCOMPARE(LoadBackupFolder(), QString("/srv/备份"));
    }
};

// No window is created here, so the GUI-less test main is enough.
QTEST_GUILESS_MAIN(TestDatabaseBackup)
#include "tst_databasebackup.moc"
