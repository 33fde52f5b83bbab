// The command-line tool: exit codes, and a kill at any moment during a backup or a restore
// never leaves a partial backup under a final name or a broken database.
#include "MaintenanceFixture.h"
#include "connection/DataFolderLock.h"
#include "connection/TextCipher.h"
#include "core/IniHelper.h"
#include "dataaccess/ADOHelper.h"
#include "dataaccess/DatabaseBackups.h"
#include "maintenance/Backups.h"
#include "support/TestServer.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace MaintenanceFixture;

namespace {

struct Run
{
    // Stays -1 when the process did not end normally, for example when it crashed or was killed,
    // so a crash can never match any expected exit code, which in these tests are 0 to 3.
    int Code = -1;
    QString Out;
    QString Err;
};

// Runs the built tool at PIAOFANGCTL and waits up to two minutes. The exit code and both output
// streams are read after the wait, and the output is decoded as UTF-8 so the Chinese messages
// compare as text.
Run Ctl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(PIAOFANGCTL), arguments);
    process.waitForFinished(120000);
    // A normal exit gives its code. Any other end gives -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The same with input on the command's standard input (closed after it).
Run CtlWithInput(const QStringList &arguments, const QByteArray &input)
{
    // Starts the tool the same way as Ctl, then feeds it the given bytes.
    QProcess process;
    process.start(QStringLiteral(PIAOFANGCTL), arguments);
    // The bytes are written before the wait, so a command that reads a line from standard input
    // finds it there.
    process.write(input);
    // Closing the channel gives the command end of input. With empty input it finds no line at
    // all, which the "stdin without a line" row relies on.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A data folder with only its settings: the server commands need no database.
struct SettingsFolder
{
    // The temporary root is removed with the struct. Data and Config are built from it in
    // declaration order, so Root must stay declared first.
    QTemporaryDir Root;
    QString Data = Root.path() + "/Data";
    QString Config = Data + "/Config.ini";

    SettingsFolder()
    {
        // The settings file holds only a login name, so every server setting starts out absent.
        QDir().mkpath(Data);
        QFile config(Config);
        config.open(QIODevice::WriteOnly);
        config.write("[Main]\nLastLogin=admin\n");
    }
    QString Read(const Setting<QString> &setting) const
    {
        return IniReadString(setting.Section, setting.Key, "<none>", Config);
    }
    QString Enabled() const
    {
        // Reads the switch as text rather than as a bool, so a test can compare what the tool
        // wrote, "1" or "0", or see that nothing was written.
        return IniReadString(Settings::SqlServerEnabled.Section, Settings::SqlServerEnabled.Key, "<none>", Config);
    }
};

// Formats a run as "code: output" for failure messages, for example "2: " followed by the usage
// text.
QString Said(const Run &run)
{
    return QString("%1: %2%3").arg(run.Code).arg(run.Out, run.Err);
}

// Starts the command and kills it after the delay; true when it was still running.
bool KillAfter(const QStringList &arguments, int milliseconds)
{
    QProcess process;
    process.start(QStringLiteral(PIAOFANGCTL), arguments);
    // A command that never started counts as not cut.
    if (!process.waitForStarted())
        return false;
    // waitForFinished returns false when the process is still running after the delay. Only then
    // is the command cut, and only then is it killed.
    const bool running = !process.waitForFinished(milliseconds);
    if (running)
        process.kill(); // SIGKILL: no clean-up of any kind
    // Waits for the killed process so it is reaped before the caller inspects the folders.
    process.waitForFinished();
    return running;
}

// Custom-format pg_dump archives begin with the five bytes "PGDMP". That is enough to tell a
// server dump from a local database copy.
bool IsDump(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "PGDMP";
}

// Only names that match Data_*.bak count. Hidden temporaries starting with a dot never match, so
// this lists what a user would take for a finished backup.
QStringList FinalBackups(const QString &folder)
{
    return QDir(folder).entryList({"Data_*.bak"}, QDir::Files);
}

// A data folder with a database of some megabytes, so a copy takes long enough to be cut.
struct DataFolder
{
    QTemporaryDir Root;
    QString Data = Root.path() + "/Data";
    // The database is a copy of the test schema with a marker and extra rows. The marker lets a
    // test tell which content survived a cut.
    QString Database = Data + "/Data.db";
    // The backup folder has a non-ASCII name and is not created here. A test can check that a
    // command never made it.
    QString Backups = Root.path() + "/备份";

    DataFolder()
    {
        QDir().mkpath(Data);
        TestAppDir schema;
        QFile::copy(schema.DatabasePath(), Database);
        SetMarker(Database, "marker-A");
        AddRows(Database, 6000, 2000);
        QFile config(Data + "/Config.ini");
        config.open(QIODevice::WriteOnly);
        // The configuration names the backup folder. It is written as UTF-8 because the path is
        // not ASCII.
        config.write(("[Main]\nDatabaseBackupPath=" + Backups + "\n").toUtf8());
    }
};

// Points the data folder's configuration at the server account, and chooses it when enabled.
void UseServerIn(const QString &config, const ServerSettings &account, bool enabled)
{
    // QVERIFY inside the lambda returns only from the lambda. A failed write is recorded, but the
    // writes after it still run.
    auto write = [&config](const Setting<QString> &setting, const QString &value) {
        QVERIFY(IniWriteString(setting.Section, setting.Key, value, config));
    };
    write(Settings::SqlServerDataSource, account.Host);
    write(Settings::SqlServerPort, QString::number(account.Port));
    write(Settings::SqlServerDatabase, account.Database);
    write(Settings::SqlServerUserID, account.User);
    // The password is stored encrypted with the tool's cipher key, as the tool expects to read it.
    write(Settings::SqlServerPassword, EncryptString(account.Password, SqlServerCipherKey()));
    // SSL is switched off for the test server connection.
    write(Settings::SqlServerSslMode, "disable");
    // The switch is written only when asked for. Otherwise it keeps whatever the file had, which
    // in a fresh folder means absent.
    if (enabled)
        QVERIFY(
            IniWriteBool(Settings::SqlServerEnabled.Section, Settings::SqlServerEnabled.Key, true, config));
}

// A data folder whose settings name a fresh database on the test server, not chosen.
struct ServerDataFolder : DataFolder
{
    // Declared after the base, so the fresh server database exists before the constructor writes
    // its settings.
    TestServerDatabase Server;
    QString Config = Data + "/Config.ini";

    ServerDataFolder()
    {
        // Without a usable server nothing is written. Callers check IsValid and report Error
        // themselves.
        if (Server.IsValid())
            UseServerIn(Config, Server.Settings(), false);
    }
};

// Writes a script of that name and makes the process find it before the real tool.
bool PutToolFirst(QProcess &process, const QString &path, const QString &script)
{
    QFile tool(path);
    if (!tool.open(QIODevice::WriteOnly) || tool.write(script.toUtf8()) < 0)
        return false;
    tool.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Prepends the script's folder to PATH, with POSIX ':' separators, so a lookup by name finds
    // the script before the real tool. The environment is set on the process object, so this must
    // run before start.
    environment.insert("PATH", QFileInfo(path).path() + ":" + environment.value("PATH"));
    process.setProcessEnvironment(environment);
    // The script is made executable only after it is closed. The result of that permission change
    // is what the function returns.
    return tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool ProcessIsGone(qint64 pid)
{
    // Uses Linux's /proc. No entry means the process is gone and reaped.
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    // The state letter follows the last ')' and a space. The last one is used because the command
    // name in parentheses may itself contain ')'. For "1234 (sleep) Z", ')' is at index 11 and
    // index 13 holds "Z". A zombie counts as gone.
    return fields.mid(fields.lastIndexOf(')') + 2, 1) == "Z";
}

} // namespace

// Each test runs the real tool in a child process against a temporary data folder, then checks its
// exit code, its messages and the files it leaves.
class TestPiaofangctl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives arguments with @-placeholders, the exit code expected, and text that must
    // appear in stdout or stderr. The rows use 0 for success, 1 for a failed action, 2 for bad
    // usage, and 3 for a database in use.
    void exitCodes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "用法";
        QTest::newRow("no command") << QStringList{} << 2 << "缺少命令";
        QTest::newRow("unknown command") << QStringList{"copy"} << 2 << "未知命令";
        QTest::newRow("unknown option") << QStringList{"backup", "--fast"} << 2 << "未知选项";
        QTest::newRow("keep zero") << QStringList{"backup", "--keep", "0"} << 2 << "--keep";
        QTest::newRow("verify without file") << QStringList{"verify"} << 2 << "verify";
        QTest::newRow("backup") << QStringList{"backup"} << 0 << "Data_";
        // "@/" becomes a path under the temporary root. A missing last folder is expected to be
        // made, as here, while a folder whose parent is missing fails with 1 in the next rows.
        QTest::newRow("backup elsewhere") << QStringList{"backup", "--to", "@/其他"} << 0 << "其他/Data_";
        // A script's empty variable is no wish for the configured folder.
        QTest::newRow("backup to an empty folder name")
            << QStringList{"backup", "--to", ""} << 2 << "--to 需要一个目录";
        QTest::newRow("backup, no parent") << QStringList{"backup", "--to", "@/a/b"} << 1 << "备份数据失败";
        // "@backup" is chosen.bak, made by the library rather than by the tool.
        QTest::newRow("verify a backup") << QStringList{"verify", "@backup"} << 0 << "完好";
        QTest::newRow("verify junk") << QStringList{"verify", "@junk"} << 1 << "不是数据库文件";
        QTest::newRow("verify missing") << QStringList{"verify", "@/none.bak"} << 1 << "文件不存在";
        QTest::newRow("verify a server's dump")
            << QStringList{"verify", "@dump"} << 1 << "不能还原：这是服务器上数据库的备份";
        QTest::newRow("restore junk") << QStringList{"restore", "@junk"} << 1 << "还原数据失败";
        QTest::newRow("restore a backup") << QStringList{"restore", "@backup"} << 0 << "已还原";
        // "@inuse" adds no argument. It holds a shared lock on the data folder while the tool
        // runs.
        QTest::newRow("restore in use") << QStringList{"restore", "@backup", "@inuse"} << 3 << "正在使用";
        QTest::newRow("list intact") << QStringList{"list", "@backups"} << 0 << "完好";
        // "@junkbackup" adds no argument. It puts the junk file into the backup folder under a
        // final name, so list finds one damaged entry.
        QTest::newRow("list with junk") << QStringList{"list", "@backups", "@junkbackup"} << 1 << "损坏";
        // With no folder given, list uses the backup path from the settings, which holds one good
        // copy.
        QTest::newRow("list, the backup folder of the settings") << QStringList{"list"} << 0 << "完好";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "piaofangctl 20";
    }

    void exitCodes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, says);
        DataFolder data;
        const QString backup = data.Root.path() + "/chosen.bak";
        // Every row gets the same fixtures, whether it uses them or not: a good copy, a server
        // dump lookalike, junk, and one good copy in the backup folder.
        QVERIFY(MakeSqliteBackups(data.Database)->Backup(data.Root.path(), "chosen.bak", {}).Ok);
        const QString dump = data.Root.path() + "/dump.bak";
        QVERIFY(WriteServerDumpLookalike(dump));
        const QString junk = data.Root.path() + "/junk.bak";
        {
            QFile file(junk);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 5000 bytes of the same letter, which are no database file.
            file.write(QByteArray(5000, 'j'));
        }
        QDir().mkpath(data.Backups);
        // Named like the tool's own backups, with full-width colons, so list and keep treat it as
        // a finished backup.
        QVERIFY(QFile::copy(backup, data.Backups + "/Data_2018_01_01_09：05：03.bak"));

        // The lock lives until the end of the test function, so it is still held while the tool
        // runs.
        std::unique_ptr<DataFolderLock> desk;
        // Every run names the temporary data folder first, so the tool never touches a real one.
        QStringList expanded{"--data", data.Data};
        for (const QString &argument : arguments) {
            if (argument == "@backup")
                expanded << backup;
            else if (argument == "@junk")
                expanded << junk;
            else if (argument == "@dump")
                expanded << dump;
            else if (argument == "@backups")
                expanded << data.Backups;
            else if (argument == "@inuse")
                desk = DataFolderLock::Acquire(data.Data, DataFolderLock::Mode::Shared, false);
            else if (argument == "@junkbackup")
                QFile::copy(junk, data.Backups + "/Data_2018_01_02_09：05：03.bak");
            else if (argument.startsWith("@/"))
                expanded << data.Root.path() + argument.mid(1);
            else
                expanded << argument;
        }
        // The digest taken before the run lets the check below prove that failed and read-only
        // commands left the database byte for byte as it was.
        const QByteArray database = Digest(data.Database);
        const Run run = Ctl(expanded);
        // The message shows the code and the whole output when the code differs.
        QVERIFY2(run.Code == code, qPrintable(QString("%1: %2%3").arg(run.Code).arg(run.Out, run.Err)));
        QVERIFY2((run.Out + run.Err).contains(says), qPrintable(run.Out + run.Err));
        // Only a restore that succeeded changes the database.
        if (!(arguments.value(0) == "restore" && code == 0))
            QCOMPARE(Digest(data.Database), database);
    }

    // Each refused by verify and by restore with its reason, the database untouched and
    // nothing waited on.
    void hostileBackupsAreRefused_data() { AddHostileBackupRows(); }

    // Each hostile kind must be named in the refusal by both commands.
    void hostileBackupsAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        DataFolder data;
        const QString file = data.Root.path() + "/offered.bak";
        QVERIFY(MakeHostileBackup(kind, data.Database, file));
        const QByteArray database = Digest(data.Database);

        Run run = Ctl({"--data", data.Data, "verify", file});
        QVERIFY2(run.Code == 1 && run.Err.contains("不能还原：") && run.Err.contains(reason),
                 qPrintable(QString::number(run.Code) + run.Out + run.Err));
        run = Ctl({"--data", data.Data, "restore", file});
        QVERIFY2(run.Code == 1 && run.Err.contains("还原数据失败") && run.Err.contains(reason),
                 qPrintable(QString::number(run.Code) + run.Out + run.Err));
        QCOMPARE(Digest(data.Database), database);
        // The backup folder still not existing shows that the refused restore made no safety copy.
        QVERIFY(!QFileInfo::exists(data.Backups));
    }

    void commandsOnTheServerOfTheSettings()
    {
        QSKIP_WITHOUT_TEST_SERVER();
        ServerDataFolder data;
        QVERIFY2(data.Server.IsValid(), qPrintable(data.Server.Error()));
        const QString config = data.Config;
        const ServerSettings account = data.Server.Settings();
        // A local running number, so the migrate output can show that it moved to the server.
        QVERIFY(IniWriteString(Settings::ReceiptNOBeginNum.Section, Settings::ReceiptNOBeginNum.Key, "42",
                               config));

        // migrate without --to-server is a usage error, code 2.
        QCOMPARE(Ctl({"--data", data.Data, "migrate"}).Code, 2);
        Run run = Ctl({"--data", data.Data, "migrate", "--to-server"});
        QVERIFY2(run.Code == 0, qPrintable(run.Out + run.Err));
        // The output compares row counts on both sides and reports the running number that was
        // carried over.
        QVERIFY2(run.Out.contains("tb_Remark：行数 6001 / 6001，最大ID ") && run.Out.contains("迁移完成")
                     && run.Out.contains("流水号：42"),
                 qPrintable(run.Out));
        // A second move into a server that already holds data is refused with code 1.
        run = Ctl({"--data", data.Data, "migrate", "--to-server"});
        QVERIFY2(run.Code == 1 && run.Err.contains("已有数据"), qPrintable(run.Out + run.Err));

        // With the server chosen, backup and restore work on it and leave the file alone.
        const Setting<bool> &enabled = Settings::SqlServerEnabled;
        QVERIFY(IniWriteBool(enabled.Section, enabled.Key, true, config));
        const QByteArray file = Digest(data.Database);
        // Under umask 022 a file created plainly would get 0644. Getting 0600 shows the tool sets
        // the dump's bits itself.
        const ScopedUmask umask(022);
        run = Ctl({"--data", data.Data, "backup"});
        QVERIFY2(run.Code == 0, qPrintable(run.Out + run.Err));
        // backup prints the path of the new file on standard output.
        const QString dump = run.Out.trimmed();
        QVERIFY2(dump.startsWith(data.Backups + "/Data_") && IsDump(dump), qPrintable(dump));
        QCOMPARE(FileBits(dump), 0600);
        run = Ctl({"--data", data.Data, "verify", dump});
        QVERIFY2(run.Code == 0 && run.Out.contains("完好"), qPrintable(run.Out + run.Err));
        // A copy of the local file is no backup of the server's database.
        const QString copy = data.Root.path() + "/file.bak";
        QVERIFY(MakeSqliteBackups(data.Database)->Backup(data.Root.path(), "file.bak", {}).Ok);
        run = Ctl({"--data", data.Data, "verify", copy});
        QVERIFY2(run.Code == 1 && run.Err.contains("不能还原：这是本地数据库的备份"),
                 qPrintable(run.Out + run.Err));
        {
            const QString name = "other-desk";
            {
                // Another open connection to the server database makes restore refuse with the
                // in-use code 3.
                QSqlDatabase desk = OpenServerConnection(account, name);
                QVERIFY(desk.isOpen());
                run = Ctl({"--data", data.Data, "restore", dump});
                QVERIFY2(run.Code == 3 && run.Err.contains("其他连接"), qPrintable(run.Out + run.Err));
            }
            // The inner scope drops the QSqlDatabase handle first, because Qt's removeDatabase
            // expects no handle to the connection still in use.
            QSqlDatabase::removeDatabase(name);
        }
        QTest::qWait(1000); // a safety copy of a second of its own
        run = Ctl({"--data", data.Data, "restore", dump});
        QVERIFY2(run.Code == 0 && run.Out.contains("已还原到服务器上的数据库"),
                 qPrintable(run.Out + run.Err));
        // Neither the server backup nor the server restore touched the local database file.
        QCOMPARE(Digest(data.Database), file);
    }

    // A backup killed while pg_dump runs: the dump goes with it, and the password was in no
    // file that could stay behind.
    void aKilledServerBackupLeavesNoToolNorPassword()
    {
        QSKIP_WITHOUT_TEST_SERVER();
        TestServerDatabase server;
        QVERIFY2(server.IsValid(), qPrintable(server.Error()));
        DataFolder data;
        UseServerIn(data.Data + "/Config.ini", server.Settings(), true);
        QTemporaryDir tools;
        QTemporaryDir temporary;
        QProcess ctl;
        // The fake pg_dump writes its process ID, then execs sleep. Exec keeps the ID, so the file
        // names the sleeping process that must die.
        QVERIFY(PutToolFirst(ctl, tools.path() + "/pg_dump",
                             "#!/bin/sh\necho $$ > " + tools.path() + "/pid\nexec sleep 60\n"));
        // Extends the environment PutToolFirst set, so any temporaries land in a folder the test
        // can scan.
        QProcessEnvironment environment = ctl.processEnvironment();
        environment.insert("TMPDIR", temporary.path());
        ctl.setProcessEnvironment(environment);
        ctl.start(QStringLiteral(PIAOFANGCTL), {"--data", data.Data, "backup"});
        QVERIFY(ctl.waitForStarted());
        // The file may appear before echo has written anything, so the next wait is for content
        // rather than for existence.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(tools.path() + "/pid"), 30000);
        QTRY_VERIFY(QFileInfo(tools.path() + "/pid").size() > 0);
        QFile pidFile(tools.path() + "/pid");
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const qint64 dump = pidFile.readAll().trimmed().toLongLong();
        QVERIFY(dump > 0);
        // Only the tool gets SIGKILL. The check after it requires the dump process to end within
        // five seconds anyway.
        ctl.kill();
        QVERIFY(ctl.waitForFinished());
        QTRY_VERIFY_WITH_TIMEOUT(ProcessIsGone(dump), 5000);
        const QByteArray password = server.Settings().Password.toUtf8();
        // Every file, hidden ones included, in the temporary folder, the data folder and the whole
        // root must be free of the plain password.
        for (const QString &folder : {temporary.path(), data.Data, data.Root.path()}) {
            QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                QVERIFY2(!file.readAll().contains(password), qPrintable(file.fileName()));
            }
        }
    }

    // A desk that connects while a restore runs is kept out until it is done, so nothing it
    // is told stored is dropped by the restore.
    void aDeskIsKeptOutForTheWholeRestore()
    {
        QSKIP_WITHOUT_TEST_SERVER();
        TestServerDatabase server;
        QVERIFY2(server.IsValid(), qPrintable(server.Error()));
        DataFolder data;
        UseServerIn(data.Data + "/Config.ini", server.Settings(), false);
        // A running number is set so the move to the server succeeds.
        QVERIFY(IniWriteString(Settings::ReceiptNOBeginNum.Section, Settings::ReceiptNOBeginNum.Key, "1",
                               data.Data + "/Config.ini"));
        // The move is made with the server not yet chosen. Choosing it afterwards makes backup
        // produce a server dump to restore.
        Run run = Ctl({"--data", data.Data, "migrate", "--to-server"});
        QVERIFY2(run.Code == 0, qPrintable(run.Out + run.Err));
        UseServerIn(data.Data + "/Config.ini", server.Settings(), true);
        run = Ctl({"--data", data.Data, "backup"});
        QVERIFY2(run.Code == 0, qPrintable(run.Out + run.Err));
        const QString dump = run.Out.trimmed();

        // pg_restore waits a little before it puts the dump back, and says when it starts.
        QTemporaryDir tools;
        const QString real = QStandardPaths::findExecutable("pg_restore");
        QVERIFY(!real.isEmpty());
        QProcess ctl;
        // Only the call carrying --clean leaves the marker and sleeps three seconds. Every call
        // then runs the real pg_restore with the same arguments.
        QVERIFY(PutToolFirst(
            ctl, tools.path() + "/pg_restore",
            QString("#!/bin/sh\ncase \"$*\" in *--clean*) touch %1/waiting; sleep 3;; esac\nexec %2 \"$@\"\n")
                .arg(tools.path(), real)));
        ctl.start(QStringLiteral(PIAOFANGCTL), {"--data", data.Data, "restore", dump});
        // Once the marker exists, the restore is inside its slow step.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(tools.path() + "/waiting"), 30000);

        // This test process plays the desk, with its own application folder pointed at the same
        // server.
        TestAppDir desk(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
        RecordedMessages messages;
        UseServerDatabase(server.Settings());
        // A connection attempt during the restore fails, and its error names the restore in
        // progress.
        QVERIFY(!TestConnection(3));
        QVERIFY2(ServerConnectionError().contains("正在还原"), qPrintable(ServerConnectionError()));
        QVERIFY(ctl.waitForFinished(60000));
        QVERIFY2(ctl.exitCode() == 0, qPrintable(ctl.readAllStandardError()));
        // After the restore ended with code 0, the same connection succeeds.
        QVERIFY2(TestConnection(3), qPrintable(ServerConnectionError()));
        CloseDatabaseConnection();
        // Drops the connection and the server choice, so later tests in this process use no
        // server.
        UseServerDatabase(std::nullopt);
    }

    // Enabled read as people write it; what is neither on nor off stops the tool with a
    // reason instead of quietly backing up the local file.
    void enabledIsReadAsPeopleWriteIt_data()
    {
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        // An empty value reads as off, like the spellings of off. Each of these rows backs up the
        // local file.
        for (const QString off : {"0", "false", "No", "off", ""})
            QTest::newRow(qPrintable("off: " + off)) << off << 0 << "Data_";
        // The on spellings make the tool try the server at port 1, where nothing listens. A
        // failure naming the server shows the value was read as on.
        for (const QString on : {"1", "true", "YES", "on"})
            QTest::newRow(qPrintable("on: " + on)) << on << 1 << "服务器";
        // An unreadable value is a usage error, not a fallback to the local file.
        QTest::newRow("neither") << "maybe" << 2 << "Enabled 的值“maybe”无法识别";
    }

    void enabledIsReadAsPeopleWriteIt()
    {
        QFETCH(QString, enabled);
        QFETCH(int, code);
        QFETCH(QString, says);
        DataFolder data;
        const Setting<bool> &setting = Settings::SqlServerEnabled;
        // Written as raw text, so any spelling reaches the file unchanged.
        QVERIFY(IniWriteString(setting.Section, setting.Key, enabled, data.Data + "/Config.ini"));
        QVERIFY(IniWriteString(Settings::SqlServerDataSource.Section, Settings::SqlServerDataSource.Key,
                               "127.0.0.1", data.Data + "/Config.ini"));
        QVERIFY(IniWriteString(Settings::SqlServerPort.Section, Settings::SqlServerPort.Key, "1",
                               data.Data + "/Config.ini"));
        const Run run = Ctl({"--data", data.Data, "backup"});
        QVERIFY2(run.Code == code && (run.Out + run.Err).contains(says),
                 qPrintable(QString("%1: %2%3").arg(run.Code).arg(run.Out, run.Err)));
    }

    // The remote settings from a terminal or a script: set, shown without the password,
    // switched on and off.
    void serverSettingsAreSetShownAndSwitched()
    {
        SettingsFolder folder;
        const QString secret = "s3cret!Pw";
        // The password arrives as one line on standard input. Its newline is not kept, since the
        // decrypted value equals the secret without it.
        Run run = CtlWithInput({"--data", folder.Data, "server", "set", "--host", "db.hotel", "--port", "6543",
                                "--database", "piaofang", "--user", "desk", "--sslmode", "require",
                                "--password-stdin"},
                               (secret + "\n").toUtf8());
        QVERIFY2(run.Code == 0, qPrintable(Said(run)));
        QCOMPARE(folder.Read(Settings::SqlServerDataSource), QString("db.hotel"));
        QCOMPARE(folder.Read(Settings::SqlServerPort), QString("6543"));
        QCOMPARE(folder.Read(Settings::SqlServerDatabase), QString("piaofang"));
        QCOMPARE(folder.Read(Settings::SqlServerUserID), QString("desk"));
        QCOMPARE(folder.Read(Settings::SqlServerSslMode), QString("require"));
        const QString stored = folder.Read(Settings::SqlServerPassword);
        // The stored form never holds the plain password, yet it decrypts back to it exactly.
        QVERIFY(!stored.contains(secret));
        QCOMPARE(DecryptString(stored, SqlServerCipherKey()).value_or("<bad>"), secret);
        // Setting nothing about the server does not switch to it.
        QCOMPARE(folder.Enabled(), QString("<none>"));

        run = Ctl({"--data", folder.Data, "server", "show"});
        QVERIFY2(run.Code == 0, qPrintable(Said(run)));
        // Each line must end with a newline. That way a port of 6543 cannot pass on a line reading
        // 65430.
        for (const QString line : {"使用远程数据库：否", "服务器名：db.hotel", "服务端口：6543", "数据库名：piaofang",
                                   "用户名：desk", "密码：已设置", "SSL 模式：require"})
            QVERIFY2(run.Out.contains(line + QString("\n")), qPrintable(line + "\n" + run.Out));
        QVERIFY(!(run.Out + run.Err).contains(secret));

        // Changing one thing keeps the rest, the password among them.
        run = Ctl({"--data", folder.Data, "server", "set", "--port", "5433"});
        QVERIFY2(run.Code == 0, qPrintable(Said(run)));
        QCOMPARE(folder.Read(Settings::SqlServerPort), QString("5433"));
        QCOMPARE(folder.Read(Settings::SqlServerDataSource), QString("db.hotel"));
        // A set that gives no password leaves the stored one byte for byte.
        QCOMPARE(folder.Read(Settings::SqlServerPassword), stored);

        run = Ctl({"--data", folder.Data, "server", "enable"});
        QVERIFY2(run.Code == 0, qPrintable(Said(run)));
        // enable writes "1" and disable writes "0".
        QCOMPARE(folder.Enabled(), QString("1"));
        QVERIFY(Ctl({"--data", folder.Data, "server", "show"}).Out.contains("使用远程数据库：是"));
        run = Ctl({"--data", folder.Data, "server", "disable"});
        QVERIFY2(run.Code == 0, qPrintable(Said(run)));
        QCOMPARE(folder.Enabled(), QString("0"));

        // An empty password from a script clears it.
        run = CtlWithInput({"--data", folder.Data, "server", "set", "--password-stdin"}, "\n");
        QVERIFY2(run.Code == 0, qPrintable(Said(run)));
        // Contrast with the refusal rows, where empty input with no line at all is a usage error.
        QVERIFY(Ctl({"--data", folder.Data, "server", "show"}).Out.contains("密码：未设置"));
    }

    // Refused with the tool's usage code or a failure, the settings untouched, and a
    // password typed where it does not belong never repeated.
    void serverSettingsRefuseWhatTheyCannotKeep_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        // Empty input closes standard input with no line in it.
        const QByteArray none;
        QTest::newRow("password as an argument")
            << QStringList{"server", "set", "--password", "Hunter22"} << none << 2 << "密码不能写在命令行上";
        QTest::newRow("password glued to its option")
            << QStringList{"server", "set", "--password=Hunter22"} << none << 2 << "密码不能写在命令行上";
        QTest::newRow("password as a stray word")
            << QStringList{"server", "set", "--host", "h", "Hunter22"} << none << 2 << "不需要参数";
        QTest::newRow("no terminal to ask on")
            << QStringList{"server", "set", "--ask-password"} << none << 2 << "--password-stdin";
        QTest::newRow("nothing to set") << QStringList{"server", "set"} << none << 2 << "至少一个选项";
        QTest::newRow("port out of range") << QStringList{"server", "set", "--port", "70000"} << none << 2
                                           << "1 到 65535";
        QTest::newRow("port not a number") << QStringList{"server", "set", "--port", "pg"} << none << 2
                                           << "1 到 65535";
        QTest::newRow("unknown ssl mode") << QStringList{"server", "set", "--sslmode", "maybe"} << none << 2
                                          << "--sslmode 只能是";
        QTest::newRow("empty database") << QStringList{"server", "set", "--database", " "} << none << 2
                                        << "--database 不能为空";
        QTest::newRow("option without value") << QStringList{"server", "set", "--host"} << none << 2
                                              << "--host 需要一个值";
        QTest::newRow("server option elsewhere") << QStringList{"backup", "--host", "h"} << none << 2
                                                 << "只用于 server set";
        QTest::newRow("option for show") << QStringList{"server", "show", "--user", "u"} << none << 2
                                         << "只用于 server set";
        QTest::newRow("no action") << QStringList{"server"} << none << 2 << "show、set、test";
        QTest::newRow("unknown action") << QStringList{"server", "drop"} << none << 2 << "未知的 server 命令";
        // A password with characters the stored form cannot keep is a failure, code 1, not a usage
        // error.
        QTest::newRow("password lost by the stored form")
            << QStringList{"server", "set", "--password-stdin"} << QByteArray("密码Hunter22\n") << 1
            << "不能保存的字符";
        QTest::newRow("stdin without a line") << QStringList{"server", "set", "--password-stdin"} << none << 2
                                              << "标准输入中没有密码";
        QTest::newRow("enable without a database") << QStringList{"server", "enable"} << none << 1
                                                   << "还没有设置服务器上的数据库";
        QTest::newRow("test without a database") << QStringList{"server", "test"} << none << 1
                                                 << "没有设置服务器上的数据库";
    }

    void serverSettingsRefuseWhatTheyCannotKeep()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(int, code);
        QFETCH(QString, says);
        SettingsFolder folder;
        QFile config(folder.Config);
        QVERIFY(config.open(QIODevice::ReadOnly));
        // The settings file is read as bytes before the run, to prove that a refused command wrote
        // nothing.
        const QByteArray before = config.readAll();
        config.close();
        const Run run = CtlWithInput(QStringList{"--data", folder.Data} + arguments, input);
        QVERIFY2(run.Code == code && (run.Out + run.Err).contains(says), qPrintable(Said(run)));
        // No row's output may echo the password, whatever the refusal.
        QVERIFY2(!(run.Out + run.Err).contains("Hunter22"), qPrintable(Said(run)));
        QVERIFY(config.open(QIODevice::ReadOnly));
        QCOMPARE(config.readAll(), before);
    }

    // The way out of an Enabled nobody can read is the tool's own switch.
    void anUnreadableSwitchIsPutRightWithTheTool()
    {
        SettingsFolder folder;
        QVERIFY(IniWriteString(Settings::SqlServerEnabled.Section, Settings::SqlServerEnabled.Key, "maybe",
                               folder.Config));
        // With the switch unreadable, even a list of a named folder stops with the usage code.
        QCOMPARE(Ctl({"--data", folder.Data, "list", folder.Root.path()}).Code, 2);
        const Run shown = Ctl({"--data", folder.Data, "server", "show"});
        // show still works, and it names the raw value so the operator can see what is wrong.
        QVERIFY2(shown.Code == 0 && shown.Out.contains("使用远程数据库：无法识别（Enabled=maybe）"),
                 qPrintable(Said(shown)));
        const Run run = Ctl({"--data", folder.Data, "server", "disable"});
        QVERIFY2(run.Code == 0, qPrintable(Said(run)));
        QCOMPARE(folder.Enabled(), QString("0"));
        // After disable writes "0", the same list succeeds.
        QCOMPARE(Ctl({"--data", folder.Data, "list", folder.Root.path()}).Code, 0);
    }

    // test connects with what is stored and says what to look at when it cannot.
    void serverTestSaysWhyInTheOperatorsWords_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        QTest::newRow("nothing listens on the port") << "closed port" << 1 << "拒绝连接：数据库服务没有运行，或端口不对";
        QTest::newRow("the right settings") << "" << 0 << "连接成功";
        QTest::newRow("a wrong password") << "password" << 1 << "或密码不对";
        QTest::newRow("a database that is not there") << "database" << 1 << "服务器上没有数据库“no_such_db”";
        QTest::newRow("an account that is not there") << "user" << 1 << "或密码不对";
    }

    void serverTestSaysWhyInTheOperatorsWords()
    {
        QFETCH(QString, change);
        QFETCH(int, code);
        QFETCH(QString, says);
        // The account comes from the test server settings when they are present.
        std::optional<ServerSettings> account = TestServerAccount();
        // Without a server only the closed-port row runs.
        if (!account && change != "closed port")
            QSKIP("no test server (PIAOFANG_TEST_PG* not set; scripts/test starts one)");
        // The account built here is only a starting point. The closed-port branch replaces its
        // host and port below.
        if (!account)
            account = ServerSettings{"127.0.0.1", 5432, "postgres", "piaofang", "x", "disable"};
        if (change == "closed port") {
            // A port only the system may open, where no database listens.
            account->Host = "127.0.0.1";
            // Port 1 is a privileged port where no database service is expected to listen.
            account->Port = 1;
        } else if (change == "password") {
            account->Password += "-wrong";
        } else if (change == "database") {
            account->Database = "no_such_db";
        } else if (change == "user") {
            account->User = "no_such_user";
        }
        SettingsFolder folder;
        UseServerIn(folder.Config, *account, false);
        const Run run = Ctl({"--data", folder.Data, "server", "test"});
        QVERIFY2(run.Code == code && (run.Out + run.Err).contains(says), qPrintable(Said(run)));
        // Checked only for a non-empty password, because contains of an empty string is always
        // true.
        if (!account->Password.isEmpty())
            QVERIFY(!(run.Out + run.Err).contains(account->Password));
    }

    // A desk that never set its running number gives 0000001 first; the server's counter
    // after the move says the same, and the comparison names the highest IDs.
    void migrateWithoutARunningNumberStartsTheCounterWhereTheDeskWould()
    {
        QSKIP_WITHOUT_TEST_SERVER();
        ServerDataFolder data;
        QVERIFY2(data.Server.IsValid(), qPrintable(data.Server.Error()));
        // The running number is absent from the settings before the move.
        QCOMPARE(IniReadString(Settings::ReceiptNOBeginNum.Section, Settings::ReceiptNOBeginNum.Key, "<none>",
                               data.Config),
                 QString("<none>"));
        const Run run = Ctl({"--data", data.Data, "migrate", "--to-server"});
        QVERIFY2(run.Code == 0, qPrintable(Said(run)));
        QVERIFY2(run.Out.contains("流水号：0000001"), qPrintable(run.Out));
        // The backreferences require both sides to match, so a line like "N / N" for the rows and
        // "M / M" for the highest ID passes only when server and file agree.
        const QRegularExpression remarks("tb_Remark：行数 (\\d+) / \\1，最大ID (\\d+) / \\2  一致");
        const QRegularExpressionMatch match = remarks.match(run.Out);
        // The server must hold at least as many remarks as the rows the folder was filled with.
        QVERIFY2(match.hasMatch() && match.captured(2).toInt() >= 6001, qPrintable(run.Out));
        const QString name = "counter-check";
        {
            QSqlDatabase db = OpenServerConnection(data.Server.Settings(), name);
            QVERIFY(db.isOpen());
            QSqlQuery query(db);
            // The server keeps the counter as text in tb_Counter, and after the move it must read
            // "0000001".
            QVERIFY(query.exec("select Value from tb_Counter where Name = 'ReceiptNOBeginNum'") && query.next());
            QVERIFY(!query.isNull(0));
            QCOMPARE(query.value(0).toString(), QString("0000001"));
        }
        QSqlDatabase::removeDatabase(name);
    }

    void keepRemovesTheOldestBeyondN()
    {
        DataFolder data;
        QDir().mkpath(data.Backups);
        // Three older backups with names from BackupFileName. The tool's own backup makes a
        // fourth, and --keep 2 must leave only two.
        for (int day = 1; day <= 3; ++day)
            QVERIFY(
                MakeSqliteBackups(data.Database)
                    ->Backup(data.Backups, BackupFileName(QDateTime(QDate(2018, 1, day), QTime(9, 0))), {})
                    .Ok);
        const Run run = Ctl({"--data", data.Data, "backup", "--keep", "2"});
        QCOMPARE(run.Code, 0);
        const QStringList kept = FinalBackups(data.Backups);
        QCOMPARE(kept.size(), 2);
        // entryList sorts by name, and the names hold the time, so the first name kept is the
        // newest of the three old ones. The tool's new backup sorts after it, and the two older
        // ones are gone.
        QCOMPARE(kept.first(), QString("Data_2018_01_03_09：00：00.bak"));
    }

    // The guests' ID-card numbers are in every copy of the database: the backup, the safety
    // copy and the restored database keep the database's bits, whatever the umask would
    // give a new file (0644 under 022, 0600 under 077).
    void copiesKeepTheDatabasesBits_data()
    {
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("bits");
        QTest::newRow("umask 022, owner only") << 022 << 0600;
        // Under umask 077 a new file would be 0600, so keeping 0640 shows the group bit comes from
        // the database, not from the umask.
        QTest::newRow("umask 077, owner and group") << 077 << 0640;
    }

    void copiesKeepTheDatabasesBits()
    {
        QFETCH(int, umask);
        QFETCH(int, bits);
        DataFolder data;
        const ScopedUmask mask(mode_t(umask & 0777));
        // The database gets the row's bits before any copy is made.
        QVERIFY(::chmod(QFile::encodeName(data.Database).constData(), mode_t(bits)) == 0);
        Run run = Ctl({"--data", data.Data, "backup"});
        QVERIFY2(run.Code == 0, qPrintable(run.Out + run.Err));
        const QString backup = run.Out.trimmed();
        QCOMPARE(FileBits(backup), bits);

        run = Ctl({"--data", data.Data, "restore", backup});
        QVERIFY2(run.Code == 0, qPrintable(run.Out + run.Err));
        QCOMPARE(FileBits(data.Database), bits);
        // The safety copy made before the restore carries its own suffix. Exactly one exists after
        // one restore.
        const QStringList safety = QDir(data.Backups).entryList({"Data_*_还原前.bak"});
        QCOMPARE(safety.size(), 1);
        QCOMPARE(FileBits(data.Backups + "/" + safety.first()), bits);
    }

    void aKilledBackupNeverLeavesAPartialBackup()
    {
        DataFolder data;
        // How long an uncut backup takes here, so the kills land all along it.
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(Ctl({"--data", data.Data, "backup", "--to", data.Root.path() + "/whole"}).Code, 0);
        // At least 50 ms, so bounded() gets a positive limit.
        const int whole = qMax(50, int(timer.elapsed()));
        int cut = 0;
        for (int round = 0; round < 30; ++round) {
            const QString folder = data.Root.path() + QString("/kill%1").arg(round);
            // A delay between 0 and 1.5 times a whole backup, so some kills land after the end.
            // With a whole of 400 ms the delay falls between 0 and 599 ms.
            const int delay = QRandomGenerator::global()->bounded(whole * 3 / 2);
            cut += KillAfter({"--data", data.Data, "backup", "--to", folder}, delay) ? 1 : 0;
            // Any file under a final name, whether the run was cut or not, must verify and carry
            // the original marker.
            for (const QString &name : FinalBackups(folder)) {
                const MaintenanceOutcome verdict = VerifyBackupFile(folder + "/" + name);
                QVERIFY2(verdict.Ok, qPrintable(name + ": " + verdict.Reason));
                QCOMPARE(Marker(folder + "/" + name), QString("marker-A"));
            }
        }
        qInfo("%d of 30 backups killed before they ended", cut);
        // The message names the likely cause: the database is too small for the copy to be cut on
        // this machine.
        QVERIFY2(cut > 0, "no backup was cut; the database is too small for this machine");
        // Leftovers of killed copies go with the next backup into the folder.
        const QString folder = data.Root.path() + "/kill0";
        // Backup names have one-second resolution, so waiting past a second keeps this backup's
        // name apart from one an earlier round may have finished.
        QTest::qWait(1100);
        QCOMPARE(Ctl({"--data", data.Data, "backup", "--to", folder}).Code, 0);
        // Hidden temporaries, with a dot in front and .tmp in the name, must all be gone from the
        // folder.
        QCOMPARE(QDir(folder).entryList({".*.tmp*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // What killed commands leave in the backup and data folders goes at the next start of
    // the tool, whatever that start is for.
    void aStartRemovesWhatKilledCommandsLeft()
    {
        DataFolder data;
        const QString backup = data.Root.path() + "/B.bak";
        QCOMPARE(Ctl({"--data", data.Data, "backup", "--to", data.Root.path()}).Code, 0);
        // The backup gets a fixed name, so later rounds can restore from it.
        QVERIFY(QFile::rename(data.Root.path() + "/" + FinalBackups(data.Root.path()).first(), backup));
        // Lists hidden temporaries in the backup folder, the data folder and the cut backup
        // folder.
        const auto temporaries = [&data] {
            QStringList left;
            for (const QString &folder : {data.Backups, data.Data, data.Root.path() + "/cut"})
                left += QDir(folder).entryList({".*.tmp*"}, QDir::Files | QDir::Hidden);
            return left;
        };
        int cut = 0;
        // Up to 40 rounds. It stops as soon as two rounds have left temporaries behind.
        for (int round = 0; round < 40 && cut < 2; ++round) {
            // Waits until 5 ms past the next whole second, so each command starts in a second of
            // its own. At .300 it waits 705 ms.
            QTest::qWait(1000 - QTime::currentTime().msec() + 5);
            const bool backingUp = round % 2 == 0;
            KillAfter(backingUp
                          ? QStringList{"--data", data.Data, "backup", "--to", data.Root.path() + "/cut"}
                          : QStringList{"--data", data.Data, "restore", backup},
                      30 + round * 15);
            // A round counts as cut only when temporaries are left after it.
            cut += temporaries().isEmpty() ? 0 : 1;
        }
        QVERIFY2(cut > 0, "no command was cut while it wrote");
        // A list is a start for something else entirely. Anything but a usage error will do before
        // checking the folders are clean.
        const Run start = Ctl({"--data", data.Data, "list", data.Backups});
        QVERIFY2(start.Code != 2, qPrintable(start.Out + start.Err));
        QCOMPARE(temporaries(), QStringList());
    }

    void aKilledRestoreLeavesTheOldOrTheNewDatabase()
    {
        DataFolder data;
        const QString fileB = data.Root.path() + "/B.bak";
        // Plain file copies of the database. B is relabelled with the second marker and A keeps
        // the first, so the result tells which one was restored.
        QVERIFY(QFile::copy(data.Database, fileB));
        QVERIFY(SetMarker(fileB, "marker-B"));
        const QString fileA = data.Root.path() + "/A.bak";
        QVERIFY(QFile::copy(data.Database, fileA));

        QElapsedTimer timer;
        timer.start();
        // A full restore times the command and leaves the database as B.
        QCOMPARE(Ctl({"--data", data.Data, "restore", fileB}).Code, 0);
        const int whole = qMax(50, int(timer.elapsed()));
        QSet<QString> seen;
        int cut = 0;
        for (int round = 0; round < 20; ++round) {
            // Each round in a second of its own, or its safety copy would be refused. A third
            // of the rounds run to the end, so both outcomes are seen.
            QTest::qWait(1000 - QTime::currentTime().msec() + 5);
            // Rounds alternate the source, so a cut restore that keeps the old database and one
            // that reaches the new one can both be recognised.
            const QString from = round % 2 == 0 ? fileA : fileB;
            const int delay = QRandomGenerator::global()->bounded(whole * 3 / 2);
            cut += KillAfter({"--data", data.Data, "restore", from}, delay) ? 1 : 0;
            // After every kill, the database must verify and leave no rollback journal. Its marker
            // must be one of the two known ones.
            const MaintenanceOutcome verdict = VerifyBackupFile(data.Database);
            QVERIFY2(verdict.Ok, qPrintable(verdict.Reason));
            QVERIFY(!QFileInfo::exists(data.Database + "-journal"));
            const QString marker = Marker(data.Database);
            QVERIFY2(marker == "marker-A" || marker == "marker-B", qPrintable(marker));
            seen.insert(marker);
        }
        qInfo("%d of 20 restores killed before they ended, ended as %s", cut,
              qPrintable(QStringList(seen.values()).join(", ")));
        QVERIFY2(cut > 0, "no restore was cut; the database is too small for this machine");
        // Every safety copy under a final name in the backup folder must still verify.
        for (const QString &name : FinalBackups(data.Backups))
            QVERIFY2(VerifyBackupFile(data.Backups + "/" + name).Ok, qPrintable(name));
    }
};

// Runs the tests with a QCoreApplication and no GUI. The .moc include is there because the class
// with Q_OBJECT is defined in this file.
QTEST_GUILESS_MAIN(TestPiaofangctl)
#include "tst_piaofangctl.moc"
