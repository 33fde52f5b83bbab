/*
 * Backs up, checks and restores the local SQLite database file, and provides the naming and
 * publishing steps that server dumps share. A backup copies pages into a hidden temporary file
 * named after this process, optionally runs integrity_check on it, syncs it, and then publishes it
 * under its final name without replacing anything, so a backup's name never shows a partial file.
 * A restore verifies the chosen backup and keeps a safety copy of the current database. It then
 * builds the new database beside the old one with the same copy routine, checks and syncs it,
 * closes the program's connection and renames it over the database. Outcomes come back as
 * MaintenanceOutcome with a reason in the operator's language, and failed steps remove their
 * temporary file.
 */
#include "DatabaseBackup.h"

#include "BackupFileSteps.h"
#include "LockedFileCopy.h"
#include "ServerBackup.h"

#include "core/FileProblems.h"
#include "dataaccess/ADOHelper.h"
#include "dataaccess/SqliteHandle.h"
#include "localisation/LanguageHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString StampFormat = QStringLiteral("yyyy_MM_dd_HH：mm：ss");
const QString SafetySuffix = QStringLiteral("_还原前");
// 64 MB of 4 KB pages a step: few enough steps to cost nothing, enough for a smooth bar.
constexpr int PagesPerStep = 16384;

// Paths in the file system's encoding, for SQLite and for the POSIX calls.
QByteArray Native(const QString &path)
{
    return QFile::encodeName(path);
}

// Closes the handle on every path.
class Connection
{
public:
    // sqlite3_close_v2 closes even with statements still open, deferring the close until they
    // finish, so an early return never leaks the handle.
    ~Connection()
    {
        if (FHandle != nullptr)
            sqlite3_close_v2(FHandle);
    }
    bool Open(const QString &path, int flags)
    {
        // A failed open still leaves a handle that holds the error, unless memory ran out. Error
        // reads it and the destructor closes it, which is why FHandle is kept either way.
        const int rc = sqlite3_open_v2(Native(path).constData(), &FHandle, flags, nullptr);
        if (rc == SQLITE_OK)
            sqlite3_busy_timeout(FHandle, 3000);
        return rc == SQLITE_OK;
    }
    bool Close()
    {
        // Plain sqlite3_close refuses while statements are open. On refusal the handle stays set,
        // so Error can read it and the destructor can still close it.
        const int rc = sqlite3_close(FHandle);
        if (rc == SQLITE_OK)
            FHandle = nullptr;
        return rc == SQLITE_OK;
    }
    sqlite3 *Handle() const { return FHandle; }
    QString Error() const
    {
        return FHandle ? QString::fromUtf8(sqlite3_errmsg(FHandle)) : QStringLiteral("out of memory");
    }

private:
    sqlite3 *FHandle = nullptr;
};

// What SQLite says, as the operator should read it.
QString DatabaseError(sqlite3 *handle, int rc)
{
    // Only the primary code in the low byte counts, so an extended code such as
    // SQLITE_BUSY_SNAPSHOT is treated as SQLITE_BUSY.
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return TranslateText(QStringLiteral("不是数据库文件"));
    case SQLITE_CORRUPT:
        return TranslateText(QStringLiteral("数据库文件已损坏"));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return TranslateText(QStringLiteral("数据库正被其他程序使用"));
    case SQLITE_FULL:
        return TranslateText(QStringLiteral("磁盘已满"));
    case SQLITE_CANTOPEN:
        return TranslateText(QStringLiteral("无法打开文件"));
    default:
        // Any other code quotes SQLite's message, taken from the handle when there is one.
        return TranslateText(QStringLiteral("无法读取（%1）"))
            .arg(QString::fromUtf8(handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc)));
    }
}

bool SyncPath(const QString &path, bool directory)
{
    // Syncing a directory makes a new name in it durable. A directory is opened with O_DIRECTORY,
    // and a file system that refuses fsync on directories with EINVAL counts as synced.
    const int descriptor
        = ::open(Native(path).constData(), (directory ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0 || (directory && errno == EINVAL);
    ::close(descriptor);
    return synced;
}

bool Exists(const QString &path)
{
    struct stat status
    {
    };
    // lstat looks at the name itself, so a symbolic link counts as existing even when its target
    // is gone.
    return ::lstat(Native(path).constData(), &status) == 0;
}

// Gives temporary the final name, never replacing a file of that name: the step that makes
// a backup appear whole or not at all.
bool PublishWithoutReplacing(const QString &temporary, const QString &final, QString *reason)
{
    const QByteArray from = Native(temporary);
    const QByteArray to = Native(final);
    // RENAME_NOREPLACE makes the rename fail with EEXIST instead of replacing final, all in one
    // step.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    int error = errno;
    // EINVAL or ENOSYS: the file system or kernel lacks that flag.
    if (error == EINVAL || error == ENOSYS) {
        // Older file systems: a hard link refuses an existing name just as well.
        if (::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
            return true;
        }
        error = errno;
        // EPERM or EOPNOTSUPP means no hard links. Any other link error, EEXIST included, becomes
        // the reason.
        if (error == EPERM || error == EOPNOTSUPP) {
            // No links either (a FAT memory stick): check, then rename.
            if (Exists(final)) {
                error = EEXIST;
            } else if (::rename(from.constData(), to.constData()) == 0) {
                return true;
            } else {
                error = errno;
            }
        }
    }
    *reason = error == EEXIST
                  ? TranslateText(QStringLiteral("备份文件已存在：%1")).arg(QFileInfo(final).fileName())
                  : TranslateText(QStringLiteral("无法写入备份文件：%1")).arg(FileErrorText(error));
    return false;
}

// Temporary files of a copy that was killed carry its process number; they go once that
// process is gone.
void RemoveStaleTemporaries(const QString &folder)
{
    // Matches names from TemporaryName, plus the -journal SQLite keeps beside them; the process
    // number is the last number before .tmp. For .Data_x.bak.4211.tmp the owner is 4211.
    static const QRegularExpression pattern(QStringLiteral("^\\..*\\.(\\d+)\\.tmp(-journal)?$"));
    // Hidden must be asked for because the names start with a dot. The glob also takes in restore
    // temporaries such as .Data.db.restore.4211.tmp.
    const QStringList names
        = QDir(folder).entryList({QStringLiteral(".Data*.tmp*")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        const pid_t owner = match.captured(1).toInt();
        // Signal 0 only asks whether the process exists, and ESRCH means it is gone. This process,
        // a living one, or an EPERM answer all keep the file.
        if (owner > 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH)
            QFile::remove(folder + QLatin1Char('/') + name);
    }
}

QString TemporaryName(const QString &finalName)
{
    // For Data_x.bak in process 4211 this gives .Data_x.bak.4211.tmp, which the pattern above
    // matches.
    return QStringLiteral(".%1.%2.tmp").arg(finalName).arg(::getpid());
}

// Every page of source into a new file, consistent as of one moment: the file's bytes under
// a read lock when that is possible at once, else through the online backup, which
// restarts by itself when another connection writes in between.
bool CopyPages(sqlite3 *source, const QString &target, const CopyProgress &progress, QString *reason)
{
    // Clears any leftover file of this name before either copy method writes it.
    QFile::remove(target);
    // Three outcomes: copied, failed with the reason set, or not possible at once, which falls
    // through to the online backup below.
    switch (CopyFileUnderReadLock(source, target, progress, reason)) {
    case LockedCopyResult::Copied:
        return true;
    case LockedCopyResult::Failed:
        return false;
    case LockedCopyResult::NotPossible:
        break;
    }
    Connection destination;
    if (!destination.Open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
        *reason = TranslateText(QStringLiteral("无法写入备份文件：%1")).arg(destination.Error());
        return false;
    }
    // A file nobody reads before it is checked and synced as a whole needs no journal.
    sqlite3_exec(destination.Handle(), "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr,
                 nullptr);
    // Reading the source through a memory map saves a system call and a copy per page,
    // which is most of what the backup costs beyond the disk itself.
    const QByteArray previousMap = PragmaValue(source, "PRAGMA mmap_size");
    // The earlier size is read first and put back by the guard on every return below, so the
    // source connection ends as it started. An empty earlier value skips the put-back.
    sqlite3_exec(source, "PRAGMA mmap_size=2147418112", nullptr, nullptr, nullptr);
    const auto restoreMap = qScopeGuard([&] {
        if (!previousMap.isEmpty())
            sqlite3_exec(source, ("PRAGMA mmap_size=" + previousMap).constData(), nullptr, nullptr, nullptr);
    });
    // Fails when the destination is busy or is the source itself; SQLite leaves the error on the
    // destination, hence destination.Error.
    sqlite3_backup *backup = sqlite3_backup_init(destination.Handle(), "main", source, "main");
    if (backup == nullptr) {
        *reason = TranslateText(QStringLiteral("无法复制数据库：%1")).arg(destination.Error());
        return false;
    }
    int rc;
    int busyRounds = 0;
    do {
        // Each step copies up to PagesPerStep pages. SQLITE_OK means more pages remain, and
        // SQLITE_DONE means the copy is complete.
        rc = sqlite3_backup_step(backup, PagesPerStep);
        if (progress) {
            // Read after the step, so the bar shows pages done of pages total: 16384 of 40000
            // after the first step of a 40000-page file.
            const int total = sqlite3_backup_pagecount(backup);
            progress(total - sqlite3_backup_remaining(backup), total);
        }
        // BUSY or LOCKED waits 50 ms and tries again. The 200 rounds, about ten seconds, are
        // counted over the whole copy and not in a row. Past them the loop ends with rc still
        // BUSY, which fails below.
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (++busyRounds > 200)
                break;
            sqlite3_sleep(50);
        }
    } while (rc == SQLITE_OK || ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && busyRounds <= 200));
    // finish releases the backup whatever happened; the last step's rc decides the outcome.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        *reason = TranslateText(QStringLiteral("无法复制数据库：%1")).arg(DatabaseError(source, rc));
        return false;
    }
    // A refused close leaves the destination open, so the copy counts as failed.
    if (!destination.Close()) {
        *reason = TranslateText(QStringLiteral("无法写入备份文件：%1")).arg(destination.Error());
        return false;
    }
    return true;
}

// The first lines integrity_check finds wrong; empty when the file is sound.
QString IntegrityProblems(sqlite3 *handle)
{
    sqlite3_stmt *statement = nullptr;
    // The 5 caps the report at five lines.
    int rc = sqlite3_prepare_v2(handle, "PRAGMA integrity_check(5)", -1, &statement, nullptr);
    if (rc != SQLITE_OK)
        return DatabaseError(handle, rc);
    QStringList lines;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        lines.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        return DatabaseError(handle, rc);
    // A sound file answers with a single row, "ok"; any other answer is joined into the reason.
    if (lines == QStringList{QStringLiteral("ok")})
        return {};
    return TranslateText(QStringLiteral("数据库文件已损坏（%1）")).arg(lines.join(QStringLiteral("；")));
}

// Keeps a progress bar moving while SQLite checks a large file; (0, 0) means "busy, no
// count".
int CheckProgress(void *context)
{
    (*static_cast<const CopyProgress *>(context))(0, 0);
    // Returning zero lets SQLite carry on; a nonzero value would interrupt the check.
    return 0;
}

void ReportCheckProgress(sqlite3 *handle, const CopyProgress &progress)
{
    // The handler runs every 200000 virtual-machine steps and keeps a pointer to progress.
    // progress must therefore outlive the statements run on handle, as it does in CheckFile and
    // VerifyBackupFile.
    if (progress)
        sqlite3_progress_handler(handle, 200000, CheckProgress,
                                 const_cast<void *>(static_cast<const void *>(&progress)));
}

QString CheckFile(const QString &path, const CopyProgress &progress)
{
    Connection connection;
    // Read-only, so checking never changes the file.
    if (!connection.Open(path, SQLITE_OPEN_READONLY))
        return TranslateText(QStringLiteral("无法打开文件：%1")).arg(connection.Error());
    ReportCheckProgress(connection.Handle(), progress);
    return IntegrityProblems(connection.Handle());
}

QString MissingTables(sqlite3 *handle)
{
    QStringList problems;
    // table_info returns no rows for a table that does not exist; an empty present list is how a
    // missing table shows.
    for (const DatabaseTable &table : DatabaseTables()) {
        // The names are ours, not the file's: safe to put into the statement.
        const QByteArray sql = "PRAGMA table_info(\"" + table.Name.toUtf8() + "\")";
        sqlite3_stmt *statement = nullptr;
        int rc = sqlite3_prepare_v2(handle, sql.constData(), -1, &statement, nullptr);
        if (rc != SQLITE_OK)
            return DatabaseError(handle, rc);
        QStringList present;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            present.append(
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 1)))
                    .toLower());
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            return DatabaseError(handle, rc);
        const QString &name = table.Name;
        if (present.isEmpty()) {
            problems.append(TranslateText(QStringLiteral("缺少数据表 %1")).arg(name));
            continue;
        }
        QStringList missing;
        for (const QString &column : table.Columns) {
            if (!present.contains(column.toLower()))
                missing.append(column);
        }
        if (!missing.isEmpty())
            problems.append(TranslateText(QStringLiteral("数据表 %1 缺少字段 %2"))
                                .arg(name, missing.join(QStringLiteral("、"))));
    }
    // Empty when nothing is missing; otherwise one entry per table with a problem, joined by a
    // full-width semicolon.
    return problems.join(QStringLiteral("；"));
}

MaintenanceOutcome Failed(const QString &reason)
{
    // Not ok, with the reason and no file.
    return {false, reason, {}};
}

MaintenanceOutcome CopyInto(sqlite3 *source, const QString &folder, const QString &fileName,
                            const BackupOptions &options)
{
    const QString cleanFolder = QDir::cleanPath(folder);
    if (folder.trimmed().isEmpty())
        return Failed(TranslateText(QStringLiteral("未设置备份目录")));
    // mkdir creates one level only, so a folder whose parent is missing is refused.
    if (!QFileInfo(cleanFolder).isDir() && !QDir().mkdir(cleanFolder))
        return Failed(TranslateText(QStringLiteral("无法创建备份目录：%1")).arg(cleanFolder));
    const QString final = cleanFolder + QLatin1Char('/') + fileName;
    // Checked before copying, so a taken name fails at once and not after a long copy; publishing
    // checks again.
    if (Exists(final))
        return Failed(TranslateText(QStringLiteral("备份文件已存在：%1")).arg(fileName));
    // Clears the temporaries of copies that were killed before adding a new one.
    RemoveStaleTemporaries(cleanFolder);

    const QString temporary = cleanFolder + QLatin1Char('/') + TemporaryName(fileName);
    QString reason;
    // Each later step runs only while done holds. The first failure leaves its reason, and the
    // temporary is removed below.
    bool done = CopyPages(source, temporary, options.Progress, &reason);
    if (done && options.Check) {
        // With Check, the finished temporary is read back through integrity_check before it can
        // carry a backup's name.
        reason = CheckFile(temporary, options.Progress);
        if (!reason.isEmpty())
            reason = TranslateText(QStringLiteral("备份文件校验失败：%1")).arg(reason);
        done = reason.isEmpty();
    }
    // Synced before the rename, so the name never appears on a file whose bytes may still be only
    // in memory.
    if (done && !SyncPath(temporary, false)) {
        reason = TranslateText(QStringLiteral("无法写入备份文件：%1")).arg(FileErrorText(errno));
        done = false;
    }
    if (done)
        done = PublishWithoutReplacing(temporary, final, &reason);
    if (!done) {
        QFile::remove(temporary);
        return Failed(reason);
    }
    // The directory sync makes the new name survive a crash; its result does not change the
    // outcome.
    SyncPath(cleanFolder, true);
    // Success carries the full path of the published file.
    return {true, {}, final};
}

// The bytes of the file under a stamped name, for a database too damaged to be read page
// by page: a safety copy of it is still worth more than none.
MaintenanceOutcome CopyBytes(const QString &file, const QString &folder, const QString &fileName)
{
    // Neither creates the folder nor checks the name. RestoreDatabase calls it only when the
    // folder is a directory and the name is free.
    const QString final = QDir::cleanPath(folder) + QLatin1Char('/') + fileName;
    const QString temporary = QDir::cleanPath(folder) + QLatin1Char('/') + TemporaryName(fileName);
    QFile::remove(temporary);
    QString reason;
    // QFile::copy will not overwrite an existing target, hence the remove above.
    if (!QFile::copy(file, temporary) || !SyncPath(temporary, false)) {
        QFile::remove(temporary);
        return Failed(TranslateText(QStringLiteral("无法写入备份文件：%1")).arg(temporary));
    }
    if (!PublishWithoutReplacing(temporary, final, &reason)) {
        QFile::remove(temporary);
        return Failed(reason);
    }
    SyncPath(folder, true);
    return {true, {}, final};
}

bool HasHotJournal(const QString &databaseFile)
{
    for (const char *suffix : {"-journal", "-wal"}) {
        const QFileInfo journal(databaseFile + QLatin1String(suffix));
        // A non-empty -journal or -wal means a write was cut off or is still going on. An empty
        // one left behind counts as none.
        if (journal.exists() && journal.size() > 0)
            return true;
    }
    return false;
}

} // namespace

QString BackupFileProblem(const QString &file)
{
    const QFileInfo info(file);
    // A blank name counts as missing.
    if (file.trimmed().isEmpty() || !info.exists())
        return TranslateText(QStringLiteral("文件不存在：%1")).arg(file);
    if (!info.isFile())
        return TranslateText(QStringLiteral("不是文件：%1")).arg(file);
    return {};
}

// The exported steps below pass straight to the helpers above so that server dumps share them.
bool PublishBackupFile(const QString &temporary, const QString &final, QString *reason)
{
    return PublishWithoutReplacing(temporary, final, reason);
}

bool SyncBackupPath(const QString &path, bool directory)
{
    return SyncPath(path, directory);
}

QString BackupTemporaryName(const QString &finalName)
{
    return TemporaryName(finalName);
}

void RemoveStaleBackupTemporaries(const QString &folder)
{
    RemoveStaleTemporaries(folder);
}

QString BackupFileName(const QDateTime &moment)
{
    return QStringLiteral("Data_") + moment.toString(StampFormat) + QStringLiteral(".bak");
}

QString SafetyCopyFileName(const QDateTime &moment)
{
    return QStringLiteral("Data_") + moment.toString(StampFormat) + SafetySuffix + QStringLiteral(".bak");
}

QDateTime BackupMoment(const QString &fileName)
{
    static const QRegularExpression pattern(
        QStringLiteral("^Data_(\\d{4}_\\d\\d_\\d\\d_\\d\\d：\\d\\d：\\d\\d)(_还原前)?\\.bak$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return {};
    return QDateTime::fromString(match.captured(1), StampFormat);
}

bool IsSafetyCopyName(const QString &fileName)
{
    return BackupMoment(fileName).isValid() && fileName.endsWith(SafetySuffix + QStringLiteral(".bak"));
}

MaintenanceOutcome BackupOpenDatabase(const QString &folder, const QDateTime &moment,
                                      const BackupOptions &options)
{
    // Copies from the handle OpenDatabaseHandle gives, so the copy sees the program's open
    // database.
    sqlite3 *source = OpenDatabaseHandle();
    if (source == nullptr)
        return Failed(TranslateText(QStringLiteral("无法打开数据库：%1")).arg(DatabaseFilePath()));
    // A damaged database copied under a backup's name would later be trusted as one; the
    // check also stops every write into the file, as at start.
    if (options.Check) {
        QString details;
        // Only DatabaseHealth::Damaged stops the backup. The details are cut to 200 characters for
        // the message.
        if (CheckDatabase(&details) == DatabaseHealth::Damaged)
            return Failed(DamagedDatabaseText + QLatin1Char('\n') + details.left(200));
    }
    // options.FileName, when set, replaces the stamped name.
    return CopyInto(source, folder, options.FileName.isEmpty() ? BackupFileName(moment) : options.FileName,
                    options);
}

MaintenanceOutcome BackupDatabaseFile(const QString &databaseFile, const QString &folder,
                                      const QDateTime &moment, const BackupOptions &options)
{
    // isFile is false both for a missing path and for a directory.
    if (!QFileInfo(databaseFile).isFile())
        return Failed(TranslateText(QStringLiteral("数据库文件不存在：%1")).arg(databaseFile));
    Connection source;
    // Read-only, so backing up a file never changes it.
    if (!source.Open(databaseFile, SQLITE_OPEN_READONLY))
        return Failed(TranslateText(QStringLiteral("无法打开数据库：%1")).arg(source.Error()));
    return CopyInto(source.Handle(), folder,
                    options.FileName.isEmpty() ? BackupFileName(moment) : options.FileName, options);
}

MaintenanceOutcome VerifyBackupFile(const QString &file)
{
    // The form without progress, which ListBackups uses.
    return VerifyBackupFile(file, {});
}

MaintenanceOutcome VerifyBackupFile(const QString &file, const CopyProgress &progress)
{
    // The checks run in order: the file is there, it is or is not a server dump, it opens, it is
    // sound, and it has every expected table and column. The first problem found becomes the
    // reason.
    if (const QString problem = BackupFileProblem(file); !problem.isEmpty())
        return Failed(problem);
    if (IsServerDumpFile(file))
        return VerifyServerDump(file, progress);
    Connection connection;
    if (!connection.Open(file, SQLITE_OPEN_READONLY))
        return Failed(TranslateText(QStringLiteral("无法打开文件：%1")).arg(connection.Error()));
    ReportCheckProgress(connection.Handle(), progress);
    QString reason = IntegrityProblems(connection.Handle());
    if (reason.isEmpty())
        reason = MissingTables(connection.Handle());
    if (!reason.isEmpty())
        return Failed(reason);
    // A good verdict names the file it checked.
    return {true, {}, file};
}

MaintenanceOutcome RestoreDatabase(const QString &backupFile, const QString &databaseFile,
                                   const RestoreOptions &options)
{
    // Refused before anything else, so a server dump never reaches the local restore steps.
    if (IsServerDumpFile(backupFile))
        return Failed(TranslateText(QStringLiteral("这是服务器上数据库的备份，只能在使用远程数据库时还原")));
    const MaintenanceOutcome verified = VerifyBackupFile(backupFile, options.Progress);
    if (!verified.Ok)
        return verified;

    // The folder holding the database, where the temporary is built.
    const QString dataFolder = QFileInfo(databaseFile).absolutePath();
    if (!QFileInfo(dataFolder).isDir())
        return Failed(TranslateText(QStringLiteral("数据目录不存在：%1")).arg(dataFolder));
    RemoveStaleTemporaries(dataFolder);

    // What is replaced is kept first, even when it is too damaged to be read.
    MaintenanceOutcome safety{true, {}, {}};
    // No safety copy when there is no database file yet; safety.File then stays empty.
    if (QFileInfo::exists(databaseFile)) {
        const QString name = SafetyCopyFileName(options.Moment);
        BackupOptions copyOptions;
        // Unchecked, because the database being replaced may be the damaged one the restore is
        // meant to mend.
        copyOptions.Check = false;
        copyOptions.FileName = name;
        safety = BackupDatabaseFile(databaseFile, options.BackupFolder, options.Moment, copyOptions);
        // Falls back to copying raw bytes only when the page copy failed without taking the name
        // and the folder exists, both of which CopyBytes needs.
        if (!safety.Ok && !QFileInfo::exists(QDir(options.BackupFolder).filePath(name))
            && QFileInfo(options.BackupFolder).isDir())
            safety = CopyBytes(databaseFile, options.BackupFolder, name);
        // Without a safety copy, nothing is replaced.
        if (!safety.Ok)
            return Failed(TranslateText(QStringLiteral("无法保存还原前的数据：%1")).arg(safety.Reason));
    }

    // Built beside the database, so the rename below stays on one file system.
    const QString temporary
        = dataFolder + QLatin1Char('/') + TemporaryName(QStringLiteral("Data.db.restore"));
    QString reason;
    {
        // source lives only in this block, so the backup file is closed before the check and the
        // rename.
        Connection source;
        if (!source.Open(backupFile, SQLITE_OPEN_READONLY))
            reason = TranslateText(QStringLiteral("无法打开文件：%1")).arg(source.Error());
        else
            CopyPages(source.Handle(), temporary, options.Progress, &reason);
    }
    if (reason.isEmpty()) {
        // The new file is checked in full before it can take the database's place.
        reason = CheckFile(temporary, options.Progress);
        if (reason.isEmpty() && !SyncPath(temporary, false))
            reason = TranslateText(QStringLiteral("无法写入：%1")).arg(FileErrorText(errno));
    }
    if (reason.isEmpty()) {
        // The program's connection is closed first, so it holds nothing on the file about to be
        // replaced and leaves no journal of its own behind.
        CloseDatabaseConnection();
        // A journal left by an interrupted write belongs to the old file; it would be
        // played into the new one.
        if (HasHotJournal(databaseFile))
            reason = TranslateText(QStringLiteral("数据库正被其他程序写入，请关闭后再试"));
        else if (::rename(Native(temporary).constData(), Native(databaseFile).constData()) != 0)
            reason = TranslateText(QStringLiteral("无法替换数据库：%1")).arg(FileErrorText(errno));
    }
    if (!reason.isEmpty()) {
        QFile::remove(temporary);
        // A failed restore still reports any safety copy it made, so the caller can name it.
        return {false, reason, safety.File};
    }
    // The directory sync makes the swapped name durable.
    SyncPath(dataFolder, true);
    return {true, {}, safety.File};
}

QList<BackupEntry> ListBackups(const QString &folder, bool verify)
{
    QList<BackupEntry> entries;
    const QFileInfoList files
        = QDir(folder).entryInfoList({QStringLiteral("Data_*.bak")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        BackupEntry entry;
        entry.Moment = BackupMoment(file.fileName());
        if (!entry.Moment.isValid())
            continue;
        entry.File = file.absoluteFilePath();
        entry.Size = file.size();
        entry.SafetyCopy = IsSafetyCopyName(file.fileName());
        if (verify) {
            // With verify, every file is opened and checked in full, so the listing costs as much
            // as checking each backup.
            const MaintenanceOutcome verdict = VerifyBackupFile(entry.File);
            entry.Intact = verdict.Ok;
            entry.Reason = verdict.Reason;
        }
        entries.append(entry);
    }
    // Sorted by the stamp in the name and not by file time; name order stays among equal moments.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const BackupEntry &a, const BackupEntry &b) { return a.Moment < b.Moment; });
    return entries;
}

bool RemoveOldBackups(const QString &folder, int keep, QStringList *removed, QString *error)
{
    QList<BackupEntry> regular;
    for (const BackupEntry &entry : ListBackups(folder, false)) {
        if (!entry.SafetyCopy)
            regular.append(entry);
    }
    // With keep 3 and five regular backups, i runs over 0 and 1 and the two oldest go.
    for (qsizetype i = 0; i + keep < regular.size(); ++i) {
        if (!QFile::remove(regular[i].File)) {
            *error = TranslateText(QStringLiteral("无法删除旧备份：%1")).arg(regular[i].File);
            return false;
        }
        removed->append(regular[i].File);
    }
    return true;
}
