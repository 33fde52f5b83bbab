#pragma once

// The permission bits a written file gets, and the umask they come from.
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

// The process's umask for the lifetime of the object.
class ScopedUmask
{
public:
    explicit ScopedUmask(mode_t mask)
        : FOld(::umask(mask))
    {}
    ~ScopedUmask() { ::umask(FOld); }
    ScopedUmask(const ScopedUmask &) = delete;
    ScopedUmask &operator=(const ScopedUmask &) = delete;

private:
    mode_t FOld;
};

// The permission bits of a file (not of what a link points to); -1 when there is none.
inline int FileBits(const QString &path)
{
    struct stat status
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}
