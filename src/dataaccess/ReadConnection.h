#pragma once

#include "dataaccess/Database.h"

#include <QByteArrayView>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <memory>
#include <mutex>

// A read-only connection of its own to the database the process works on, for a long read
// on a thread other than the windows' one: opened, read and closed on that thread.
// Statements are written in the Jet dialect, values bound. Interrupt() may be called from
// any thread, even before Open(): the running read stops at its next row.
class ReadConnection
{
public:
    ReadConnection() = default;
    ~ReadConnection();
    ReadConnection(const ReadConnection &) = delete;
    ReadConnection &operator=(const ReadConnection &) = delete;

    // False with the reason when the file is missing or is not a database, or the server
    // does not answer.
    bool Open(QString *error);
    void Close();
    void Interrupt();
    bool Interrupted() const { return FInterrupted.load(); }

    // The rows of a statement; a reader that failed when the connection is not open.
    std::unique_ptr<RowReader> Read(const QString &jetSql, const QVariantList &values);

private:
    std::unique_ptr<ReadSession> FSession;
    std::atomic<bool> FInterrupted{false};
    std::mutex FLock; // Interrupt must not race with Open and Close
};

// One statement on a ReadConnection, read front to back.
class ReadStatement
{
public:
    ReadStatement(ReadConnection &connection, const QString &jetSql, const QVariantList &values);

    bool IsValid() const { return !FRows->Failed(); }
    // The next row; false at the end, on an error (Error() says which) or when interrupted.
    bool Next() { return !FConnection.Interrupted() && FRows->Next(); }
    QString Error() const { return FRows->Error().text(); }

    // The stored text of a column of the current row, valid until Next().
    QByteArrayView Text(int column) const { return FRows->Text(column); }
    double Double(int column) const { return FRows->Double(column); }
    qint64 Int64(int column) const { return FRows->Int64(column); }

private:
    ReadConnection &FConnection;
    std::unique_ptr<RowReader> FRows;
};
