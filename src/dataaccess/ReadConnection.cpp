/*
 * Gives a reader thread its own read session on the current database. A mutex guards the session
 * pointer so that Interrupt, called from another thread, can reach the session while Open and
 * Close replace or drop it. The interrupted flag lives outside the lock, so an Open that comes
 * later still passes it on.
 */
#include "ReadConnection.h"

namespace {

class FailedRows final : public RowReader
{
public:
    explicit FailedRows(const QString &reason)
    {
        FError = QSqlError(QString(), reason, QSqlError::ConnectionError);
    }
    bool Next() override { return false; }
    QByteArrayView Text(int) const override { return {}; }
    double Double(int) const override { return 0; }
    qint64 Int64(int) const override { return 0; }
    QVariant Value(int) const override { return {}; }
};

} // namespace

ReadConnection::~ReadConnection()
{
    Close();
}

bool ReadConnection::Open(QString *error)
{
    Close();
    std::unique_ptr<ReadSession> session = CurrentDatabase().OpenReadSession(3, error);
    if (!session)
        return false;
    std::lock_guard<std::mutex> lock(FLock);
    FSession = std::move(session);
    // An Interrupt that came before or during the open only set the flag, so passing it on here
    // stops the new session from reading on.
    if (FInterrupted)
        FSession->Interrupt();
    return true;
}

void ReadConnection::Close()
{
    std::lock_guard<std::mutex> lock(FLock);
    FSession.reset();
}

void ReadConnection::Interrupt()
{
    // The flag is set before the lock is taken, so an Open running at the same time sees it once
    // it has stored its session.
    FInterrupted = true;
    std::lock_guard<std::mutex> lock(FLock);
    if (FSession)
        FSession->Interrupt();
}

std::unique_ptr<RowReader> ReadConnection::Read(const QString &jetSql, const QVariantList &values)
{
    if (!FSession)
        return std::make_unique<FailedRows>(QStringLiteral("连接数据库失败"));
    return FSession->Read(jetSql, values);
}

ReadStatement::ReadStatement(ReadConnection &connection, const QString &jetSql, const QVariantList &values)
    : FConnection(connection)
    , FRows(connection.Read(jetSql, values))
{}
