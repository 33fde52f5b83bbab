#include "SqliteFileCopy.h"

#include "dataaccess/SqliteHandle.h"

#include "dataaccess/BackupSteps.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using BackupSteps::FileErrorText;
using BackupSteps::TranslateText;

namespace {

// 64 MB of 4 KB pages a step: few enough steps to cost nothing, enough for a smooth bar.
constexpr int PagesPerStep = 16384;

// Runs in the child: system calls only. The exit status is 0 or the errno of the failure.
[[noreturn]] void CopyAndExit(const char *from, const char *to)
{
    const int in = ::open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        ::_exit(errno & 0xff);
    const int out = ::open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0)
        ::_exit(errno & 0xff);
    static char buffer[128 * 1024];
    bool kernelCopy = true;
    for (;;) {
        ssize_t done = -1;
        if (kernelCopy) {
            done = ::copy_file_range(in, nullptr, out, nullptr, 64 * 1024 * 1024, 0);
            if (done < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                kernelCopy = false;
                continue;
            }
        } else {
            const ssize_t got = ::read(in, buffer, sizeof buffer);
            done = got;
            for (ssize_t at = 0; got > 0 && at < got;) {
                const ssize_t written = ::write(out, buffer + at, size_t(got - at));
                if (written <= 0 && errno != EINTR)
                    ::_exit(written == 0 ? ENOSPC : errno & 0xff);
                at += written > 0 ? written : 0;
            }
        }
        if (done == 0)
            break;
        if (done < 0 && errno != EINTR)
            ::_exit(errno & 0xff);
    }
    ::_exit(::close(out) == 0 ? 0 : errno & 0xff);
}

// The value a pragma (or any statement) gives first, as text; empty when it gives none.
QByteArray PragmaValue(sqlite3 *handle, const char *pragma)
{
    sqlite3_stmt *statement = nullptr;
    QByteArray value;
    if (sqlite3_prepare_v2(handle, pragma, -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        value = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return value;
}

enum class LockedCopyResult { Copied, Failed, NotPossible };

// The bytes of the database open on source, copied into target while source holds a read
// transaction. In a rollback-journal database no other connection can change the file
// while that lock is held, so the copy is as consistent as the online backup, at the
// speed of a plain file copy. NotPossible (nothing written, no reason) when the lock
// cannot be had or the database keeps a write-ahead log: the caller copies page by page
// then. progress gets pages done and the total.
LockedCopyResult CopyFileUnderReadLock(sqlite3 *source, const QString &target, const CopyProgress &progress,
                                       QString *reason)
{
    // Inside a transaction of the caller's, or with a log beside the file, the file alone
    // is not the database.
    const char *path = sqlite3_db_filename(source, "main");
    if (path == nullptr || *path == '\0' || !sqlite3_get_autocommit(source)
        || PragmaValue(source, "PRAGMA journal_mode").toLower() == "wal")
        return LockedCopyResult::NotPossible;
    const qint64 pageSize = PragmaValue(source, "PRAGMA page_size").toLongLong();
    // Reading the schema takes the shared lock and first rolls back what an interrupted
    // writer left in a journal.
    if (pageSize <= 0
        || sqlite3_exec(source, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr)
               != SQLITE_OK) {
        if (!sqlite3_get_autocommit(source))
            sqlite3_exec(source, "ROLLBACK", nullptr, nullptr, nullptr);
        return LockedCopyResult::NotPossible;
    }
    const auto endRead = qScopeGuard([source] { sqlite3_exec(source, "COMMIT", nullptr, nullptr, nullptr); });
    struct stat status
    {
    };
    if (::stat(path, &status) != 0)
        return LockedCopyResult::NotPossible;

    // The copy runs in a child process: closing a descriptor of the file in this process
    // would drop every lock the process holds on it, the one that keeps writers out too.
    const QByteArray to = QFile::encodeName(target);
    const pid_t child = ::fork();
    if (child < 0)
        return LockedCopyResult::NotPossible;
    if (child == 0)
        CopyAndExit(path, to.constData());
    const int totalPages = int(status.st_size / pageSize);
    int waitStatus = 0;
    for (;;) {
        const pid_t ended = ::waitpid(child, &waitStatus, progress ? WNOHANG : 0);
        if (ended == child)
            break;
        if (ended < 0 && errno != EINTR) {
            *reason = TranslateText(QStringLiteral("无法写入备份文件：%1")).arg(FileErrorText(errno));
            return LockedCopyResult::Failed;
        }
        if (ended == 0) {
            struct stat copied
            {
            };
            if (::stat(to.constData(), &copied) == 0)
                progress(int(copied.st_size / pageSize), totalPages);
            ::usleep(50 * 1000);
        }
    }
    if (!WIFEXITED(waitStatus)) {
        *reason = TranslateText(QStringLiteral("无法写入备份文件：复制被中断"));
        return LockedCopyResult::Failed;
    }
    if (WEXITSTATUS(waitStatus) != 0) {
        *reason = TranslateText(QStringLiteral("无法写入备份文件：%1"))
                      .arg(FileErrorText(WEXITSTATUS(waitStatus)));
        return LockedCopyResult::Failed;
    }
    if (progress)
        progress(totalPages, totalPages);
    return LockedCopyResult::Copied;
}

} // namespace

QString SqliteProblem(sqlite3 *handle, int rc)
{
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
    case SQLITE_READONLY: {
        // A journal beside the file (a killed writer's, or junk) must be played back before
        // the file may be read, and a read-only connection may not: name the file to see to.
        const char *file = handle ? sqlite3_db_filename(handle, "main") : nullptr;
        const QString journal
            = file && *file ? QString::fromUtf8(file) + QStringLiteral("-journal") : QString();
        if (!journal.isEmpty() && QFileInfo(journal).size() > 0)
            return TranslateText(
                       QStringLiteral(
                           "旁边有未完成的日志文件 %1，只读时不能使用；请先用本程序打开一次该数据库，"
                           "或确认这个日志文件无用后把它移走"))
                .arg(journal);
        return TranslateText(QStringLiteral("数据库文件是只读的"));
    }
    default: {
        // The handle's own message once a step has ended may be "not an error"; the code's
        // is always about the failure.
        const bool handleSaysIt = handle && (sqlite3_errcode(handle) & 0xff) == (rc & 0xff);
        return TranslateText(QStringLiteral("无法读取（%1）"))
            .arg(QString::fromUtf8(handleSaysIt ? sqlite3_errmsg(handle) : sqlite3_errstr(rc)));
    }
    }
}

bool CopyPages(sqlite3 *source, const QString &target, const CopyProgress &progress, QString *reason)
{
    switch (CopyFileUnderReadLock(source, target, progress, reason)) {
    case LockedCopyResult::Copied:
        return true;
    case LockedCopyResult::Failed:
        return false;
    case LockedCopyResult::NotPossible:
        break;
    }
    SqliteHandle destination;
    if (!destination.Open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, 3, nullptr)) {
        *reason = TranslateText(QStringLiteral("无法写入备份文件：%1")).arg(destination.LastError());
        return false;
    }
    // A file nobody reads before it is checked and synced as a whole needs no journal.
    sqlite3_exec(destination.Get(), "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr,
                 nullptr);
    // Reading the source through a memory map saves a system call and a copy per page,
    // which is most of what the backup costs beyond the disk itself.
    const QByteArray previousMap = PragmaValue(source, "PRAGMA mmap_size");
    sqlite3_exec(source, "PRAGMA mmap_size=2147418112", nullptr, nullptr, nullptr);
    const auto restoreMap = qScopeGuard([&] {
        if (!previousMap.isEmpty())
            sqlite3_exec(source, ("PRAGMA mmap_size=" + previousMap).constData(), nullptr, nullptr, nullptr);
    });
    sqlite3_backup *backup = sqlite3_backup_init(destination.Get(), "main", source, "main");
    if (backup == nullptr) {
        *reason = TranslateText(QStringLiteral("无法复制数据库：%1")).arg(destination.LastError());
        return false;
    }
    int rc;
    int busyRounds = 0;
    do {
        rc = sqlite3_backup_step(backup, PagesPerStep);
        if (progress) {
            const int total = sqlite3_backup_pagecount(backup);
            progress(total - sqlite3_backup_remaining(backup), total);
        }
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (++busyRounds > 200)
                break;
            sqlite3_sleep(50);
        }
    } while (rc == SQLITE_OK || ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && busyRounds <= 200));
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        *reason = TranslateText(QStringLiteral("无法复制数据库：%1")).arg(SqliteProblem(source, rc));
        return false;
    }
    if (!destination.CloseChecked()) {
        *reason = TranslateText(QStringLiteral("无法写入备份文件：%1")).arg(destination.LastError());
        return false;
    }
    return true;
}
