#include "DataFolderLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const QString &dataFolder, Mode mode, bool wait)
{
    // A file of its own: SQLite's locks on Data.db are byte-range locks that come and go
    // with every statement.
    const QByteArray path = QFile::encodeName(dataFolder + QStringLiteral("/piaofang.lock"));
    const int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return nullptr;
    int operation = mode == Mode::Shared ? LOCK_SH : LOCK_EX;
    if (!wait)
        operation |= LOCK_NB;
    int result;
    do {
        result = ::flock(descriptor, operation);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(descriptor);
        return nullptr;
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(descriptor));
}

DataFolderLock::DataFolderLock(int descriptor)
    : FDescriptor(descriptor)
{}

DataFolderLock::~DataFolderLock()
{
    ::close(FDescriptor);
}
