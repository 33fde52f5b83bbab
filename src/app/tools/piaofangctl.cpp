// piaofangctl: the backups of a desk from cron or a systemd timer, without a window, and
// the move of a desk's database to a shared server.
#include "common/AppPaths.h"
#include "common/PublishedFile.h"
#include "connection/DataFolder.h"
#include "connection/DataFolderLock.h"
#include "connection/DatabaseChoice.h"
#include "connection/ServerSettings.h"
#include "core/IniHelper.h"
#include "maintenance/BackupFolder.h"
#include "maintenance/Backups.h"
#include "maintenance/ServerMigration.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

enum ExitCode { Success = 0, Failure = 1, UsageError = 2, InUse = 3 };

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
      "                                 （须为空的数据库），再逐表比较行数和金额。\n"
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

void Out(const QString &text)
{
    std::fprintf(stdout, "%s\n", qUtf8Printable(text));
}

void Err(const QString &text)
{
    std::fprintf(stderr, "piaofangctl: %s\n", qUtf8Printable(text));
}

int Usage2(const QString &problem)
{
    Err(problem);
    std::fprintf(stderr, "%s", "用 piaofangctl --help 查看用法。\n");
    return UsageError;
}

QString HumanSize(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(double(bytes) / 1024, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
}

struct Arguments
{
    QString DataFolder;
    QString ConfigFolder;
    QString To;
    int Keep = 0;
    bool ToServer = false;
    QStringList Positional;

    QString ConfigFile() const { return ConfigFolder + QStringLiteral("/Config.ini"); }
};

int Backup(const Arguments &arguments)
{
    if (!arguments.Positional.isEmpty())
        return Usage2(QStringLiteral("backup 不需要参数：%1").arg(arguments.Positional.join(' ')));
    const QString folder = arguments.To.isEmpty() ? BackupFolderOf(arguments.ConfigFile()) : arguments.To;
    const MaintenanceOutcome outcome = BackupDatabase(folder, BackupFileName(QDateTime::currentDateTime()));
    if (!outcome.Ok) {
        Err(QStringLiteral("备份数据失败：%1").arg(outcome.Reason));
        return Failure;
    }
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
    if (!lock) {
        Err(QStringLiteral("竹砾票坊正在使用这个数据目录，请先退出程序再还原：%1").arg(arguments.DataFolder));
        return InUse;
    }
    const QString file = arguments.Positional.first();
    const MaintenanceOutcome outcome
        = RestoreDatabase(file, BackupFolderOf(arguments.ConfigFile()), QDateTime::currentDateTime());
    if (outcome.InUse) {
        Err(outcome.Reason);
        return InUse;
    }
    if (!outcome.Ok) {
        Err(QStringLiteral("还原数据失败！%1").arg(outcome.Reason));
        if (!outcome.File.isEmpty())
            Err(QStringLiteral("还原前的数据：%1").arg(outcome.File));
        return Failure;
    }
    Out(QStringLiteral("已还原到%1：%2").arg(DatabaseInUseName(), file));
    if (!outcome.File.isEmpty())
        Out(QStringLiteral("还原前的数据：%1").arg(outcome.File));
    return Success;
}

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
    for (const BackupEntry &entry : ListBackups(folder, true)) {
        allIntact = allIntact && entry.Intact;
        Out(QStringLiteral("%1  %2  %3  %4")
                .arg(entry.Moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                     HumanSize(entry.Size).rightJustified(10),
                     entry.Intact ? QStringLiteral("完好") : QStringLiteral("损坏：") + entry.Reason,
                     QFileInfo(entry.File).fileName()));
    }
    return allIntact ? Success : Failure;
}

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
    const Setting<QString> &running = Settings::ReceiptNOBeginNum;
    const QString runningNumber
        = IniReadString(running.Section, running.Key, running.Default, arguments.ConfigFile());
    Out(QStringLiteral("迁移 %1 → %2:%3/%4")
            .arg(database, server.Host)
            .arg(server.Port)
            .arg(server.Database));
    const MigrationOutcome outcome = MigrateToServer(database, runningNumber, server);
    for (const QString &line : outcome.Report)
        Out(line);
    if (!outcome.Ok) {
        Err(QStringLiteral("迁移失败：%1").arg(outcome.Reason));
        return Failure;
    }
    Out(QStringLiteral("迁移完成：各表的行数和金额一致。"));
    return Success;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList rest = app.arguments().mid(1);
    // The data folder the program would use here, and the paths below it, before anything
    // else: what a backup or export killed halfway left is cleared whatever the command.
    const qsizetype dataAt = rest.lastIndexOf(QStringLiteral("--data"));
    const DataFolders folders
        = ChooseDataFolders(ProcessDataFolderPlaces(dataAt >= 0 ? rest.value(dataAt + 1) : QString()));
    SetDataDirs(folders.Data, folders.Config);
    RemoveUnfinishedTemporaries();
    Arguments arguments;
    QString command;
    bool keepGiven = false;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QString &argument = rest.at(i);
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
            if (value(&number))
                arguments.Keep = number.toInt(&ok);
            if (!ok || arguments.Keep < 1)
                return Usage2(QStringLiteral("--keep 需要一个不小于 1 的整数"));
            keepGiven = true;
        } else if (argument == QLatin1String("--to-server")) {
            arguments.ToServer = true;
        } else if (argument.startsWith(QLatin1String("--"))) {
            return Usage2(QStringLiteral("未知选项：%1").arg(argument));
        } else if (command.isEmpty()) {
            command = argument;
        } else {
            arguments.Positional.append(argument);
        }
    }
    arguments.DataFolder = folders.Data;
    arguments.ConfigFolder = folders.Config;
    // And what an earlier version's settings write left there when it was killed.
    RemoveStrayIniTemporaries(arguments.ConfigFile());
    if ((keepGiven || !arguments.To.isEmpty()) && command != QLatin1String("backup"))
        return Usage2(QStringLiteral("--to 和 --keep 只用于 backup"));
    if (arguments.ToServer && command != QLatin1String("migrate"))
        return Usage2(QStringLiteral("--to-server 只用于 migrate"));
    // The same database as the program at this data folder: the server when its settings
    // say so, never the local file instead.
    if (const QString problem = ServerEnabledProblem(arguments.ConfigFile()); !problem.isEmpty())
        return Usage2(problem);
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
    return Usage2(command.isEmpty() ? QStringLiteral("缺少命令")
                                    : QStringLiteral("未知命令：%1").arg(command));
}
