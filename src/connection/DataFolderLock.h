#pragma once

#include <QString>

#include <memory>

// The running program holds its data folder shared; a restore from outside needs it
// alone, so it never replaces a database under an open desk. The lock goes with the
// process, so a crash leaves nothing stale.
class DataFolderLock
{
public:
    enum class Mode { Shared, Exclusive };

    // nullptr when the folder is held the other way (at once, unless wait).
    static std::unique_ptr<DataFolderLock> Acquire(const QString &dataFolder, Mode mode, bool wait);
    ~DataFolderLock();

    DataFolderLock(const DataFolderLock &) = delete;
    DataFolderLock &operator=(const DataFolderLock &) = delete;

private:
    explicit DataFolderLock(int descriptor);
    int FDescriptor;
};
