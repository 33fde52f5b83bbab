// The backups of the local SQLite file: a checked copy of every page, consistent even while
// another program writes, and a restore by copy, check and one rename over Data.db.
#include "dataaccess/ADOHelper.h"
#include "dataaccess/BackupSteps.h"
#include "dataaccess/DatabaseBackups.h"
#include "dataaccess/SqliteFileCopy.h"
#include "dataaccess/SqliteHandle.h"
#include "dataaccess/SqliteSchemaCheck.h"

#include "common/PublishedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>

using namespace BackupSteps;

namespace {

// The first lines integrity_check finds wrong; empty when the file is sound.
QString IntegrityProblems(sqlite3 *handle)
{
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(handle, "PRAGMA integrity_check(5)", -1, &statement, nullptr);
    if (rc != SQLITE_OK)
        return SqliteProblem(handle, rc);
    QStringList lines;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        lines.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        return SqliteProblem(handle, rc);
    if (lines == QStringList{QStringLiteral("ok")})
        return {};
    return TranslateText(QStringLiteral("数据库文件已损坏（%1）")).arg(lines.join(QStringLiteral("；")));
}

// Keeps a progress bar moving while SQLite checks a large file; (0, 0) means "busy, no
// count".
int CheckProgress(void *context)
{
    (*static_cast<const CopyProgress *>(context))(0, 0);
    return 0;
}

void ReportCheckProgress(sqlite3 *handle, const CopyProgress &progress)
{
    if (progress)
        sqlite3_progress_handler(handle, 200000, CheckProgress,
                                 const_cast<void *>(static_cast<const void *>(&progress)));
}

QString CheckFile(const QString &path, const CopyProgress &progress)
{
    SqliteHandle connection;
    if (!connection.OpenReadOnly(path, 3, nullptr))
        return TranslateText(QStringLiteral("无法打开文件：%1")).arg(connection.LastError());
    ReportCheckProgress(connection.Get(), progress);
    return IntegrityProblems(connection.Get());
}

// What the first page says about a file offered as a backup: not SQLite at all, a server's
// dump, or a file in WAL mode (its last writes may sit in a -wal file that is not there,
// and the program's database never uses that mode). Empty when it may be opened.
QString FileKindProblem(const QString &file)
{
    const QByteArray header = FileStart(file, 100);
    if (header.startsWith("PGDMP"))
        return TranslateText(QStringLiteral("这是服务器上数据库的备份，只能在使用远程数据库时还原"));
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return TranslateText(QStringLiteral("不是数据库文件"));
    // Bytes 18 and 19: the format versions of writing and reading, 1 for a rollback
    // journal, 2 for WAL.
    if (header.at(18) != 1 || header.at(19) != 1)
        return TranslateText(QStringLiteral("备份文件使用 WAL 日志模式，不是本程序的备份"));
    return {};
}

// Sound, and one of ours: what a file must be before it may take Data.db's place.
QString RestorableProblems(const QString &file, const CopyProgress &progress)
{
    SqliteHandle connection;
    if (!connection.OpenReadOnly(file, 3, nullptr))
        return TranslateText(QStringLiteral("无法打开文件：%1")).arg(connection.LastError());
    ReportCheckProgress(connection.Get(), progress);
    QString reason = IntegrityProblems(connection.Get());
    if (reason.isEmpty())
        reason = ForeignSchemaObjects(connection.Get());
    return reason;
}

// A copy of source under fileName in folder, published only once it is whole and checked;
// its bits are the database's.
MaintenanceOutcome CopyInto(sqlite3 *source, const QString &databaseFile, const QString &folder,
                            const QString &fileName, const BackupOptions &options)
{
    QString target;
    if (const QString problem = PrepareFolder(folder, fileName, &target); !problem.isEmpty())
        return Failed(problem);
    PublishedFile copy(target, PublishedFileMode::SameAs(databaseFile), ExistingTarget::Keep);
    QString reason;
    if (const int error = copy.Create(); error != 0)
        reason = TranslateText(QStringLiteral("无法写入备份文件：%1")).arg(FileErrorText(error));
    bool done = reason.isEmpty() && CopyPages(source, copy.TemporaryPath(), options.Progress, &reason);
    if (done && options.Check) {
        reason = CheckFile(copy.TemporaryPath(), options.Progress);
        if (!reason.isEmpty())
            reason = TranslateText(QStringLiteral("备份文件校验失败：%1")).arg(reason);
        done = reason.isEmpty();
    }
    if (done) {
        if (const int error = copy.Publish(); error != 0) {
            reason = PublishProblem(error, fileName);
            done = false;
        }
    }
    if (!done)
        return Failed(reason);
    return {true, {}, target};
}

// The bytes of the file under a backup's name, for a database too damaged to be read page
// by page: a safety copy of it is still worth more than none.
MaintenanceOutcome CopyBytes(const QString &file, const QString &folder, const QString &fileName)
{
    const QString target
        = QFileInfo(QDir::cleanPath(folder) + QLatin1Char('/') + fileName).absoluteFilePath();
    PublishedFile copy(target, PublishedFileMode::SameAs(file), ExistingTarget::Keep);
    QFile in(file);
    QFile out(copy.TemporaryPath());
    bool written = copy.Create() == 0 && in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly);
    while (written && !in.atEnd()) {
        const QByteArray block = in.read(1024 * 1024);
        written = !block.isEmpty() && out.write(block) == block.size();
    }
    written = written && out.flush();
    out.close();
    if (!written) {
        copy.Discard();
        return Failed(TranslateText(QStringLiteral("无法写入备份文件：%1")).arg(copy.TemporaryPath()));
    }
    if (const int error = copy.Publish(); error != 0)
        return Failed(PublishProblem(error, fileName));
    return {true, {}, target};
}

bool HasHotJournal(const QString &databaseFile)
{
    for (const char *suffix : {"-journal", "-wal"}) {
        const QFileInfo journal(databaseFile + QLatin1String(suffix));
        if (journal.exists() && journal.size() > 0)
            return true;
    }
    return false;
}

bool SamePath(const QString &a, const QString &b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

class SqliteBackups final : public DatabaseBackups
{
public:
    explicit SqliteBackups(const QString &databaseFile)
        : FDatabaseFile(databaseFile)
    {}

    MaintenanceOutcome Backup(const QString &folder, const QString &fileName,
                              const BackupOptions &options) const override
    {
        if (SamePath(FDatabaseFile, DatabaseFilePath()))
            return BackupOpenDatabase(folder, fileName, options);
        return BackupFile(FDatabaseFile, folder, fileName, options);
    }

    MaintenanceOutcome Verify(const QString &file, const CopyProgress &progress) const override
    {
        if (const QString problem = FileProblem(file); !problem.isEmpty())
            return Failed(problem);
        if (const QString problem = FileKindProblem(file); !problem.isEmpty())
            return Failed(problem);
        if (const QString reason = RestorableProblems(file, progress); !reason.isEmpty())
            return Failed(reason);
        return {true, {}, file};
    }

    MaintenanceOutcome Restore(const QString &file, const RestoreOptions &options) const override;

    QString DatabaseName() const override { return FDatabaseFile; }

private:
    // Through the program's connection, after the same check as at start.
    MaintenanceOutcome BackupOpenDatabase(const QString &folder, const QString &fileName,
                                          const BackupOptions &options) const
    {
        sqlite3 *source = OpenDatabaseHandle();
        if (source == nullptr)
            return Failed(TranslateText(QStringLiteral("无法打开数据库：%1")).arg(DatabaseFilePath()));
        // A damaged database copied under a backup's name would later be trusted as one; the
        // check also stops every write into the file, as at start.
        if (options.Check) {
            QString details;
            if (CheckDatabase(&details) == DatabaseHealth::Damaged)
                return Failed(DamagedDatabaseText + QLatin1Char('\n') + details.left(200));
        }
        return CopyInto(source, FDatabaseFile, folder, fileName, options);
    }

    // From a database file, opened only for reading.
    static MaintenanceOutcome BackupFile(const QString &databaseFile, const QString &folder,
                                         const QString &fileName, const BackupOptions &options)
    {
        if (!QFileInfo(databaseFile).isFile())
            return Failed(TranslateText(QStringLiteral("数据库文件不存在：%1")).arg(databaseFile));
        SqliteHandle source;
        if (!source.OpenReadOnly(databaseFile, 3, nullptr))
            return Failed(TranslateText(QStringLiteral("无法打开数据库：%1")).arg(source.LastError()));
        return CopyInto(source.Get(), databaseFile, folder, fileName, options);
    }

    // What is replaced is kept first, even when it is too damaged to be read.
    MaintenanceOutcome KeepSafetyCopy(const RestoreOptions &options) const
    {
        if (!QFileInfo::exists(FDatabaseFile))
            return {true, {}, {}};
        const QString &name = options.SafetyCopyName;
        BackupOptions copyOptions;
        copyOptions.Check = false;
        MaintenanceOutcome safety = BackupFile(FDatabaseFile, options.BackupFolder, name, copyOptions);
        if (!safety.Ok && !QFileInfo::exists(QDir(options.BackupFolder).filePath(name))
            && QFileInfo(options.BackupFolder).isDir())
            safety = CopyBytes(FDatabaseFile, options.BackupFolder, name);
        if (!safety.Ok)
            return Failed(TranslateText(QStringLiteral("无法保存还原前的数据：%1")).arg(safety.Reason));
        return safety;
    }

    QString FDatabaseFile;
};

MaintenanceOutcome SqliteBackups::Restore(const QString &file, const RestoreOptions &options) const
{
    const MaintenanceOutcome verified = Verify(file, options.Progress);
    if (!verified.Ok)
        return verified;
    const QString dataFolder = QFileInfo(FDatabaseFile).absolutePath();
    if (!QFileInfo(dataFolder).isDir())
        return Failed(TranslateText(QStringLiteral("数据目录不存在：%1")).arg(dataFolder));
    RemoveAbandonedTemporaries(dataFolder);
    const MaintenanceOutcome safety = KeepSafetyCopy(options);
    if (!safety.Ok)
        return safety;

    // Built beside the database, so the rename below stays on one file system, and never
    // readable by more than the database it replaces (or, without one, the backup).
    PublishedFileMode mode
        = PublishedFileMode::SameAs(QFileInfo::exists(FDatabaseFile) ? FDatabaseFile : file);
    mode.Bits |= 0600;
    PublishedFile restored(FDatabaseFile, mode, ExistingTarget::Replace);
    QString reason;
    if (const int error = restored.Create(); error != 0)
        reason = TranslateText(QStringLiteral("无法写入：%1")).arg(FileErrorText(error));
    if (reason.isEmpty()) {
        SqliteHandle source;
        if (!source.OpenReadOnly(file, 3, nullptr))
            reason = TranslateText(QStringLiteral("无法打开文件：%1")).arg(source.LastError());
        else
            CopyPages(source.Get(), restored.TemporaryPath(), options.Progress, &reason);
    }
    if (reason.isEmpty()) {
        // The copy is checked again, not the chosen file: it is the copy that takes the
        // database's place, and the chosen file may have been changed since it was checked.
        if (const QString problem = FileKindProblem(restored.TemporaryPath()); !problem.isEmpty())
            reason = problem;
        else
            reason = RestorableProblems(restored.TemporaryPath(), options.Progress);
        if (reason.isEmpty() && !SyncPath(restored.TemporaryPath(), false))
            reason = TranslateText(QStringLiteral("无法写入：%1")).arg(FileErrorText(errno));
    }
    if (reason.isEmpty()) {
        CloseDatabaseConnection();
        // A journal left by an interrupted write belongs to the old file; it would be
        // played into the new one.
        if (HasHotJournal(FDatabaseFile))
            reason = TranslateText(QStringLiteral("数据库正被其他程序写入，请关闭后再试"));
        else if (const int error = restored.Publish(); error != 0)
            reason = TranslateText(QStringLiteral("无法替换数据库：%1")).arg(FileErrorText(error));
    }
    if (!reason.isEmpty()) {
        restored.Discard();
        return {false, reason, safety.File};
    }
    return {true, {}, safety.File};
}

} // namespace

std::unique_ptr<DatabaseBackups> MakeSqliteBackups(const QString &databaseFile)
{
    return std::make_unique<SqliteBackups>(databaseFile);
}
