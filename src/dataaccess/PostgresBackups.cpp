// The backups of a server database, made and put back by PostgreSQL's own tools (pg_dump
// and pg_restore, from the PATH or the installed PostgreSQL). The password reaches the
// tools through a password file of this process alone, never on a command line.
#include "dataaccess/ADOHelper.h"
#include "dataaccess/BackupSteps.h"
#include "dataaccess/DatabaseBackups.h"
#include "dataaccess/DatabaseSchema.h"
#include "dataaccess/ServerDatabase.h"
#include "dataaccess/ServerDumpCheck.h"

#include "common/PublishedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>
#include <QVersionNumber>

#include <optional>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

using namespace BackupSteps;

namespace {

// The tool from the PATH (Debian's wrapper there picks the version that fits the
// server), else from the newest PostgreSQL installed.
QString FindTool(const QString &name)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    QList<QVersionNumber> versions;
    const QStringList folders
        = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &folder : folders)
        versions.append(QVersionNumber::fromString(folder));
    std::sort(versions.begin(), versions.end(), std::greater<>());
    for (const QVersionNumber &version : versions) {
        const QString candidate
            = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(version.toString(), name);
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    }
    return {};
}

// A value in a libpq connection string: quoted, with its quotes and backslashes escaped,
// so a database name never adds a parameter of its own.
QString ConninfoValue(const QString &value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// Where and as whom the tools connect, each value an argument of its own ("--x=value", so
// none is ever taken for an option). The password is not among them.
QStringList ConnectionArguments(const ServerSettings &server)
{
    QStringList arguments;
    if (!server.Host.isEmpty())
        arguments << QStringLiteral("--host=") + server.Host;
    arguments << QStringLiteral("--port=%1").arg(server.Port);
    if (!server.User.isEmpty())
        arguments << QStringLiteral("--username=") + server.User;
    // A tool run from a window or a timer has nobody to type a password.
    arguments << QStringLiteral("--no-password");
    arguments << QStringLiteral("--dbname=dbname=") + ConninfoValue(server.Database);
    return arguments;
}

// The first lines a tool wrote about what went wrong.
QString ToolMessage(const QByteArray &errorOutput)
{
    QStringList lines;
    const QStringList all = QString::fromLocal8Bit(errorOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : all) {
        if (lines.size() == 3)
            break;
        lines.append(line.trimmed());
    }
    return lines.join(QStringLiteral("；"));
}

struct ToolRun
{
    bool Ok = false;
    QByteArray Output;
    QString Reason; // why not, when !Ok
};

// Runs a PostgreSQL tool without a shell. For a server, the password travels in the child's
// environment (PGPASSWORD), which only this user and the administrator can read, and which
// ends with the child: no file holding it can outlive a killed tool. The SSL mode and the
// program's name travel the same way.
ToolRun RunTool(const QString &name, const QStringList &arguments, const ServerSettings *server,
                const CopyProgress &progress)
{
    ToolRun run;
    const QString program = FindTool(name);
    if (program.isEmpty()) {
        run.Reason = TranslateText(
                         QStringLiteral(
                             "找不到 PostgreSQL 的 %1 程序，请安装 PostgreSQL 客户端（postgresql-client）"))
                         .arg(name);
        return run;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (server) {
        if (!server->Password.isEmpty()) {
            environment.insert(QStringLiteral("PGPASSWORD"), server->Password);
            environment.remove(QStringLiteral("PGPASSFILE"));
        }
        // As the program's own connection does: a hand-edited mode libpq does not know is
        // taken for the default instead of failing every backup.
        static const QStringList modes{QStringLiteral("disable"),   QStringLiteral("allow"),
                                       QStringLiteral("prefer"),    QStringLiteral("require"),
                                       QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
        environment.insert(QStringLiteral("PGSSLMODE"),
                           modes.contains(server->SslMode) ? server->SslMode : QStringLiteral("prefer"));
        environment.insert(QStringLiteral("PGAPPNAME"), QStringLiteral("piaofang-") + name);
        environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    // The tool dies with the program: a killed backup leaves no pg_dump behind writing on.
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    });
    process.start();
    if (!process.waitForStarted()) {
        run.Reason = TranslateText(QStringLiteral("无法运行 %1：%2")).arg(name, process.errorString());
        return run;
    }
    while (!process.waitForFinished(200)) {
        if (process.state() == QProcess::NotRunning)
            break;
        if (progress)
            progress(0, 0);
    }
    run.Output = process.readAllStandardOutput();
    const QByteArray errorOutput = process.readAllStandardError();
    run.Ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!run.Ok) {
        run.Reason = ToolMessage(errorOutput);
        if (run.Reason.isEmpty())
            run.Reason = TranslateText(QStringLiteral("%1 意外结束（%2）")).arg(name).arg(process.exitCode());
    }
    return run;
}

QString DumpProblems(const QString &file, const CopyProgress &progress)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    const ToolRun listing
        = RunTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), path}, nullptr, progress);
    if (!listing.Ok)
        return TranslateText(QStringLiteral("备份文件已损坏（%1）")).arg(listing.Reason);
    // "226; 1259 16590 TABLE public tb_room piaofang"
    static const QRegularExpression tableLine(QStringLiteral("^\\d+; \\d+ \\d+ TABLE \\S+ (\\S+) "),
                                              QRegularExpression::MultilineOption);
    QSet<QString> present;
    for (QRegularExpressionMatchIterator it = tableLine.globalMatch(QString::fromUtf8(listing.Output));
         it.hasNext();)
        present.insert(it.next().captured(1).toLower());
    QStringList problems;
    for (const DatabaseTable &table : DatabaseTables()) {
        if (!present.contains(table.Name.toLower()))
            problems.append(TranslateText(QStringLiteral("缺少数据表 %1")).arg(table.Name));
    }
    if (!problems.isEmpty())
        return problems.join(QStringLiteral("；"));
    if (const QString foreign = ForeignDumpObjects(listing.Output); !foreign.isEmpty())
        return foreign;
    // The table of contents sits at the start; only reading every block finds a cut or
    // damaged file.
    const ToolRun reading
        = RunTool(QStringLiteral("pg_restore"), {QStringLiteral("--file=") + QProcess::nullDevice(), path},
                  nullptr, progress);
    if (!reading.Ok)
        return TranslateText(QStringLiteral("备份文件已损坏（%1）")).arg(reading.Reason);
    return {};
}

// The other sessions on the server's database, one line each: program, account and
// address. nullopt (with error) when the server cannot be asked.
std::optional<QStringList> OtherServerSessions(const QSqlDatabase &db, QString *error)
{
    QSqlQuery query(db);
    // Without the right to see other accounts' sessions their address reads as null; they
    // are still counted.
    if (!query.exec(QStringLiteral(
            "select coalesce(nullif(application_name, ''), '?'), coalesce(usename, '?'), "
            "host(client_addr), client_port from pg_stat_activity where datname = current_database() "
            "and pid <> pg_backend_pid() and backend_type = 'client backend' order by "
            "backend_start"))) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    QStringList sessions;
    while (query.next()) {
        QString address = query.value(2).toString();
        if (address.isEmpty())
            address = query.value(3).toInt() == -1 ? TranslateText(QStringLiteral("本机"))
                                                   : TranslateText(QStringLiteral("地址不明"));
        sessions.append(
            QStringLiteral("%1（%2@%3）").arg(query.value(0).toString(), query.value(1).toString(), address));
    }
    return sessions;
}

// The session a restore holds for its whole run: it has the database's restore lock, which
// every desk needs (shared) to connect, so no desk comes in between the check and the end
// of pg_restore. The server lets the lock go with the session, so a killed tool or a
// machine that went away cannot keep the desks out.
class RestoreLock
{
public:
    explicit RestoreLock(const ServerSettings &server) { FDb = OpenServerConnection(server, FName, &FError); }
    ~RestoreLock()
    {
        FDb.close();
        FDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(FName);
    }
    RestoreLock(const RestoreLock &) = delete;
    RestoreLock &operator=(const RestoreLock &) = delete;

    // nullopt with Error() when the server cannot be asked; the sessions in the way, none
    // when the lock is held.
    std::optional<QStringList> Take()
    {
        if (!FDb.isOpen())
            return std::nullopt;
        QSqlQuery query(FDb);
        query.prepare(QStringLiteral("select pg_try_advisory_lock(?)"));
        query.addBindValue(ServerRestoreLockKey);
        if (!query.exec() || !query.next()) {
            FError = query.lastError().text();
            return std::nullopt;
        }
        const bool locked = query.value(0).toBool();
        std::optional<QStringList> sessions = OtherServerSessions(FDb, &FError);
        if (sessions && !locked && sessions->isEmpty())
            sessions->append(TranslateText(QStringLiteral("另一次还原")));
        return sessions;
    }
    QString Error() const { return FError; }

private:
    const QString FName = QStringLiteral("piaofang-restore-") + QUuid::createUuid().toString(QUuid::Id128);
    QSqlDatabase FDb;
    QString FError;
};

class PostgresBackups final : public DatabaseBackups
{
public:
    explicit PostgresBackups(const ServerSettings &server)
        : FServer(server)
    {}

    // With options.Check the dump is read through once before it gets its name. A dump
    // holds the same guests' data as the database: only this user may read it.
    MaintenanceOutcome Backup(const QString &folder, const QString &fileName,
                              const BackupOptions &options) const override
    {
        QString target;
        if (const QString problem = PrepareFolder(folder, fileName, &target); !problem.isEmpty())
            return Failed(problem);
        PublishedFile dump(target, PublishedFileMode{0600}, ExistingTarget::Keep);
        QString reason;
        if (const int error = dump.Create(); error != 0)
            reason = TranslateText(QStringLiteral("无法写入备份文件：%1")).arg(FileErrorText(error));
        if (reason.isEmpty()) {
            QStringList arguments{QStringLiteral("--format=custom"),
                                  QStringLiteral("--file=") + dump.TemporaryPath()};
            arguments += ConnectionArguments(FServer);
            const ToolRun run = RunTool(QStringLiteral("pg_dump"), arguments, &FServer, options.Progress);
            if (!run.Ok)
                reason = TranslateText(QStringLiteral("无法导出服务器上的数据库：%1")).arg(run.Reason);
        }
        if (reason.isEmpty() && options.Check) {
            reason = DumpProblems(dump.TemporaryPath(), options.Progress);
            if (!reason.isEmpty())
                reason = TranslateText(QStringLiteral("备份文件校验失败：%1")).arg(reason);
        }
        if (reason.isEmpty()) {
            if (const int error = dump.Publish(); error != 0)
                reason = PublishProblem(error, fileName);
        }
        if (!reason.isEmpty())
            return Failed(reason);
        return {true, {}, target};
    }

    // pg_restore reads the dump's table of contents, finds the six tables there and reads
    // every block of data to the end.
    MaintenanceOutcome Verify(const QString &file, const CopyProgress &progress) const override
    {
        if (const QString problem = FileProblem(file); !problem.isEmpty())
            return Failed(problem);
        if (!IsServerDumpFile(file))
            return Failed(IsSqliteFile(file) ? TranslateText(
                              QStringLiteral("这是本地数据库的备份，不能还原到服务器上的数据库"))
                                             : TranslateText(QStringLiteral("不是服务器数据库的备份文件")));
        const QString reason = DumpProblems(file, progress);
        if (!reason.isEmpty())
            return Failed(reason);
        return {true, {}, file};
    }

    // Refused while other sessions are on the database (naming them); the restore runs in
    // one transaction, so a failure leaves the database as it was.
    MaintenanceOutcome Restore(const QString &file, const RestoreOptions &options) const override
    {
        const MaintenanceOutcome verified = Verify(file, options.Progress);
        if (!verified.Ok)
            return verified;

        // Restoring under a desk that is working would pull its tables away mid-receipt; one
        // that connected after the check would store receipts the restore then drops.
        CloseDatabaseConnection();
        RestoreLock lock(FServer);
        const std::optional<QStringList> sessions = lock.Take();
        if (!sessions)
            return Failed(TranslateText(QStringLiteral("无法连接服务器上的数据库：%1")).arg(lock.Error()));
        if (!sessions->isEmpty()) {
            MaintenanceOutcome refused = Failed(
                TranslateText(
                    QStringLiteral("服务器上的数据库“%1”还有其他连接，请先让这些电脑退出程序再还原：%2"))
                    .arg(FServer.Database, sessions->join(QStringLiteral("、"))));
            refused.InUse = true;
            return refused;
        }

        BackupOptions safetyOptions;
        safetyOptions.Check = false;
        safetyOptions.Progress = options.Progress;
        const MaintenanceOutcome safety = Backup(options.BackupFolder, options.SafetyCopyName, safetyOptions);
        if (!safety.Ok)
            return Failed(TranslateText(QStringLiteral("无法保存还原前的数据：%1")).arg(safety.Reason));

        QStringList arguments{QStringLiteral("--single-transaction"), QStringLiteral("--clean"),
                              QStringLiteral("--if-exists"), QStringLiteral("--no-owner")};
        arguments += ConnectionArguments(FServer);
        arguments << QFileInfo(file).absoluteFilePath();
        const ToolRun restore = RunTool(QStringLiteral("pg_restore"), arguments, &FServer, options.Progress);
        if (!restore.Ok)
            return {false, TranslateText(QStringLiteral("无法还原服务器上的数据库：%1")).arg(restore.Reason),
                    safety.File};
        return {true, {}, safety.File};
    }

    QString DatabaseName() const override
    {
        return QStringLiteral("服务器上的数据库“%1”").arg(FServer.Database);
    }

private:
    ServerSettings FServer;
};

} // namespace

std::unique_ptr<DatabaseBackups> MakePostgresBackups(const ServerSettings &server)
{
    return std::make_unique<PostgresBackups>(server);
}
