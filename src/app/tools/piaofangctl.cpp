// piaofangctl: the backups of a desk from cron or a systemd timer, without a window, and
// the move of a desk's database to a shared server.
#include "common/AppPaths.h"
#include "common/PublishedFile.h"
#include "connection/DataFolder.h"
#include "connection/DataFolderLock.h"
#include "connection/DatabaseChoice.h"
#include "connection/ServerSettings.h"
#include "connection/TextCipher.h"
#include "core/IniHelper.h"
#include "maintenance/BackupFolder.h"
#include "maintenance/Backups.h"
#include "maintenance/ServerMigration.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// The numbers match the exit codes the usage text promises. InUse is returned only when a
// data-folder lock cannot be had, or when a restore reports that the database is in use.
enum ExitCode { Success = 0, Failure = 1, UsageError = 2, InUse = 3 };

// Printed whole to standard output by --help. Usage2 points the reader here instead of printing it
// on every mistake.
const char *const Usage
    = "用法: piaofangctl [--data 目录] <命令> [参数]\n"
      "\n"
      "命令:\n"
      "  backup [--to 目录] [--keep N]  备份数据库（与程序中的备份相同：复制、校验、再命名）。\n"
      "                                 --to: 备份目录，默认为 Config.ini 中的备份目录；\n"
      "                                 --keep: 只保留该目录中最新的 N 个备份（还原前的副本不计）。\n"
      "  verify 文件                    检查一个备份能否还原（与还原前的检查相同）。\n"
      "  restore 文件                   还原备份：检查、保存还原前的数据、一步替换数据库。\n"
      "                                 程序正在运行时拒绝还原。\n"
      "  list [目录]                    列出目录中的备份：时间、大小、检查结果；\n"
      "                                 默认为 Config.ini 中的备份目录。\n"
      "  migrate --to-server            把本地数据库迁移到 Config.ini 中设置的服务器数据库\n"
      "                                 （须为空的数据库），再逐表比较行数、最大ID和金额。\n"
      "  server show                    显示远程连接的设置（不显示密码，只说是否已设置）。\n"
      "  server set [选项]              修改远程连接的设置，只改给出的项：\n"
      "                                 --host 服务器名  --port 端口  --database 数据库名\n"
      "                                 --user 用户名    --sslmode disable|allow|prefer|require|\n"
      "                                 verify-ca|verify-full\n"
      "                                 --ask-password    在终端输入密码（不显示）；\n"
      "                                 --password-stdin  从标准输入读取密码（一行）。\n"
      "                                 密码不能写在命令行上。\n"
      "  server test                    用保存的设置连接服务器，连不上时说明原因。\n"
      "  server enable | disable        使用（Enabled=1）或不使用（Enabled=0）远程数据库；\n"
      "                                 程序下次启动时生效。\n"
      "\n"
      "在 Config.ini 中选择了“使用远程数据库”时，backup 导出服务器上的数据库（pg_dump），\n"
      "restore 把导出的文件还原到服务器上（pg_restore），有其他电脑连接时拒绝还原。\n"
      "\n"
      "选项:\n"
      "  --data 目录   数据目录（含 Data.db 和 Config.ini），与程序的选择相同：默认为环境变量\n"
      "                PIAOFANG_DATA，否则程序旁边的 Data/，否则 ~/.local/share/piaofang\n"
      "                （Config.ini 在 ~/.config/piaofang）\n"
      "  --version     显示版本\n"
      "  --help        显示本说明\n"
      "\n"
      "退出码: 0 成功；1 失败（原因见标准错误输出）；2 用法错误；\n"
      "        3 程序正在使用数据目录（或有其他电脑连接着服务器上的数据库）。\n";

// Results go to standard output, one line each in UTF-8, so a script can read them apart from the
// complaints.
void Out(const QString &text)
{
    std::fprintf(stdout, "%s\n", qUtf8Printable(text));
}

// Complaints go to standard error with the program name in front, so they stay out of captured
// output.
void Err(const QString &text)
{
    std::fprintf(stderr, "piaofangctl: %s\n", qUtf8Printable(text));
}

// Returns UsageError so that callers can write `return Usage2(...)` and exit with code 2 in one
// step.
int Usage2(const QString &problem)
{
    Err(problem);
    std::fprintf(stderr, "%s", "用 piaofangctl --help 查看用法。\n");
    return UsageError;
}

// Picks the largest unit below the next threshold, with one decimal above bytes. For example, 1023
// gives "1023 B", 1536 gives "1.5 KB" and 3 145 728 gives "3.0 MB". There is no unit above MB.
QString HumanSize(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(double(bytes) / 1024, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
}

// What server set was asked to change; a value absent stays as stored.
struct ServerChanges
{
    // Each optional is set only when its option was given. An option given with an empty value is
    // still "given", and ServerSet rejects it for --database and --user.
    std::optional<QString> Host;
    std::optional<QString> Port;
    std::optional<QString> Database;
    std::optional<QString> User;
    std::optional<QString> SslMode;
    // These two flags are mutually exclusive. ServerSet checks that only after parsing, so main
    // records both without complaint.
    bool AskPassword = false;
    bool PasswordFromStdin = false;

    // main and Server use this to reject server options on any other command. ServerSet uses it to
    // demand at least one change.
    bool Any() const
    {
        return Host || Port || Database || User || SslMode || AskPassword || PasswordFromStdin;
    }
};

// The setting an option of server set changes; nullptr for any other argument.
std::optional<QString> *ServerOption(ServerChanges &changes, const QString &argument)
{
    // The pointers point into the caller's changes, so main's loop can store an option's value
    // without knowing which field it belongs to.
    const std::pair<const char *, std::optional<QString> *> options[]
        = {{"--host", &changes.Host},
           {"--port", &changes.Port},
           {"--database", &changes.Database},
           {"--user", &changes.User},
           {"--sslmode", &changes.SslMode}};
    for (const auto &[name, target] : options) {
        if (argument == QLatin1String(name))
            return target;
    }
    // A null result sends main on to its other checks: --ask-password, --password-stdin, and
    // finally "unknown option".
    return nullptr;
}

// Whatever --data gave during parsing, main overwrites DataFolder and ConfigFolder with the
// folders it chose before running any command.
struct Arguments
{
    QString DataFolder;
    QString ConfigFolder;
    QString To;
    // Zero means no pruning. The parser accepts only values of 1 or more.
    int Keep = 0;
    bool ToServer = false;
    ServerChanges Server;
    // Every word after the command, in order. Each command checks how many it accepts.
    QStringList Positional;

    QString ConfigFile() const { return ConfigFolder + QStringLiteral("/Config.ini"); }
};

// The backup is made first and its path printed, and old backups are pruned only after that. A
// failed prune still lists the files it removed before failing, then exits with Failure even
// though the new backup exists.
int Backup(const Arguments &arguments)
{
    if (!arguments.Positional.isEmpty())
        return Usage2(QStringLiteral("backup 不需要参数：%1").arg(arguments.Positional.join(' ')));
    // --to was already rejected when empty or blank, so an empty To here always means it was not
    // given.
    const QString folder = arguments.To.isEmpty() ? BackupFolderOf(arguments.ConfigFile()) : arguments.To;
    // The file name comes from the current time. BackupDatabase decides the rest of the path
    // inside the folder.
    const MaintenanceOutcome outcome = BackupDatabase(folder, BackupFileName(QDateTime::currentDateTime()));
    if (!outcome.Ok) {
        Err(QStringLiteral("备份数据失败：%1").arg(outcome.Reason));
        return Failure;
    }
    // The only standard-output line on success apart from the pruning lines, so a script can take
    // the backup's path from it.
    Out(outcome.File);
    if (arguments.Keep > 0) {
        QStringList removed;
        QString error;
        const bool ok = RemoveOldBackups(folder, arguments.Keep, &removed, &error);
        for (const QString &file : removed)
            Out(QStringLiteral("已删除旧备份：%1").arg(file));
        if (!ok) {
            Err(error);
            return Failure;
        }
    }
    return Success;
}

// Verification needs exactly one file; with zero or two it is a usage error.
int Verify(const Arguments &arguments)
{
    if (arguments.Positional.size() != 1)
        return Usage2(QStringLiteral("verify 需要一个文件"));
    const MaintenanceOutcome outcome = VerifyBackupFile(arguments.Positional.first());
    if (!outcome.Ok) {
        Err(QStringLiteral("不能还原：%1").arg(outcome.Reason));
        return Failure;
    }
    Out(QStringLiteral("完好：%1").arg(arguments.Positional.first()));
    return Success;
}

// Restore needs exactly one file and an existing data folder, checked before the lock so a
// mistyped folder says so rather than "in use".
int Restore(const Arguments &arguments)
{
    if (arguments.Positional.size() != 1)
        return Usage2(QStringLiteral("restore 需要一个文件"));
    if (!QFileInfo(arguments.DataFolder).isDir()) {
        Err(QStringLiteral("还原数据失败：数据目录不存在：%1").arg(arguments.DataFolder));
        return Failure;
    }
    // Held until the end, so the program cannot start on a half-finished restore.
    const auto lock = DataFolderLock::Acquire(arguments.DataFolder, DataFolderLock::Mode::Exclusive, false);
    // A lock that cannot be had means the desk, or another restore, holds the folder. That exits
    // with InUse (3), not Failure.
    if (!lock) {
        Err(DataFolderInUseReason(arguments.DataFolder));
        return InUse;
    }
    const QString file = arguments.Positional.first();
    // The backup folder is where RestoreDatabase keeps the copy of the data from before the
    // restore, returned in outcome.File.
    const MaintenanceOutcome outcome
        = RestoreDatabase(file, BackupFolderOf(arguments.ConfigFile()), QDateTime::currentDateTime());
    // Checked before Ok, so a refusal because others are connected is reported as InUse and not as
    // a failed restore.
    if (outcome.InUse) {
        Err(outcome.Reason);
        return InUse;
    }
    if (!outcome.Ok) {
        Err(QStringLiteral("还原数据失败！%1").arg(outcome.Reason));
        // Even on failure the copy taken before the restore may exist. Its path is printed so the
        // operator can find it.
        if (!outcome.File.isEmpty())
            Err(QStringLiteral("还原前的数据：%1").arg(outcome.File));
        return Failure;
    }
    Out(QStringLiteral("已还原到%1：%2").arg(DatabaseInUseName(), file));
    if (!outcome.File.isEmpty())
        Out(QStringLiteral("还原前的数据：%1").arg(outcome.File));
    return Success;
}

// Lists at most one folder, the configured backup folder by default. It fails when the folder is
// missing.
int List(const Arguments &arguments)
{
    if (arguments.Positional.size() > 1)
        return Usage2(QStringLiteral("list 只需要一个目录"));
    const QString folder = arguments.Positional.isEmpty() ? BackupFolderOf(arguments.ConfigFile())
                                                          : arguments.Positional.first();
    if (!QFileInfo(folder).isDir()) {
        Err(QStringLiteral("目录不存在：%1").arg(folder));
        return Failure;
    }
    bool allIntact = true;
    // The second argument asks for the check results, which supply Intact and Reason for each
    // line.
    for (const BackupEntry &entry : ListBackups(folder, true)) {
        // One damaged backup makes the whole command exit with Failure. An empty folder lists
        // nothing and exits with Success.
        allIntact = allIntact && entry.Intact;
        // Columns are the time, the size right-justified to ten characters, the check result, and
        // the file name without its folder.
        Out(QStringLiteral("%1  %2  %3  %4")
                .arg(entry.Moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                     HumanSize(entry.Size).rightJustified(10),
                     entry.Intact ? QStringLiteral("完好") : QStringLiteral("损坏：") + entry.Reason,
                     QFileInfo(entry.File).fileName()));
    }
    return allIntact ? Success : Failure;
}

// Migration needs --to-server, no positional words, an existing Data.db, the folder to itself, and
// a database name in the server settings, checked in that order.
int Migrate(const Arguments &arguments)
{
    if (!arguments.ToServer)
        return Usage2(QStringLiteral("migrate 需要 --to-server"));
    if (!arguments.Positional.isEmpty())
        return Usage2(QStringLiteral("migrate 不需要参数：%1").arg(arguments.Positional.join(' ')));
    const QString database = arguments.DataFolder + QStringLiteral("/Data.db");
    if (!QFileInfo(database).isFile()) {
        Err(QStringLiteral("迁移失败：数据库文件不存在：%1").arg(database));
        return Failure;
    }
    // Receipts added at the desk during or after the move would stay behind in the file.
    const auto lock = DataFolderLock::Acquire(arguments.DataFolder, DataFolderLock::Mode::Exclusive, false);
    if (!lock) {
        Err(QStringLiteral("竹砾票坊正在使用这个数据目录，请先退出程序再迁移：%1").arg(arguments.DataFolder));
        return InUse;
    }
    const ServerSettings server = StoredServerSettingsOf(arguments.ConfigFile());
    if (server.Database.isEmpty()) {
        Err(QStringLiteral("迁移失败：Config.ini 中没有设置服务器上的数据库（远程设置）"));
        return Failure;
    }
    // The receipt number setting is read as text with its default, and goes to the server together
    // with the data.
    const Setting<QString> &running = Settings::ReceiptNOBeginNum;
    const QString runningNumber
        = IniReadString(running.Section, running.Key, running.Default, arguments.ConfigFile());
    // The two string arguments go in one call. The port is passed in its own call, as the number
    // it is stored as.
    Out(QStringLiteral("迁移 %1 → %2:%3/%4")
            .arg(database, server.Host)
            .arg(server.Port)
            .arg(server.Database));
    const MigrationOutcome outcome = MigrateToServer(database, runningNumber, server);
    // The comparison report is printed whether or not the move succeeded, so a failure shows how
    // far it got.
    for (const QString &line : outcome.Report)
        Out(line);
    if (!outcome.Ok) {
        Err(QStringLiteral("迁移失败：%1").arg(outcome.Reason));
        return Failure;
    }
    Out(QStringLiteral("迁移完成：各表的行数和金额一致。"));
    return Success;
}

// Serves both as the allowed values for --sslmode in ServerSet and as the test in ServerShow for
// whether a stored mode is shown as it is.
const QStringList SslModes{QStringLiteral("disable"),   QStringLiteral("allow"),
                           QStringLiteral("prefer"),    QStringLiteral("require"),
                           QStringLiteral("verify-ca"), QStringLiteral("verify-full")};

// Writes the text under the setting's own section and key. The result is false when the file
// cannot be written.
bool WriteServerSetting(const Setting<QString> &setting, const QString &value, const QString &configFile)
{
    return IniWriteString(setting.Section, setting.Key, value, configFile);
}

// Reads the raw stored text, or the setting's default when it is absent.
QString StoredText(const Setting<QString> &setting, const QString &configFile)
{
    return IniReadString(setting.Section, setting.Key, setting.Default, configFile);
}

// Only prints and always succeeds. The password is never shown, only whether one is set.
int ServerShow(const Arguments &arguments)
{
    const QString config = arguments.ConfigFile();
    const ServerSettings server = StoredServerSettingsOf(config);
    const QString port = StoredText(Settings::SqlServerPort, config).trimmed();
    // An empty stored value means no password was ever saved.
    const QString stored = StoredText(Settings::SqlServerPassword, config).trimmed();
    QString password = QStringLiteral("未设置");
    if (!stored.isEmpty()) {
        // An empty password is stored as its seed alone.
        const std::optional<QString> clear = DecryptString(stored, SqlServerCipherKey());
        // There are three outcomes. A value that cannot be decrypted asks for it to be set again,
        // a decrypted empty password counts as not set, and anything else counts as set.
        password = !clear ? QStringLiteral("无法读取，请重新设置") : clear->isEmpty() ? QStringLiteral("未设置")
                                                                                    : QStringLiteral("已设置");
    }
    // Read with an empty default rather than the setting's own, so that ParseEnabled can tell an
    // unrecognised value apart and it can be shown, cut to 40 characters.
    const QString enabledText
        = IniReadString(Settings::SqlServerEnabled.Section, Settings::SqlServerEnabled.Key, QString(), config);
    const std::optional<bool> enabled = ParseEnabled(enabledText);
    const QString mode = StoredText(Settings::SqlServerSslMode, config).trimmed();
    Out(QStringLiteral("配置文件：%1").arg(config));
    Out(QStringLiteral("使用远程数据库：%1")
            .arg(!enabled ? QStringLiteral("无法识别（Enabled=%1）").arg(enabledText.left(40))
                 : *enabled ? QStringLiteral("是")
                            : QStringLiteral("否")));
    Out(QStringLiteral("服务器名：%1").arg(server.Host));
    // The stored port is shown only when it equals the port the settings resolved to. Otherwise
    // the resolved port is marked as the default; for example, a stored "abc" shows the resolved
    // port with the default mark.
    Out(QStringLiteral("服务端口：%1").arg(port.isEmpty() || port != QString::number(server.Port)
                                               ? QStringLiteral("%1（默认）").arg(server.Port)
                                               : port));
    Out(QStringLiteral("数据库名：%1").arg(server.Database));
    Out(QStringLiteral("用户名：%1").arg(server.User));
    Out(QStringLiteral("密码：%1").arg(password));
    // Any mode outside SslModes, an empty one included, is shown as prefer, the default.
    Out(QStringLiteral("SSL 模式：%1").arg(SslModes.contains(mode) ? mode : QStringLiteral("prefer（默认）")));
    return Success;
}

// One line from the terminal with the echo off, or nullopt when there is no terminal.
std::optional<QString> PromptWithoutEcho(const char *prompt)
{
    // Without a terminal there is no echo to turn off, so the caller is told to use
    // --password-stdin instead.
    if (!::isatty(STDIN_FILENO))
        return std::nullopt;
    termios before{};
    if (::tcgetattr(STDIN_FILENO, &before) != 0)
        return std::nullopt;
    termios silent = before;
    silent.c_lflag &= ~tcflag_t(ECHO);
    // The prompt goes to standard error, so standard output carries only results.
    std::fprintf(stderr, "%s", prompt);
    std::fflush(stderr);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    std::string line;
    // Echo is put back before the read result is checked, so the terminal is restored even on end
    // of input.
    const bool read = bool(std::getline(std::cin, line));
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &before);
    // Ends the prompt's line, because the Enter key the operator pressed was not echoed.
    std::fprintf(stderr, "\n");
    if (!read)
        return std::nullopt;
    return QString::fromStdString(line);
}

// The first line of standard input, without its line end.
std::optional<QString> PasswordFromStdin()
{
    std::string line;
    // Returns nullopt only when nothing at all could be read. An empty first line gives an empty
    // password, not nullopt.
    if (!std::getline(std::cin, line) && line.empty())
        return std::nullopt;
    // Input with Windows line ends would otherwise keep a carriage return inside the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

// Every option is validated, and any password read and checked, before the first write. A rejected
// call therefore leaves Config.ini untouched.
int ServerSet(const Arguments &arguments)
{
    const ServerChanges &changes = arguments.Server;
    if (!changes.Any())
        return Usage2(QStringLiteral("server set 需要至少一个选项：--host、--port、--database、--user、--sslmode、"
                                     "--ask-password 或 --password-stdin"));
    if (changes.AskPassword && changes.PasswordFromStdin)
        return Usage2(QStringLiteral("--ask-password 和 --password-stdin 只能用一个"));
    if (changes.Port) {
        bool isNumber = false;
        // Spaces around the number are allowed. For example, " 5432 " passes, while "0", "70000"
        // and "54a" are usage errors.
        const int port = changes.Port->trimmed().toInt(&isNumber);
        if (!isNumber || port < 1 || port > 65535)
            return Usage2(QStringLiteral("--port 需要 1 到 65535 之间的整数"));
    }
    if (changes.SslMode && !SslModes.contains(*changes.SslMode))
        return Usage2(QStringLiteral("--sslmode 只能是 %1").arg(SslModes.join(QStringLiteral("、"))));
    // The host may be left empty, and ServerTest then shows it as localhost. A blank database or
    // user name is always refused.
    for (const auto &[value, option] : {std::pair{changes.Database, "--database"}, {changes.User, "--user"}}) {
        if (value && value->trimmed().isEmpty())
            return Usage2(QStringLiteral("%1 不能为空").arg(QLatin1String(option)));
    }

    std::optional<QString> password;
    if (changes.AskPassword) {
        password = PromptWithoutEcho("服务器密码：");
        if (!password)
            return Usage2(QStringLiteral("--ask-password 需要在终端中运行；在脚本中请用 --password-stdin"));
        const std::optional<QString> again = PromptWithoutEcho("再输入一次：");
        // A second prompt that fails gives nullopt, which never equals the first answer, so it is
        // reported as a mismatch.
        if (again != password) {
            Err(QStringLiteral("两次输入的密码不一样，设置没有改动。"));
            return Failure;
        }
    } else if (changes.PasswordFromStdin) {
        password = PasswordFromStdin();
        if (!password)
            return Usage2(QStringLiteral("--password-stdin：标准输入中没有密码"));
    }
    // The stored form keeps characters 1 to 255 only; any other would come back changed.
    if (password) {
        for (const QChar character : *password) {
            // For example, a Chinese character or any code point above 255 stops the command
            // before anything is written.
            if (character.unicode() == 0 || character.unicode() > 255) {
                Err(QStringLiteral("密码中有不能保存的字符（只能用字母、数字和常用符号），设置没有改动。"));
                return Failure;
            }
        }
    }

    const QString config = arguments.ConfigFile();
    bool written = true;
    // Values are trimmed before they are stored. Once a write fails, the later settings are
    // skipped, but those already written stay changed.
    auto write = [&](const Setting<QString> &setting, const std::optional<QString> &value) {
        if (value && written)
            written = WriteServerSetting(setting, value->trimmed(), config);
    };
    write(Settings::SqlServerDataSource, changes.Host);
    write(Settings::SqlServerPort, changes.Port);
    write(Settings::SqlServerDatabase, changes.Database);
    write(Settings::SqlServerUserID, changes.User);
    write(Settings::SqlServerSslMode, changes.SslMode);
    // The password is written last, encrypted with the server key and without trimming, since
    // spaces may be part of it.
    if (password && written)
        written = WriteServerSetting(Settings::SqlServerPassword, EncryptString(*password, SqlServerCipherKey()),
                                     config);
    if (!written) {
        Err(QStringLiteral("无法写入 %1").arg(config));
        return Failure;
    }
    Out(QStringLiteral("已保存远程连接的设置；正在运行的程序下次启动时生效。"));
    return Success;
}

// Uses the stored settings only; nothing is changed. It fails at once when no database name is
// set.
int ServerTest(const Arguments &arguments)
{
    const ServerSettings server = StoredServerSettingsOf(arguments.ConfigFile());
    if (server.Database.isEmpty()) {
        Err(QStringLiteral("连接失败：Config.ini 中没有设置服务器上的数据库（用 piaofangctl server set --database）"));
        return Failure;
    }
    const QString where = QStringLiteral("%1:%2/%3")
                              .arg(server.Host.isEmpty() ? QStringLiteral("localhost") : server.Host)
                              .arg(server.Port)
                              .arg(server.Database);
    // A connection name of this tool's own, removed right after the test so that no connection
    // stays registered.
    const QString name = QStringLiteral("piaofangctl-server-test");
    QString error;
    // The handle returned here is a temporary gone by the end of the statement, so the connection
    // can be removed on the next line.
    const bool connected = OpenServerConnection(server, name, &error).isOpen();
    QSqlDatabase::removeDatabase(name);
    if (!connected) {
        // The raw driver error is turned, with the settings, into a reason the operator can act
        // on.
        Err(QStringLiteral("连接 %1 失败：%2").arg(where, ServerConnectionProblem(error, server)));
        return Failure;
    }
    Out(QStringLiteral("连接成功：%1（用户 %2）").arg(where, server.User));
    return Success;
}

// Writes Enabled as a boolean. Switching on requires a database name, and switching off requires
// nothing.
int ServerEnable(const Arguments &arguments, bool on)
{
    const QString config = arguments.ConfigFile();
    // A desk switched to a server it has no settings for would only say at its next start
    // that it cannot connect.
    if (on && StoredServerSettingsOf(config).Database.isEmpty()) {
        Err(QStringLiteral("还没有设置服务器上的数据库，请先用 piaofangctl server set 设置。"));
        return Failure;
    }
    const Setting<bool> &enabled = Settings::SqlServerEnabled;
    if (!IniWriteBool(enabled.Section, enabled.Key, on, config)) {
        Err(QStringLiteral("无法写入 %1").arg(config));
        return Failure;
    }
    Out(on ? QStringLiteral("已选择使用远程数据库；程序下次启动时生效。")
           : QStringLiteral("已选择使用本地数据库；程序下次启动时生效。"));
    return Success;
}

int Server(const Arguments &arguments)
{
    // value(0) gives an empty action when the server command came alone, which ends in the message
    // listing the actions.
    const QString action = arguments.Positional.value(0);
    // Never echoed: a value here may be a password typed where it does not belong.
    if (arguments.Positional.size() > 1)
        return Usage2(QStringLiteral("server %1 不需要参数（密码请用 --ask-password 或 --password-stdin）")
                          .arg(action));
    // main only checks that the command is server, so options meant for set are refused here for
    // show, test, enable and disable.
    if (arguments.Server.Any() && action != QLatin1String("set"))
        return Usage2(QStringLiteral("--host、--port、--database、--user、--sslmode 和密码选项只用于 server set"));
    if (action == QLatin1String("show"))
        return ServerShow(arguments);
    if (action == QLatin1String("set"))
        return ServerSet(arguments);
    if (action == QLatin1String("test"))
        return ServerTest(arguments);
    if (action == QLatin1String("enable"))
        return ServerEnable(arguments, true);
    if (action == QLatin1String("disable"))
        return ServerEnable(arguments, false);
    return Usage2(action.isEmpty() ? QStringLiteral("server 需要 show、set、test、enable 或 disable")
                                   : QStringLiteral("未知的 server 命令：%1").arg(action));
}

} // namespace

// A core application needs no display, so the tool runs from cron or a timer.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The program name is dropped, leaving only the options and words.
    QStringList rest = app.arguments().mid(1);
    // The data folder the program would use here, and the paths below it, before anything
    // else: what a backup or export killed halfway left is cleared whatever the command.
    const qsizetype dataAt = rest.lastIndexOf(QStringLiteral("--data"));
    // The last --data wins, as in the loop below. When it is the final argument its value is
    // empty, the default places are used here, and the loop then reports the usage error.
    const DataFolders folders
        = ChooseDataFolders(ProcessDataFolderPlaces(dataAt >= 0 ? rest.value(dataAt + 1) : QString()));
    SetDataDirs(folders.Data, folders.Config);
    // Done before parsing, so even --help or a wrong option clears the unfinished temporaries.
    RemoveUnfinishedTemporaries();
    Arguments arguments;
    QString command;
    bool keepGiven = false;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QString &argument = rest.at(i);
        // Consumes the next argument as the option's value by advancing i. It returns false when
        // the option is the last argument.
        auto value = [&](QString *target) {
            if (i + 1 >= rest.size())
                return false;
            *target = rest.at(++i);
            return true;
        };
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            std::fprintf(stdout, "%s", Usage);
            return Success;
        } else if (argument == QLatin1String("--version")) {
            std::fprintf(stdout, "piaofangctl %s\n", PIAOFANG_VERSION);
            return Success;
        } else if (argument == QLatin1String("--data")) {
            if (!value(&arguments.DataFolder))
                return Usage2(QStringLiteral("--data 需要一个目录"));
        } else if (argument == QLatin1String("--to")) {
            // An empty folder is a mistake in a script, not a wish for the configured one.
            if (!value(&arguments.To) || arguments.To.trimmed().isEmpty())
                return Usage2(QStringLiteral("--to 需要一个目录"));
        } else if (argument == QLatin1String("--keep")) {
            QString number;
            bool ok = false;
            // With no value or non-numeric text, ok stays false. "0" and "-1" parse but are below
            // 1, so all of these are usage errors.
            if (value(&number))
                arguments.Keep = number.toInt(&ok);
            if (!ok || arguments.Keep < 1)
                return Usage2(QStringLiteral("--keep 需要一个不小于 1 的整数"));
            keepGiven = true;
        } else if (argument == QLatin1String("--to-server")) {
            arguments.ToServer = true;
        } else if (std::optional<QString> *option = ServerOption(arguments.Server, argument)) {
            QString given;
            if (!value(&given))
                return Usage2(QStringLiteral("%1 需要一个值").arg(argument));
            *option = given;
        } else if (argument == QLatin1String("--ask-password")) {
            arguments.Server.AskPassword = true;
        } else if (argument == QLatin1String("--password-stdin")) {
            arguments.Server.PasswordFromStdin = true;
        } else if (argument == QLatin1String("--password") || argument.startsWith(QLatin1String("--password="))) {
            // Not echoed, and not taken: a command line is seen by every user of the machine.
            return Usage2(QStringLiteral("密码不能写在命令行上：请用 --ask-password 在终端输入，"
                                         "或用 --password-stdin 从标准输入读取"));
        } else if (argument.startsWith(QLatin1String("--"))) {
            // Forms such as "--keep=3" or "--data=dir" are unknown here; only separate values are
            // taken.
            return Usage2(QStringLiteral("未知选项：%1").arg(argument));
        } else if (command.isEmpty()) {
            // The first word that is not an option is the command. Options may come before or
            // after it.
            command = argument;
        } else {
            arguments.Positional.append(argument);
        }
    }
    // The folders chosen before parsing, from the same --data value, replace whatever the loop
    // stored.
    arguments.DataFolder = folders.Data;
    arguments.ConfigFolder = folders.Config;
    // And what an earlier version's settings write left there when it was killed.
    RemoveStrayIniTemporaries(arguments.ConfigFile());
    // keepGiven is needed because Keep alone cannot show that --keep was given.
    if ((keepGiven || !arguments.To.isEmpty()) && command != QLatin1String("backup"))
        return Usage2(QStringLiteral("--to 和 --keep 只用于 backup"));
    if (arguments.ToServer && command != QLatin1String("migrate"))
        return Usage2(QStringLiteral("--to-server 只用于 migrate"));
    if (arguments.Server.Any() && command != QLatin1String("server"))
        return Usage2(QStringLiteral("--host、--port、--database、--user、--sslmode 和密码选项只用于 server set"));
    // Before the check of Enabled: these commands are how an unreadable one is put right.
    if (command == QLatin1String("server"))
        return Server(arguments);
    // The same database as the program at this data folder: the server when its settings
    // say so, never the local file instead.
    if (const QString problem = ServerEnabledProblem(arguments.ConfigFile()); !problem.isEmpty())
        return Usage2(problem);
    // The local database is named explicitly as Data.db in the chosen data folder, so it follows
    // --data.
    UseDatabase(ChooseDatabase(arguments.ConfigFile(), arguments.DataFolder + QStringLiteral("/Data.db")));
    if (command == QLatin1String("backup"))
        return Backup(arguments);
    if (command == QLatin1String("migrate"))
        return Migrate(arguments);
    if (command == QLatin1String("verify"))
        return Verify(arguments);
    if (command == QLatin1String("restore"))
        return Restore(arguments);
    if (command == QLatin1String("list"))
        return List(arguments);
    // No word at all and an unknown word both end here as usage errors.
    return Usage2(command.isEmpty() ? QStringLiteral("缺少命令")
                                    : QStringLiteral("未知命令：%1").arg(command));
}
