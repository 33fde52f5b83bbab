#include "common/Settings.h"
#include "dataaccess/Database.h"
#include "dataaccess/DatabaseBackups.h"
#include "dataaccess/FailureReason.h"
#include "dataaccess/JetSql.h"
#include "dataaccess/ServerDatabase.h"
#include "dataaccess/ServerSearchIndex.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <vector>

namespace {

// A desk's share of the restore lock, held as long as its connection: refused while a
// restore runs, and a restore is refused while a desk holds it.
bool ShareRestoreLock(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select pg_try_advisory_lock_shared(?)"));
    query.addBindValue(ServerRestoreLockKey);
    return query.exec() && query.next() && query.value(0).toBool();
}

// SQLSTATE classes of PostgreSQL: 08 connection exception, 57P01-57P03 the server shut
// the session down. libpq's own failures (a broken socket) carry no state at all.
bool IsLostConnection(const QSqlError &error)
{
    const QString state = error.nativeErrorCode();
    return state.isEmpty() || state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01")
           || state == QLatin1String("57P02") || state == QLatin1String("57P03");
}

// Row by row, as SQLite steps; sums of whole units come as exact text, not doubles. The
// texts of the current row are made as UTF-8 when first asked for.
class PostgresRows final : public RowReader
{
public:
    PostgresRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                 const std::atomic<bool> *interrupted)
        : FQuery(db)
        , FInterrupted(interrupted)
    {
        FQuery.setForwardOnly(true);
        FQuery.setNumericalPrecisionPolicy(QSql::HighPrecision);
        bool ran = FQuery.prepare(sql);
        for (const QVariant &value : values)
            FQuery.addBindValue(value.toString());
        ran = ran && FQuery.exec();
        if (!ran) {
            FError = FQuery.lastError().isValid()
                         ? FQuery.lastError()
                         : QSqlError(QString(), QStringLiteral("连接数据库失败"), QSqlError::ConnectionError);
            return;
        }
        FTexts.resize(size_t(FQuery.record().count()));
        FTextMade.resize(FTexts.size());
    }

    bool Next() override
    {
        if (FError.isValid() || (FInterrupted != nullptr && FInterrupted->load()))
            return false;
        std::fill(FTextMade.begin(), FTextMade.end(), false);
        if (FQuery.next())
            return true;
        if (FQuery.lastError().isValid())
            FError = FQuery.lastError();
        return false;
    }
    QByteArrayView Text(int column) const override
    {
        if (!FTextMade[size_t(column)]) {
            FTexts[size_t(column)] = FQuery.value(column).toString().toUtf8();
            FTextMade[size_t(column)] = true;
        }
        return FTexts[size_t(column)];
    }
    double Double(int column) const override { return FQuery.value(column).toDouble(); }
    qint64 Int64(int column) const override { return FQuery.value(column).toLongLong(); }
    QVariant Value(int column) const override { return FQuery.value(column); }

private:
    QSqlQuery FQuery;
    const std::atomic<bool> *FInterrupted;
    mutable std::vector<QByteArray> FTexts;
    mutable std::vector<bool> FTextMade;
};

class PostgresSession final : public ReadSession
{
public:
    ~PostgresSession() override
    {
        QSqlDatabase::database(FName, false).close();
        QSqlDatabase::removeDatabase(FName);
    }
    bool Open(const ServerSettings &server, QString *error)
    {
        QString reason;
        if (OpenServerConnection(server, FName, &reason).isOpen())
            return true;
        if (error)
            *error = QStringLiteral("连接数据库失败：") + reason;
        return false;
    }
    std::unique_ptr<RowReader> Read(const QString &jetSql, const QVariantList &values) override
    {
        return std::make_unique<PostgresRows>(QSqlDatabase::database(FName, false), JetToPostgres(jetSql),
                                              values, &FInterrupted);
    }
    void Interrupt() override { FInterrupted = true; }

private:
    const QString FName = QStringLiteral("piaofang-read-") + QUuid::createUuid().toString(QUuid::Id128);
    std::atomic<bool> FInterrupted{false};
};

// The running number every desk of the server shares: a row of tb_Counter bearing the
// name of the desk's own setting, moved in the transaction that stores the receipt.
class ServerRunningNumbers final : public RunningNumberStore
{
public:
    std::optional<QString> Read(bool lock) override
    {
        QSqlQuery query;
        if (!Run(query, QStringLiteral("GetQuery"),
                 QStringLiteral("select Value from tb_Counter where Name = ?")
                     + (lock ? QStringLiteral(" for update") : QString()),
                 {Settings::ReceiptNOBeginNum.Key}))
            return std::nullopt;
        return query.next() ? query.value(0).toString().trimmed() : QString();
    }
    bool Write(const QString &running) override
    {
        // An upsert: a database moved from elsewhere may lack the row.
        QSqlQuery query;
        return Run(query, QStringLiteral("ExecSql"),
                   QStringLiteral("insert into tb_Counter (Name, Value) values (?, ?) "
                                  "on conflict (Name) do update set Value = excluded.Value"),
                   {Settings::ReceiptNOBeginNum.Key, WellFormedText(running)})
               && query.numRowsAffected() > 0;
    }
    bool MovesWithTransaction() const override { return true; }

private:
    static bool Run(QSqlQuery &query, const QString &functionName, const QString &sql,
                    const QVariantList &values)
    {
        if (!TestConnection(3))
            return false;
        query = QSqlQuery(DatabaseConnection());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (query.exec())
            return true;
        ReportStatementError(functionName, query.lastError());
        query = QSqlQuery();
        return false;
    }
};

// The channel every desk's connection listens on, and the longest notice the server carries.
const QString ReceiptChannel = QStringLiteral("piaofang_receipts");
constexpr qsizetype LongestNotice = 7000;

class PostgresChangeWatch;

class PostgresDatabase final : public Database
{
    friend class PostgresChangeWatch;

public:
    explicit PostgresDatabase(const ServerSettings &server)
        : FServer(server)
    {}

    const ServerSettings &Server() const { return FServer; }

    QString Translate(const QString &jetSql) const override { return JetToPostgres(jetSql); }

    // Opened (and the schema made or checked) on first use and again after it was lost.
    bool TestConnection(int) override
    {
        {
            QSqlDatabase db = DatabaseConnection();
            if (db.isValid() && db.isOpen()) {
                if (!Mine().Suspect)
                    return true;
                // A lost connection is never silently replaced inside a transaction: the
                // statements after the loss would run outside it.
                if (Mine().InTransaction)
                    return false;
                QSqlQuery ping(db);
                if (ping.exec(QStringLiteral("select 1"))) {
                    Mine().Suspect = false;
                    return true;
                }
            }
        }
        if (Mine().InTransaction)
            return false;
        return Open();
    }

    void Close() override
    {
        RemoveProgramConnection();
        Mine().Suspect = false;
        Mine().InTransaction = false;
        Mine().TransactionFailed = false;
    }

    // The driver reads a forward-only result row by row and drops the rest when the next
    // statement runs, so a query read while another runs would end early; there the
    // result comes whole.
    bool ReadsRowByRow() const override { return false; }

    std::unique_ptr<RowReader> Rows(const QString &jetSql, const QVariantList &values) override
    {
        return std::make_unique<PostgresRows>(DatabaseConnection(), JetToPostgres(jetSql), values, nullptr);
    }

    std::unique_ptr<ReadSession> OpenReadSession(int, QString *error) const override
    {
        auto session = std::make_unique<PostgresSession>();
        if (!session->Open(FServer, error))
            return nullptr;
        return session;
    }

    QString ErrorClassName(const QSqlError &error) const override
    {
        if (error.nativeErrorCode().startsWith(QLatin1String("23")))
            return QStringLiteral("ConstraintError");
        if (IsLostConnection(error))
            return QStringLiteral("ConnectionError");
        return ErrorTypeName(error);
    }

    QString FailureReason(const QSqlError &error) const override
    {
        if (!error.isValid())
            return QString();
        const QString state = error.nativeErrorCode();
        if (IsLostConnection(error))
            return LostConnectionReason;
        if (state.startsWith(QLatin1String("23")))
            return QStringLiteral("数据不符合数据库的要求");
        if (state == QLatin1String("53100"))
            return QStringLiteral("数据库服务器的磁盘已满");
        if (state == QLatin1String("42501"))
            return QStringLiteral("数据库账号没有这项操作的权限");
        if (state == QLatin1String("40001") || state == QLatin1String("40P01")
            || state == QLatin1String("55P03"))
            return QStringLiteral("数据库正被另一台电脑或程序占用");
        if (state == QLatin1String("25006"))
            return QStringLiteral("数据库服务器只允许读取");
        return QString();
    }

    // 55P03: lock_not_available, what the lock timeout ends a wait with.
    bool IsBusy(const QSqlError &error) const override
    {
        return error.nativeErrorCode() == QLatin1String("55P03");
    }

    // The connection is asked, and opened again, at its next use; a transaction open on it
    // has been given up by the server.
    void NoteFailure(const QSqlError &) override
    {
        Mine().Suspect = true;
        Mine().TransactionFailed = Mine().InTransaction;
    }

    bool ReopenAfterLostRead(const QSqlError &error) override
    {
        if (!error.isValid() || !IsLostConnection(error) || Mine().InTransaction)
            return false;
        Mine().Suspect = true;
        return TestConnection(3);
    }

    QString ConnectionError() const override
    {
        // libpq indents its continuation lines with tabs, which a message box shows as gaps.
        QStringList lines = Mine().OpenError.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString &line : lines)
            line = line.trimmed();
        lines.removeAll(QString());
        return lines.join(QLatin1Char('\n'));
    }

    bool BeginWriteTransaction() override
    {
        ForgetCommitReply();
        QSqlQuery query(DatabaseConnection());
        if (!query.exec(QStringLiteral("BEGIN"))) {
            ReportStatementError(QStringLiteral("ExecSql"), query.lastError());
            return false;
        }
        Mine().InTransaction = true;
        Mine().TransactionFailed = false;
        // The transaction's own id is what can tell, after a lost reply to its COMMIT,
        // whether the server kept it: what it wrote cannot, as another desk may store the
        // same number with the same room in the same second once it was rolled back.
        QSqlQuery id(DatabaseConnection());
        Mine().TransactionId
            = id.exec(QStringLiteral("select txid_current()")) && id.next() ? id.value(0).toLongLong() : 0;
        if (Mine().TransactionId == 0) {
            ReportStatementError(QStringLiteral("ExecSql"), id.lastError());
            RollbackWriteTransaction();
            return false;
        }
        return true;
    }

    bool CommitWriteTransaction() override
    {
        if (Mine().TransactionFailed) {
            // The server has already given the transaction up; its COMMIT would answer with a
            // rollback that looks like success. The failed statement was reported.
            RollbackWriteTransaction();
            return false;
        }
        QSqlQuery query(DatabaseConnection());
        const bool committed = query.exec(QStringLiteral("COMMIT"));
        Mine().InTransaction = false;
        if (committed)
            return true;
        const QSqlError error = query.lastError();
        Mine().CommitReplyLost = IsLostConnection(error);
        query.exec(QStringLiteral("ROLLBACK"));
        ReportStatementError(QStringLiteral("ExecSql"), error);
        return false;
    }

    bool CommitReplyLost() const override { return Mine().CommitReplyLost; }
    void ForgetCommitReply() override
    {
        Mine().CommitReplyLost = false;
        Mine().TransactionId = 0;
    }

    std::optional<bool> SettleLostCommit() override
    {
        const qint64 lost = Mine().SessionId;
        const qint64 transaction = Mine().TransactionId;
        if (transaction == 0)
            return std::nullopt;
        // A server that restarts takes a few seconds to take sessions again.
        bool connected = false;
        for (int attempt = 0; attempt < 3 && !connected; ++attempt) {
            if (attempt > 0)
                QThread::sleep(1);
            connected = TestConnection(3);
        }
        if (!connected)
            return std::nullopt;
        // The old session may still hold its transaction open (a cut the server has not
        // noticed yet): ending it rolls back what it did not commit, and a commit it was
        // writing finishes first. Once it is gone its outcome is final.
        QSqlQuery query(DatabaseConnection());
        query.prepare(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                                     "where pid = ? and pid <> pg_backend_pid()"));
        query.addBindValue(lost);
        if (!query.exec())
            return std::nullopt;
        QSqlQuery gone(DatabaseConnection());
        gone.prepare(QStringLiteral("select count(*) from pg_stat_activity where pid = ?"));
        for (int wait = 0; wait < 50; ++wait) {
            gone.bindValue(0, lost);
            if (!gone.exec() || !gone.next())
                return std::nullopt;
            if (gone.value(0).toInt() == 0)
                return TransactionKept(transaction);
            QThread::msleep(100);
        }
        return std::nullopt;
    }

    // Whether the server committed the transaction; nullopt when it cannot say (still
    // running, or too old for the server to remember).
    std::optional<bool> TransactionKept(qint64 transaction)
    {
        QSqlQuery status(DatabaseConnection());
        status.prepare(QStringLiteral("select txid_status(?)"));
        status.addBindValue(transaction);
        if (!status.exec() || !status.next() || status.value(0).isNull())
            return std::nullopt;
        const QString state = status.value(0).toString();
        if (state == QLatin1String("committed"))
            return true;
        if (state == QLatin1String("aborted"))
            return false;
        return std::nullopt;
    }

    void RollbackWriteTransaction() override
    {
        QSqlQuery(DatabaseConnection()).exec(QStringLiteral("ROLLBACK"));
        Mine().InTransaction = false;
        Mine().TransactionFailed = false;
    }

    DatabaseHealth Check(QString *details) override
    {
        // The server keeps its own pages whole; what a desk can check is that it answers.
        const QString name = QStringLiteral("piaofang-check-%1").arg(quintptr(QThread::currentThreadId()));
        QString error;
        bool answers = false;
        {
            QSqlDatabase db = OpenServerConnection(FServer, name, &error);
            QSqlQuery query(db);
            answers = db.isOpen() && query.exec(QStringLiteral("select 1"));
            if (db.isOpen() && !answers)
                error = query.lastError().text();
        }
        QSqlDatabase::removeDatabase(name);
        if (details)
            *details = answers ? QStringLiteral("ok") : error;
        return answers ? DatabaseHealth::Sound : DatabaseHealth::Unreachable;
    }

    bool IsDamaged() const override { return false; }

    RunningNumberStore *RunningNumbers() override { return &FRunningNumbers; }

    std::unique_ptr<DatabaseBackups> Backups() const override { return MakePostgresBackups(FServer); }

    // The server holds a notice back until the transaction commits, and drops it with a
    // rollback, so the other desks hear only of what was stored.
    bool AnnounceReceiptChange(const ReceiptNotice &notice) override
    {
        QString text = NoticeText(notice);
        // A number too long for a notice: the others compare their lists instead.
        if (text.toUtf8().size() > LongestNotice)
            text = QStringLiteral("?");
        QSqlQuery query(DatabaseConnection());
        query.prepare(QStringLiteral("select pg_notify(?, ?)"));
        query.addBindValue(ReceiptChannel);
        query.addBindValue(text);
        if (query.exec())
            return true;
        ReportStatementError(QStringLiteral("ExecSql"), query.lastError());
        return false;
    }

    std::unique_ptr<ChangeWatch> WatchChanges() override;

    bool IndexReceiptForSearch(const QString &receiptNumber) override
    {
        return IndexServerReceipt(DatabaseConnection(), receiptNumber);
    }
    bool UnindexReceiptForSearch(const QString &receiptNumber) override
    {
        return UnindexServerReceipt(DatabaseConnection(), receiptNumber);
    }
    bool ClearReceiptSearch() override { return ClearServerSearch(DatabaseConnection()); }
    std::unique_ptr<RowReader> SearchReceipts(const QString &text, int limit) override
    {
        return SearchServerReceipts(DatabaseConnection(), text, limit);
    }

private:
    bool Open()
    {
        Close();
        QString error;
        QSqlDatabase db = OpenServerConnection(FServer, ThreadConnectionName(), &error);
        if (db.isOpen() && !ShareRestoreLock(db))
            error = QStringLiteral("服务器上的数据库正在还原，请等还原结束后再连接。");
        else if (db.isOpen() && EnsureServerSchema(db, &error)) {
            QSqlQuery session(db);
            Mine().SessionId = session.exec(QStringLiteral("select pg_backend_pid()")) && session.next()
                             ? session.value(0).toLongLong()
                             : 0;
            Mine().OpenError.clear();
            return true;
        }
        Mine().OpenError = error;
        db = QSqlDatabase();
        Close();
        return false;
    }

    // What is known of the calling thread's connection: whether a statement failed on it
    // since it was last known to answer, whether a transaction is open on it, and why it
    // could not be opened.
    struct Connection
    {
        bool Suspect = false;
        bool InTransaction = false;
        bool TransactionFailed = false;
        bool CommitReplyLost = false;
        // The server's process of the connection, to wait for after a lost commit.
        qint64 SessionId = 0;
        qint64 TransactionId = 0;
        QString OpenError;
    };
    Connection &Mine() const { return ThisThread<Connection>(); }

    const ServerSettings FServer;
    ServerRunningNumbers FRunningNumbers;
};

// Listens on the program's connection. The server delivers a notice between statements, and
// the driver hands it over from the event loop, each with whether this connection sent it
// (the desk's own writes are left out). A connection opened anew listens afresh, and what
// was sent while it was gone is lost, so that is reported as an unknown change; so is the
// first look, since the list may have been read before listening began.
class PostgresChangeWatch final : public ChangeWatch
{
public:
    explicit PostgresChangeWatch(PostgresDatabase &database)
        : FDatabase(database)
    {}

    DatabaseChanges Look() override
    {
        DatabaseChanges changes;
        if (&CurrentDatabase() != &FDatabase || FDatabase.Mine().InTransaction)
            return changes;
        bool answering = false;
        {
            // No handle of it may be held while it is opened again: the old one would stay.
            const QSqlDatabase db = DatabaseConnection();
            answering = db.isValid() && db.isOpen() && !FDatabase.Mine().Suspect;
        }
        if (!answering) {
            // Not at every look: each try at a server that is gone holds the window for the
            // connection's timeout.
            if (FLastTry.isValid() && !FLastTry.hasExpired(ReconnectEveryMilliseconds))
                return changes;
            FLastTry.start();
            if (!FDatabase.TestConnection(3))
                return changes;
        }
        const QSqlDatabase db = DatabaseConnection();
        if (FListening != db.driver()) {
            if (!Listen(db))
                return changes;
            changes.Unknown = true;
        } else if (FLastAnswer.hasExpired(AskEveryMilliseconds)) {
            // A connection the network dropped says nothing until it is used.
            QSqlQuery ping(db);
            if (!ping.exec(QStringLiteral("select 1"))) {
                FDatabase.NoteFailure(ping.lastError());
                FListening = nullptr;
                return changes;
            }
            FLastAnswer.start();
        }
        changes.Notices = std::exchange(FPending, {});
        changes.Unknown = changes.Unknown || std::exchange(FMissed, false);
        return changes;
    }

private:
    static constexpr qint64 ReconnectEveryMilliseconds = 10000;
    static constexpr qint64 AskEveryMilliseconds = 5000;

    bool Listen(const QSqlDatabase &db)
    {
        QSqlDriver *driver = db.driver();
        if (!driver->subscribedToNotifications().contains(ReceiptChannel)
            && !driver->subscribeToNotification(ReceiptChannel))
            return false;
        // Through the context object: a driver that outlives the watch calls nothing.
        QObject::connect(driver, &QSqlDriver::notification, &FContext,
                         [this](const QString &name, QSqlDriver::NotificationSource source,
                                const QVariant &payload) { Heard(name, source, payload); });
        FListening = driver;
        FLastTry.invalidate();
        FPending.clear();
        FMissed = false;
        FLastAnswer.start();
        return true;
    }

    void Heard(const QString &name, QSqlDriver::NotificationSource source, const QVariant &payload)
    {
        if (name != ReceiptChannel || source == QSqlDriver::SelfSource)
            return;
        if (const std::optional<ReceiptNotice> notice = NoticeFromText(payload.toString()))
            FPending.append(*notice);
        else
            FMissed = true;
        if (FWakeUp)
            FWakeUp();
    }

    PostgresDatabase &FDatabase;
    QObject FContext;
    QPointer<QSqlDriver> FListening; // gone when the connection was closed
    QList<ReceiptNotice> FPending;
    bool FMissed = false;
    QElapsedTimer FLastTry;
    QElapsedTimer FLastAnswer;
};

std::unique_ptr<ChangeWatch> PostgresDatabase::WatchChanges()
{
    return std::make_unique<PostgresChangeWatch>(*this);
}

} // namespace

std::unique_ptr<Database> MakePostgresDatabase(const ServerSettings &server)
{
    return std::make_unique<PostgresDatabase>(server);
}

bool UsingServerDatabase()
{
    return dynamic_cast<const PostgresDatabase *>(&CurrentDatabase()) != nullptr;
}
