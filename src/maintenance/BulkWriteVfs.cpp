/*
 * Registers an SQLite file layer that wraps the default one and buffers writes to main database
 * files. Each BulkFile lives in the block SQLite allocates per open file, with the real layer's
 * file right after it; that is why the registered size is the sum of both. Write appends to one 64
 * KB buffer while the writes follow on from each other. A read, truncate, sync, size query,
 * unlock, close or the private flush operation first writes the buffer out, so the real file is
 * current before anything looks at it. Every other call goes to the real layer unchanged.
 */
#include "BulkWriteVfs.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// SQLite's own file layer writes at most 128 KB less one byte per call (larger writes fail
// as a full disk), so 64 KB: sixteen pages of 4 KB a system call.
constexpr int BufferSize = 64 * 1024;
// A file-control operation of our own; SQLite hands unknown ones to the file.
constexpr int FlushOperation = 0x62756c6b;

// Base must stay first, because SQLite passes a pointer to it and Bulk casts that back to the
// whole struct. Start is the file offset of the buffer's first byte and Used is how many bytes it
// holds. Buffer stays null for files that are not main databases.
struct BulkFile
{
    sqlite3_file Base;
    sqlite3_file *Real;
    char *Buffer;
    sqlite3_int64 Start;
    int Used;
};

// The default layer found at registration; every forwarded call goes to it.
sqlite3_vfs *RealVfs = nullptr;

BulkFile *Bulk(sqlite3_file *file)
{
    return reinterpret_cast<BulkFile *>(file);
}

// Used returns to zero whatever xWrite returns; the caller receives that result.
int Flush(BulkFile *file)
{
    if (file->Used == 0)
        return SQLITE_OK;
    const int rc = file->Real->pMethods->xWrite(file->Real, file->Buffer, file->Used, file->Start);
    file->Used = 0;
    return rc;
}

// Flushes before closing the real file and frees the buffer either way. A flush error is returned
// in preference to the close's.
int Close(sqlite3_file *handle)
{
    BulkFile *file = Bulk(handle);
    const int flushed = Flush(file);
    const int closed = file->Real->pMethods->xClose(file->Real);
    std::free(file->Buffer);
    file->Buffer = nullptr;
    return flushed != SQLITE_OK ? flushed : closed;
}

// Flushing first means a read of a page still in the buffer sees its new bytes.
int Read(sqlite3_file *handle, void *data, int amount, sqlite3_int64 offset)
{
    BulkFile *file = Bulk(handle);
    const int rc = Flush(file);
    return rc != SQLITE_OK ? rc : file->Real->pMethods->xRead(file->Real, data, amount, offset);
}

int Write(sqlite3_file *handle, const void *data, int amount, sqlite3_int64 offset)
{
    BulkFile *file = Bulk(handle);
    // Appends only when the write starts exactly where the buffer ends and still fits. With 4 KB
    // pages, writes at 0, 4096, 8192 and so on fill it to sixteen pages; the seventeenth page, or
    // a write elsewhere, flushes and starts a new buffer.
    if (file->Buffer != nullptr && file->Used > 0 && offset == file->Start + file->Used
        && file->Used + amount <= BufferSize) {
        std::memcpy(file->Buffer + file->Used, data, size_t(amount));
        file->Used += amount;
        return SQLITE_OK;
    }
    const int rc = Flush(file);
    if (rc != SQLITE_OK)
        return rc;
    // Files without a buffer, and writes larger than the buffer, go straight to the real file,
    // after the flush above has kept the order of writes.
    if (file->Buffer == nullptr || amount > BufferSize)
        return file->Real->pMethods->xWrite(file->Real, data, amount, offset);
    // Otherwise this write starts a fresh buffer at its own offset.
    std::memcpy(file->Buffer, data, size_t(amount));
    file->Start = offset;
    file->Used = amount;
    return SQLITE_OK;
}

int Truncate(sqlite3_file *handle, sqlite3_int64 size)
{
    BulkFile *file = Bulk(handle);
    const int rc = Flush(file);
    return rc != SQLITE_OK ? rc : file->Real->pMethods->xTruncate(file->Real, size);
}

int Sync(sqlite3_file *handle, int flags)
{
    BulkFile *file = Bulk(handle);
    const int rc = Flush(file);
    return rc != SQLITE_OK ? rc : file->Real->pMethods->xSync(file->Real, flags);
}

int FileSize(sqlite3_file *handle, sqlite3_int64 *size)
{
    BulkFile *file = Bulk(handle);
    const int rc = Flush(file);
    return rc != SQLITE_OK ? rc : file->Real->pMethods->xFileSize(file->Real, size);
}

// Taking a lock changes no data, so no flush is needed; Unlock does flush.
int Lock(sqlite3_file *handle, int level)
{
    sqlite3_file *real = Bulk(handle)->Real;
    return real->pMethods->xLock(real, level);
}

int Unlock(sqlite3_file *handle, int level)
{
    BulkFile *file = Bulk(handle);
    // Whatever another connection may read after the lock goes must be in the file.
    const int rc = Flush(file);
    // The unlock happens even when the flush failed, and the flush error is the one returned.
    const int unlocked = file->Real->pMethods->xUnlock(file->Real, level);
    return rc != SQLITE_OK ? rc : unlocked;
}

int CheckReservedLock(sqlite3_file *handle, int *reserved)
{
    sqlite3_file *real = Bulk(handle)->Real;
    return real->pMethods->xCheckReservedLock(real, reserved);
}

// FlushBulkWrites reaches the private operation here. Every other code, SQLite's own included,
// goes to the real file.
int FileControl(sqlite3_file *handle, int operation, void *argument)
{
    BulkFile *file = Bulk(handle);
    if (operation == FlushOperation)
        return Flush(file);
    return file->Real->pMethods->xFileControl(file->Real, operation, argument);
}

int SectorSize(sqlite3_file *handle)
{
    sqlite3_file *real = Bulk(handle)->Real;
    return real->pMethods->xSectorSize(real);
}

int DeviceCharacteristics(sqlite3_file *handle)
{
    sqlite3_file *real = Bulk(handle)->Real;
    return real->pMethods->xDeviceCharacteristics(real);
}

// Version 1: no shared memory and no memory map, which a file written this way never uses.
const sqlite3_io_methods BulkMethods = {
    1,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
};

// The fields are set before xOpen with pMethods null, so if the real open fails SQLite finds no
// methods to call on this handle. file + 1 is the memory just past BulkFile, which szOsFile
// reserved for the real file.
int Open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *handle, int flags, int *outFlags)
{
    BulkFile *file = Bulk(handle);
    file->Base.pMethods = nullptr;
    file->Real = reinterpret_cast<sqlite3_file *>(file + 1);
    file->Buffer = nullptr;
    file->Start = 0;
    file->Used = 0;
    const int rc = RealVfs->xOpen(RealVfs, name, file->Real, flags, outFlags);
    if (rc != SQLITE_OK)
        return rc;
    // Journals and temporary files pass straight through.
    if (flags & SQLITE_OPEN_MAIN_DB)
        file->Buffer = static_cast<char *>(std::malloc(BufferSize));
    // If malloc fails, Buffer stays null and every Write goes straight through instead of failing.
    file->Base.pMethods = &BulkMethods;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs *, const char *name, int syncDirectory)
{
    return RealVfs->xDelete(RealVfs, name, syncDirectory);
}

int Access(sqlite3_vfs *, const char *name, int flags, int *result)
{
    return RealVfs->xAccess(RealVfs, name, flags, result);
}

int FullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    return RealVfs->xFullPathname(RealVfs, name, size, out);
}

int Randomness(sqlite3_vfs *, int size, char *out)
{
    return RealVfs->xRandomness(RealVfs, size, out);
}

int Sleep(sqlite3_vfs *, int microseconds)
{
    return RealVfs->xSleep(RealVfs, microseconds);
}

int CurrentTime(sqlite3_vfs *, double *now)
{
    return RealVfs->xCurrentTime(RealVfs, now);
}

int GetLastError(sqlite3_vfs *, int size, char *out)
{
    // The real layer may leave xGetLastError null; 0 is returned then.
    return RealVfs->xGetLastError ? RealVfs->xGetLastError(RealVfs, size, out) : 0;
}

void *DlOpen(sqlite3_vfs *, const char *name)
{
    return RealVfs->xDlOpen(RealVfs, name);
}

void DlError(sqlite3_vfs *, int size, char *out)
{
    RealVfs->xDlError(RealVfs, size, out);
}

void (*DlSym(sqlite3_vfs *, void *library, const char *symbol))(void)
{
    return RealVfs->xDlSym(RealVfs, library, symbol);
}

void DlClose(sqlite3_vfs *, void *library)
{
    RealVfs->xDlClose(RealVfs, library);
}

sqlite3_vfs BulkVfs;

} // namespace

const char *BulkWriteVfsName()
{
    // call_once registers the layer once, even when several threads ask at the same time. The real
    // layer is whatever is the default at that first call.
    static std::once_flag registered;
    std::call_once(registered, [] {
        RealVfs = sqlite3_vfs_find(nullptr);
        BulkVfs = {};
        // Version 1, so SQLite reads none of the later members; they stay zero from the reset
        // above.
        BulkVfs.iVersion = 1;
        // One allocation per file holds the BulkFile and the real layer's file after it.
        BulkVfs.szOsFile = int(sizeof(BulkFile)) + RealVfs->szOsFile;
        BulkVfs.mxPathname = RealVfs->mxPathname;
        BulkVfs.zName = "piaofang-bulk-write";
        BulkVfs.xOpen = Open;
        BulkVfs.xDelete = Delete;
        BulkVfs.xAccess = Access;
        BulkVfs.xFullPathname = FullPathname;
        BulkVfs.xDlOpen = DlOpen;
        BulkVfs.xDlError = DlError;
        BulkVfs.xDlSym = DlSym;
        BulkVfs.xDlClose = DlClose;
        BulkVfs.xRandomness = Randomness;
        BulkVfs.xSleep = Sleep;
        BulkVfs.xCurrentTime = CurrentTime;
        BulkVfs.xGetLastError = GetLastError;
        // Registered with 0, so it does not become the default; only connections that name it use
        // it.
        sqlite3_vfs_register(&BulkVfs, 0);
    });
    return BulkVfs.zName;
}

int FlushBulkWrites(sqlite3 *db)
{
    // SQLite routes this code to the main database file's FileControl, which flushes instead of
    // forwarding.
    return sqlite3_file_control(db, "main", FlushOperation, nullptr);
}
