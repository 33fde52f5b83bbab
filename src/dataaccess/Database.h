#pragma once

#include "dataaccess/ADOHelper.h"
#include "dataaccess/ChangeWatch.h"

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>
#include <utility>

class DatabaseBackups;
struct ServerSettings;

// The rows of one statement, read front to back: texts as UTF-8 views and numbers as
// numbers, so a list of a million receipts makes no value object per cell. The views and
// values of a row are valid until the next call of Next().
class RowReader
{
public:
    virtual ~RowReader() = default;
    // The next row; false at the end, on an error (Error() says which) or when the
    // connection was interrupted.
    virtual bool Next() = 0;
    virtual QByteArrayView Text(int column) const = 0;
    virtual double Double(int column) const = 0;
    virtual qint64 Int64(int column) const = 0;
    // The value as the database holds it (a whole number, a real, a text; NULL as an empty
    // text), for copying rows whose columns the reader does not know.
    virtual QVariant Value(int column) const = 0;
    // Why the statement could not run or stopped; invalid while it goes well.
    const QSqlError &Error() const { return FError; }
    bool Failed() const { return FError.isValid(); }

protected:
    QSqlError FError;
};

// A read-only connection of the database's own, for a long read on a thread other than the
// windows' one; opened, read and closed on that thread (Qt ties a connection to it).
class ReadSession
{
public:
    virtual ~ReadSession() = default;
    // Statements in the Jet dialect, values bound as text. Never nullptr: a statement that
    // cannot run gives a reader that failed.
    virtual std::unique_ptr<RowReader> Read(const QString &jetSql, const QVariantList &values) = 0;
    // May be called from any thread: the running read stops at its next row.
    virtual void Interrupt() = 0;
};

// Where the running number of the receipts is kept.
class RunningNumberStore
{
public:
    virtual ~RunningNumberStore() = default;
    // The number as stored, unchecked. lock: held until the write transaction ends, so that
    // another desk adding at the same moment waits (where the store can). nullopt when it
    // could not be read.
    virtual std::optional<QString> Read(bool lock) = 0;
    virtual bool Write(const QString &running) = 0;
    // True when a write belongs to the open write transaction, so that a failed add gives
    // no number away; false when it is kept apart and written after the commit.
    virtual bool MovesWithTransaction() const = 0;
};

// The database a desk works on, of one engine: the local SQLite file or a PostgreSQL
// server. The helpers of ADOHelper.h run everything through the one the process chose.
class Database
{
public:
    Database();
    virtual ~Database() = default;

    // A statement of the Jet dialect in the engine's own.
    virtual QString Translate(const QString &jetSql) const = 0;

    // The program's connection: opened (or found open and answering), closed.
    virtual bool TestConnection(int timeoutSeconds) = 0;
    virtual void Close() = 0;
    // Whether a query of the program's connection may read its rows one at a time while
    // another statement runs on the same connection.
    virtual bool ReadsRowByRow() const = 0;
    // Rows of a statement on the program's connection (after TestConnection).
    virtual std::unique_ptr<RowReader> Rows(const QString &jetSql, const QVariantList &values) = 0;
    virtual std::unique_ptr<ReadSession> OpenReadSession(int timeoutSeconds, QString *error) const = 0;

    // A failed statement: its class in the error report, the reason in the operator's
    // words (empty when none they can act on), and what the engine learns from it.
    virtual QString ErrorClassName(const QSqlError &error) const = 0;
    virtual QString FailureReason(const QSqlError &error) const = 0;
    virtual void NoteFailure(const QSqlError &error) = 0;
    // Whether it gave up waiting for a lock another connection holds.
    virtual bool IsBusy(const QSqlError &error) const = 0;
    // A read that failed because the connection went, outside a transaction: the loss is
    // noted and the connection opened again; true when the read may run once more on it.
    // Another thread's connection may have stored since, so the read is worth repeating
    // rather than reporting.
    virtual bool ReopenAfterLostRead(const QSqlError &error) = 0;
    // Why the program's connection could not be opened, when the engine can say more than
    // that it failed.
    virtual QString ConnectionError() const = 0;

    virtual bool BeginWriteTransaction() = 0;
    virtual bool CommitWriteTransaction() = 0;
    virtual void RollbackWriteTransaction() = 0;
    // Whether the last commit failed because the connection went while its answer was on the
    // way: the server may have kept the transaction or not.
    virtual bool CommitReplyLost() const = 0;
    // A new write starts: the last one's lost reply is no answer for it, even when this one
    // fails before it begins.
    virtual void ForgetCommitReply() = 0;
    // After such a commit: connects again, waits until the session that sent it is gone (so
    // that nothing of it is still to come) and says whether the server kept the
    // transaction. nullopt when the server cannot be reached or cannot say.
    virtual std::optional<bool> SettleLostCommit() = 0;

    virtual DatabaseHealth Check(QString *details) = 0;
    virtual bool IsDamaged() const = 0;

    // nullptr when the process gave the engine no store (a test or tool that does not add
    // receipts through a desk's settings).
    virtual RunningNumberStore *RunningNumbers() = 0;

    virtual std::unique_ptr<DatabaseBackups> Backups() const = 0;

    // Tells the other desks about a receipt stored or removed in the open write transaction;
    // they hear of it when, and only if, it commits. True where the engine has no messages
    // between desks (the file: its watch finds the change itself).
    virtual bool AnnounceReceiptChange(const ReceiptNotice &notice) = 0;
    // Starts following what other connections commit to this database.
    virtual std::unique_ptr<ChangeWatch> WatchChanges() = 0;
    // The receipt search index (dataaccess/SearchGrams.h), kept in the write transaction
    // that stores, changes or deletes receipts: a receipt's entry after its rows were
    // written, out again before they are deleted, all entries with all receipts.
    virtual bool IndexReceiptForSearch(const QString &receiptNumber) = 0;
    virtual bool UnindexReceiptForSearch(const QString &receiptNumber) = 0;
    virtual bool ClearReceiptSearch() = 0;
    // The newest receipts (at most limit) whose number, room, or guest's name, phone, ID
    // card or plate holds the text, in any letter case, with the columns of the history
    // list, newest number first (after TestConnection).
    virtual std::unique_ptr<RowReader> SearchReceipts(const QString &text, int limit) = 0;
protected:
    // What the engine keeps about the calling thread's connection (which file it opened,
    // whether a transaction is open on it, ...): each thread has a connection of its own,
    // so each has its own of these. Made afresh for another engine of the process.
    template<typename State>
    State &ThisThread() const
    {
        thread_local std::pair<quint64, State> mine{0, State()};
        if (mine.first != FSerial)
            mine = {FSerial, State()};
        return mine.second;
    }

private:
    const quint64 FSerial;
};

// The local file at databaseFile (empty: DatabaseFilePath(), looked up at each use);
// runningNumbers keeps the running number of its receipts (the desk's Config.ini), and may
// be nullptr.
std::unique_ptr<Database> MakeSqliteDatabase(const QString &databaseFile,
                                             std::unique_ptr<RunningNumberStore> runningNumbers);
// A server shared by several desks; the running number lives there (tb_Counter).
std::unique_ptr<Database> MakePostgresDatabase(const ServerSettings &server);

// Chooses the database of this process once, at start; the previous one is closed. Until
// a choice is made the process works on the local file DatabaseFilePath().
void UseDatabase(std::unique_ptr<Database> database);
Database &CurrentDatabase();

// The class of a failure as Qt files it (ConnectionError, StatementError, ...), for the
// error report.
QString ErrorTypeName(const QSqlError &error);

// The name of the program's connection on the windows' thread. Qt binds a connection to
// the thread that opened it, so a store call run on a thread of its own works on a
// connection of that thread, with the same settings: opened on its first use and closed
// when the thread ends.
inline const QString ProgramConnectionName = QStringLiteral("piaofang");
// The name of the calling thread's connection, the one DatabaseConnection() gives.
QString ThreadConnectionName();
// Closes and forgets the calling thread's connection, if there is one.
void RemoveProgramConnection();
