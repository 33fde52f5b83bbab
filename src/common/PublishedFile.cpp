#include "PublishedFile.h"

#include "AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Room left in a name of at most 255 bytes for ".", "-N", ".<pid>.tmp", SQLite's
// "-journal" and the ".XXXXXX" libzip adds to a name while it writes an archive.
constexpr qsizetype MaxNameBytes = 200;
// Far more than a record holds (two numbers and a path).
constexpr qsizetype MaxRecordBytes = 16384;

QByteArray Native(const QString &path)
{
    return QFile::encodeName(path);
}

std::optional<QByteArray> ReadSmallFile(const QByteArray &path, qsizetype limit)
{
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    QByteArray bytes = ReadUpTo(descriptor, limit);
    ::close(descriptor);
    return bytes;
}

mode_t CurrentUmask()
{
    // Read where the kernel shows it: setting it to read it would, for that moment,
    // give files other threads create the wrong bits.
    if (const auto status = ReadSmallFile("/proc/self/status", 4096)) {
        const qsizetype at = status->indexOf("\nUmask:");
        if (at >= 0)
            return mode_t(std::strtoul(status->constData() + at + 7, nullptr, 8) & 0777);
    }
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask;
}

bool IsRegularFile(const QByteArray &path)
{
    struct stat status
    {
    };
    return ::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode);
}

bool Exists(const QByteArray &path)
{
    struct stat status
    {
    };
    return ::lstat(path.constData(), &status) == 0;
}

// The final name without ever replacing a file of that name.
int RenameWithoutReplacing(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // Older file systems: a hard link refuses an existing name just as well.
        if (::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
            return 0;
        }
        error = errno;
        if (error == EPERM || error == EOPNOTSUPP) {
            // No links either (a FAT memory stick): check, then rename.
            if (Exists(to))
                return EEXIST;
            if (::rename(from.constData(), to.constData()) == 0)
                return 0;
            error = errno;
        }
    }
    return error;
}

// Two writers of one target in this process (an exit backup and one asked for in the
// same second) must not share a temporary: the second would truncate the first's bytes.
QMutex TemporariesMutex;
QSet<QString> &TemporariesInUse()
{
    static QSet<QString> inUse;
    return inUse;
}

QString ClaimTemporary(const QFileInfo &target)
{
    QString name = target.fileName();
    // A temporary must fit in a name where the export's own name just fits.
    while (Native(name).size() > MaxNameBytes) {
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    const QString pid = QString::number(::getpid());
    const QDir folder = target.absoluteDir();
    QMutexLocker lock(&TemporariesMutex);
    for (int copy = 1;; ++copy) {
        // Put together by hand: a "%1" in the user's file name is text, not a place marker.
        const QString suffix = copy == 1 ? QString() : QLatin1Char('-') + QString::number(copy);
        const QString temporary = folder.filePath(QLatin1Char('.') + name + suffix + QLatin1Char('.') + pid
                                                  + QStringLiteral(".tmp"));
        if (!TemporariesInUse().contains(temporary)) {
            TemporariesInUse().insert(temporary);
            return temporary;
        }
    }
}

void ReleaseTemporary(const QString &temporary)
{
    QMutexLocker lock(&TemporariesMutex);
    TemporariesInUse().remove(temporary);
}

// When a process started, in clock ticks since the boot (field 22 of /proc/<pid>/stat):
// a pid comes back after its process ended, its start time does not.
quint64 ProcessStart(pid_t pid)
{
    const auto stat = ReadSmallFile("/proc/" + QByteArray::number(pid) + "/stat", 4096);
    if (!stat)
        return 0;
    // The name in parentheses may itself hold spaces and parentheses.
    const qsizetype afterName = stat->lastIndexOf(')');
    if (afterName < 0)
        return 0;
    const QList<QByteArray> fields = stat->mid(afterName + 2).split(' ');
    return fields.size() > 19 ? fields.at(19).toULongLong() : 0;
}

bool WriterGone(pid_t pid, quint64 started)
{
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    // Alive, or another user's: the writer only if it started when the record says.
    if (started == 0)
        return false;
    const quint64 now = ProcessStart(pid);
    return now != 0 && now != started;
}

// The record of a temporary about to be made: "<pid> <start>\n<temporary's path>".
QString WriteRecord(const QString &temporary)
{
    const QString folder = UnfinishedRecordsFolder();
    if (!QDir().mkpath(folder))
        return {};
    static std::atomic<unsigned> serial{0};
    const pid_t pid = ::getpid();
    const quint64 started = ProcessStart(pid);
    const QByteArray content
        = QByteArray::number(pid) + ' ' + QByteArray::number(started) + '\n' + Native(temporary);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // A record of an earlier process with this pid may still wait for its cleanup.
        const QString record
            = folder + QLatin1Char('/') + QString::number(pid) + QLatin1Char('-') + QString::number(serial++);
        const int descriptor
            = ::open(Native(record).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        const bool written
            = ::write(descriptor, content.constData(), size_t(content.size())) == content.size();
        ::close(descriptor);
        if (written)
            return record;
        ::unlink(Native(record).constData());
        return {};
    }
    return {};
}

// The temporary a record names and what was made beside it under its name (SQLite's
// journal, libzip's ".XXXXXX" while it closes an archive), when its name says it is a
// temporary of that writer; nothing else.
int RemoveTemporaryOf(const QString &temporary, pid_t writer)
{
    const QFileInfo info(temporary);
    pid_t owner = 0;
    const QString name = info.fileName();
    if (!IsPublishTemporaryName(name, &owner) || owner != writer || name.endsWith(QLatin1String("-journal")))
        return 0;
    const QByteArray folder = Native(info.absolutePath());
    const QByteArray base = Native(name);
    DIR *listing = ::opendir(folder.constData());
    if (listing == nullptr)
        return 0;
    static const QRegularExpression sibling(QStringLiteral("^(|-journal|\\.[A-Za-z0-9]{6})$"));
    QList<QByteArray> doomed;
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray entryName(entry->d_name);
        if (!entryName.startsWith(base))
            continue;
        if (sibling.match(QString::fromLatin1(entryName.mid(base.size()))).hasMatch())
            doomed.append(folder + '/' + entryName);
    }
    ::closedir(listing);
    int removed = 0;
    for (const QByteArray &path : doomed) {
        if (IsRegularFile(path) && ::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace

PublishedFileMode PublishedFileMode::FromUmask()
{
    return PublishedFileMode{mode_t(0666 & ~CurrentUmask())};
}

PublishedFileMode PublishedFileMode::ExecutableFromUmask()
{
    return PublishedFileMode{mode_t(0777 & ~CurrentUmask())};
}

PublishedFileMode PublishedFileMode::SameAs(const QString &file)
{
    struct stat status
    {
    };
    if (::stat(Native(file).constData(), &status) != 0)
        return FromUmask();
    return PublishedFileMode{mode_t(status.st_mode & 0666)};
}

PublishedFile::PublishedFile(const QString &target, PublishedFileMode mode, ExistingTarget existing)
    : FTarget(target)
    , FTemporary(ClaimTemporary(QFileInfo(target)))
    , FMode(mode)
    , FExisting(existing)
{
    // The record first: a kill right after the temporary appears must find it noted.
    FRecord = WriteRecord(FTemporary);
    // A name of ours left by an earlier process with this pid, or planted as a link to
    // make the writer overwrite something else; and its journal, which SQLite would
    // otherwise play back into the new copy.
    const QByteArray temporary = Native(FTemporary);
    ::unlink(temporary.constData());
    ::unlink((temporary + "-journal").constData());
}

PublishedFile::~PublishedFile()
{
    if (!FDone)
        Discard();
}

int PublishedFile::Create()
{
    const QByteArray temporary = Native(FTemporary);
    ::unlink(temporary.constData());
    const int descriptor
        = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, FMode.Bits);
    if (descriptor < 0)
        return errno;
    ::close(descriptor);
    return 0;
}

int PublishedFile::Publish()
{
    const QByteArray temporary = Native(FTemporary);
    const QByteArray target = Native(FTarget);
    int error = 0;
    const int descriptor = ::open(temporary.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        error = errno;
    } else {
        // The bits before the name: a reader never sees the file wider than it will be.
        if (::fchmod(descriptor, FMode.Bits) != 0 || ::fsync(descriptor) != 0)
            error = errno;
        ::close(descriptor);
    }
    if (error == 0) {
        if (FExisting == ExistingTarget::Keep)
            error = RenameWithoutReplacing(temporary, target);
        else if (::rename(temporary.constData(), target.constData()) != 0)
            error = errno;
    }
    if (error != 0) {
        Discard();
        return error;
    }
    Finish();
    SyncPath(QFileInfo(FTarget).absolutePath(), true);
    return 0;
}

void PublishedFile::Discard()
{
    if (FDone)
        return;
    const QByteArray temporary = Native(FTemporary);
    ::unlink(temporary.constData());
    ::unlink((temporary + "-journal").constData());
    Finish();
}

void PublishedFile::Finish()
{
    if (!FRecord.isEmpty())
        ::unlink(Native(FRecord).constData());
    ReleaseTemporary(FTemporary);
    FDone = true;
}

int PublishBytes(const QString &target, const QByteArray &bytes, PublishedFileMode mode,
                 ExistingTarget existing)
{
    PublishedFile file(target, mode, existing);
    if (const int error = file.Create())
        return error;
    const int descriptor
        = ::open(Native(file.TemporaryPath()).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    qsizetype written = 0;
    int error = 0;
    while (written < bytes.size() && error == 0) {
        const ssize_t step = ::write(descriptor, bytes.constData() + written, size_t(bytes.size() - written));
        if (step >= 0)
            written += step;
        else if (errno != EINTR)
            error = errno;
    }
    ::close(descriptor);
    return error != 0 ? error : file.Publish();
}

bool IsPublishTemporaryName(const QString &name, pid_t *owner)
{
    // Any name, a line break in it included.
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.(\\d{1,10})\\.tmp(-journal)?$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return false;
    const qlonglong pid = match.captured(1).toLongLong();
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    if (owner)
        *owner = pid_t(pid);
    return true;
}

void RemoveAbandonedTemporaries(const QString &folder)
{
    const QDir directory(folder);
    const QStringList names
        = directory.entryList({QStringLiteral(".*.tmp*")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        pid_t owner = 0;
        if (!IsPublishTemporaryName(name, &owner))
            continue;
        if (owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH)
            QFile::remove(directory.filePath(name));
    }
}

QString UnfinishedRecordsFolder()
{
    return AppPath(QStringLiteral("Data/Cache/unfinished"));
}

int RemoveUnfinishedTemporaries()
{
    const QByteArray folder = Native(UnfinishedRecordsFolder());
    DIR *listing = ::opendir(folder.constData());
    if (listing == nullptr)
        return 0; // never written to: the usual start
    QList<QByteArray> records;
    while (const dirent *entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            records.append(folder + '/' + entry->d_name);
    }
    ::closedir(listing);

    int removed = 0;
    for (const QByteArray &record : records) {
        if (!IsRegularFile(record))
            continue;
        const QByteArray content = ReadSmallFile(record, MaxRecordBytes).value_or(QByteArray());
        const qsizetype lineEnd = content.indexOf('\n');
        const QList<QByteArray> writer = content.left(lineEnd).split(' ');
        bool isPid = false;
        const qlonglong pid = writer.first().toLongLong(&isPid);
        if (lineEnd < 0 || writer.size() != 2 || !isPid || pid <= 0
            || pid > std::numeric_limits<pid_t>::max()) {
            ::unlink(record.constData()); // not a record this program wrote whole
            continue;
        }
        if (!WriterGone(pid_t(pid), writer.at(1).toULongLong()))
            continue;
        removed += RemoveTemporaryOf(QFile::decodeName(content.mid(lineEnd + 1)), pid_t(pid));
        ::unlink(record.constData());
    }
    return removed;
}

QByteArray ReadUpTo(int descriptor, qsizetype limit)
{
    QByteArray bytes(limit, Qt::Uninitialized);
    qsizetype size = 0;
    while (size < limit) {
        const ssize_t got = ::read(descriptor, bytes.data() + size, size_t(limit - size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        size += got;
    }
    bytes.truncate(size);
    return bytes;
}

QDateTime ProcessStartTime()
{
    const quint64 ticks = ProcessStart(::getpid());
    const auto status = ReadSmallFile("/proc/stat", 1 << 18);
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    const qsizetype at = status ? status->indexOf("\nbtime ") : -1;
    if (ticks == 0 || at < 0 || perSecond <= 0)
        return QDateTime::currentDateTime();
    const qint64 boot = std::strtoll(status->constData() + at + 7, nullptr, 10);
    return QDateTime::fromMSecsSinceEpoch(boot * 1000 + qint64(ticks) * 1000 / perSecond);
}

bool SyncPath(const QString &path, bool directory)
{
    const int descriptor
        = ::open(Native(path).constData(), (directory ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0 || (directory && errno == EINVAL);
    ::close(descriptor);
    return synced;
}
