#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class QSqlQuery;

struct sqlite3;
struct sqlite3_stmt;

// LCase()/UCase() with full Unicode case mapping, for every connection to the database.
bool RegisterCaseFunctions(sqlite3 *handle);

// The indexes the lists and the statistics search by. Databases made before an index
// was added get it the next time they are opened; an index already there is left alone.
bool AddMissingIndexes(sqlite3 *handle);

// A read-only connection of its own to the database file, for a long read on a thread
// other than the windows' one. Statements are written in the Jet dialect, values bound.
// Interrupt() may be called from any thread: the running read stops at its next row.
// When the process works on a server, the connection is one of its own to that server,
// opened and closed on the thread that reads (Qt ties a connection to its thread).
class ReadConnection
{
public:
    ReadConnection() = default;
    ~ReadConnection();
    ReadConnection(const ReadConnection &) = delete;
    ReadConnection &operator=(const ReadConnection &) = delete;

    // False with the reason when the file is missing or is not a database.
    bool Open(QString *error);
    void Close();
    void Interrupt();
    bool Interrupted() const { return FInterrupted.load(); }
    sqlite3 *Handle() const { return FHandle; }
    // The name of the server connection; empty on the local file.
    QString ServerConnectionName() const { return FServerName; }

private:
    sqlite3 *FHandle = nullptr;
    QString FServerName;
    std::atomic<bool> FInterrupted{false};
    std::mutex FLock; // Interrupt must not race with Close
};

// One statement on a ReadConnection, read front to back.
class ReadStatement
{
public:
    ReadStatement(ReadConnection &connection, const QString &jetSql, const QVariantList &values);
    ~ReadStatement();
    ReadStatement(const ReadStatement &) = delete;
    ReadStatement &operator=(const ReadStatement &) = delete;

    bool IsValid() const { return FStatement != nullptr || FQuery != nullptr; }
    // The next row; false at the end, on an error (Error() says which) or when interrupted.
    bool Next();
    QString Error() const { return FError; }

    // The stored text of a column of the current row, valid until Next().
    QByteArrayView Text(int column) const;
    double Double(int column) const;
    qint64 Int64(int column) const;

private:
    ReadConnection &FConnection;
    sqlite3_stmt *FStatement = nullptr;
    QString FError;
    // On a server: the query, read forward only, and the texts of the current row as
    // UTF-8, made when first asked for.
    std::unique_ptr<QSqlQuery> FQuery;
    mutable std::vector<QByteArray> FTexts;
    mutable std::vector<bool> FTextMade;
};
