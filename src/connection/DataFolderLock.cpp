#include "DataFolderLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

DataFolderLock *ProgramLock = nullptr;

// Open-file-description locks: like flock they belong to the open file, not the process,
// so two holders in one process exclude each other as two processes do; unlike flock a
// shared lock turns into an exclusive one in one step, and stays shared when it cannot.
bool Lock(int descriptor, short type, bool wait)
{
    struct flock region = {};
    region.l_type = type;
    region.l_whence = SEEK_SET;
    int result;
    do {
        result = ::fcntl(descriptor, wait ? F_OFD_SETLKW : F_OFD_SETLK, &region);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const QString &dataFolder, Mode mode, bool wait)
{
    // A file of its own: SQLite's locks on Data.db are byte-range locks that come and go
    // with every statement.
    const QByteArray path = QFile::encodeName(dataFolder + QStringLiteral("/piaofang.lock"));
    const int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return nullptr;
    if (!Lock(descriptor, mode == Mode::Shared ? F_RDLCK : F_WRLCK, wait)) {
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
    if (ProgramLock == this)
        ProgramLock = nullptr;
    ::close(FDescriptor);
}

bool DataFolderLock::TryAlone()
{
    return Lock(FDescriptor, F_WRLCK, false);
}

void DataFolderLock::BackToShared()
{
    Lock(FDescriptor, F_RDLCK, false);
}

DataFolderLock *DataFolderLock::OfThisProgram()
{
    return ProgramLock;
}

void DataFolderLock::SetOfThisProgram(DataFolderLock *lock)
{
    ProgramLock = lock;
}
