#pragma once

#include "dataaccess/Database.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

struct sqlite3;
struct sqlite3_stmt;
class QSqlDatabase;

// The one owner of a connection SQLite opened for us (not through Qt): closed when it
// goes. Interrupt() may come from another thread while the handle is in use.
class SqliteHandle
{
public:
    SqliteHandle() = default;
    ~SqliteHandle();
    SqliteHandle(const SqliteHandle &) = delete;
    SqliteHandle &operator=(const SqliteHandle &) = delete;

    // Opens file only for reading (never creates it) and waits up to timeoutSeconds for a
    // lock; false with SQLite's reason.
    bool OpenReadOnly(const QString &file, int timeoutSeconds, QString *error);
    // The same with SQLite's open flags (read-write and create, for a copy being made).
    bool Open(const QString &file, int flags, int timeoutSeconds, QString *error);
    void Close();
    // Closes and says whether SQLite could: a copy whose last pages could not be written
    // fails here. The handle stays open (for its error) when not.
    bool CloseChecked();
    void Interrupt();
    sqlite3 *Get() const { return FHandle; }
    QString LastError() const;

private:
    sqlite3 *FHandle = nullptr;
    QString FOpenError; // why the last Open failed, once the handle is gone
    std::mutex FLock;   // Interrupt must not race with Close
};

// The SQLite handle behind a connection of Qt's SQLite driver; nullptr for any other.
// It belongs to the connection: valid until the connection is closed.
sqlite3 *NativeSqliteHandle(const QSqlDatabase &db);

// The rows of a statement on handle. interrupted, when given, is asked before each row.
std::unique_ptr<RowReader> ReadSqliteRows(sqlite3 *handle, const QString &sql, const QVariantList &values,
                                          const std::atomic<bool> *interrupted = nullptr);

// LCase()/UCase() with full Unicode case mapping, for every connection to the database.
bool RegisterCaseFunctions(sqlite3 *handle);

// The indexes the lists and the statistics search by. Databases made before an index
// was added get it the next time they are opened; an index already there is left alone.
bool AddMissingIndexes(sqlite3 *handle);

// The SQLite handle behind the program's open connection, for the work Qt SQL has no call
// for (the locked copy and the online backup of a backup); nullptr when the database is
// unreachable or not the local file.
sqlite3 *OpenDatabaseHandle();
