#pragma once

#include <QString>

#include <memory>

// The running program holds its data folder shared; a restore needs it alone, so it never
// replaces a database under an open desk, whether the restore runs in piaofangctl or in a
// desk that holds the folder shared itself. The lock goes with the process, so a crash
// leaves nothing stale.
class DataFolderLock
{
public:
    enum class Mode { Shared, Exclusive };

    // nullptr when the folder is held the other way (at once, unless wait).
    static std::unique_ptr<DataFolderLock> Acquire(const QString &dataFolder, Mode mode, bool wait);
    ~DataFolderLock();

    DataFolderLock(const DataFolderLock &) = delete;
    DataFolderLock &operator=(const DataFolderLock &) = delete;

    // From shared to alone in one step, without waiting: false, still shared, while any
    // other holder (another copy of the program, a running piaofangctl) keeps it.
    bool TryAlone();
    // Back to shared, after an action that needed the folder alone did not go through.
    void BackToShared();

    // The lock the program holds on its data folder for the whole run, for its own
    // restore to take alone; nullptr in a process that holds none.
    static DataFolderLock *OfThisProgram();
    static void SetOfThisProgram(DataFolderLock *lock);

private:
    explicit DataFolderLock(int descriptor);
    int FDescriptor;
};
