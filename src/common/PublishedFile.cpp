#include "PublishedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Native(const QString &path)
{
    return QFile::encodeName(path);
}

mode_t CurrentUmask()
{
    // umask can only be read by setting it; the program has one thread that writes files
    // at a time, and the value is put back at once.
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask;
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

} // namespace

PublishedFileMode PublishedFileMode::FromUmask()
{
    return PublishedFileMode{mode_t(0666 & ~CurrentUmask())};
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
    , FMode(mode)
    , FExisting(existing)
{
    const QFileInfo info(target);
    FTemporary = info.absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp").arg(info.fileName()).arg(::getpid()));
}

PublishedFile::~PublishedFile()
{
    if (!FDone)
        Discard();
}

int PublishedFile::Create()
{
    const int descriptor = ::open(Native(FTemporary).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                                  FMode.Bits);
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
    const int descriptor = ::open(temporary.constData(), O_RDONLY | O_CLOEXEC);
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
    FDone = true;
    SyncPath(QFileInfo(FTarget).absolutePath(), true);
    return 0;
}

void PublishedFile::Discard()
{
    const QByteArray temporary = Native(FTemporary);
    ::unlink(temporary.constData());
    ::unlink((temporary + "-journal").constData());
    FDone = true;
}

bool IsPublishTemporaryName(const QString &name, pid_t *owner)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.(\\d+)\\.tmp(-journal)?$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return false;
    if (owner)
        *owner = pid_t(match.captured(1).toLongLong());
    return true;
}

void RemoveAbandonedTemporaries(const QString &folder)
{
    const QStringList names = QDir(folder).entryList({QStringLiteral(".*.tmp*")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        pid_t owner = 0;
        if (!IsPublishTemporaryName(name, &owner))
            continue;
        if (owner > 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH)
            QFile::remove(QDir(folder).filePath(name));
    }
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
