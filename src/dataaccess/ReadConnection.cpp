#include "ReadConnection.h"

#include "dataaccess/ADOHelper.h"
#include "dataaccess/JetSql.h"
#include "dataaccess/ServerDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <sqlite3.h>

namespace {
void CaseFunction(sqlite3_context *context, sqlite3_value **arguments, bool lower)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = static_cast<const char16_t *>(sqlite3_value_text16(arguments[0]));
    const int bytes = sqlite3_value_bytes16(arguments[0]);
    const QString value = QString::fromUtf16(text, bytes / 2);
    const QString mapped = lower ? value.toLower() : value.toUpper();
    sqlite3_result_text16(context, mapped.utf16(), int(mapped.size() * 2), SQLITE_TRANSIENT);
}

void LowerFunction(sqlite3_context *context, int, sqlite3_value **arguments)
{
    CaseFunction(context, arguments, true);
}

void UpperFunction(sqlite3_context *context, int, sqlite3_value **arguments)
{
    CaseFunction(context, arguments, false);
}

// Each statistics condition reads one of these; without them every run reads the whole table.
const char *const IndexStatements[] = {
    "CREATE UNIQUE INDEX IF NOT EXISTS ix_ReceiptMain_ReceiptNO ON tb_ReceiptMain (ReceiptNO)",
    "CREATE INDEX IF NOT EXISTS ix_ReceiptMain_ReceiptDate ON tb_ReceiptMain (ReceiptDate)",
    "CREATE INDEX IF NOT EXISTS ix_ReceiptMain_RoomNo ON tb_ReceiptMain (RoomNo, Total, Deposit, Charge, "
    "Days)",
    "CREATE INDEX IF NOT EXISTS ix_ReceiptMain_CheckIn ON tb_ReceiptMain (CheckIn)",
    "CREATE INDEX IF NOT EXISTS ix_ReceiptMain_CheckOut ON tb_ReceiptMain (CheckOut)",
    "CREATE INDEX IF NOT EXISTS ix_ReceiptMain_Payee ON tb_ReceiptMain (Payee)",
    "CREATE INDEX IF NOT EXISTS ix_ReceiptDetail_ReceiptNO ON tb_ReceiptDetail (ReceiptNO)",
};

bool HasTable(sqlite3 *handle, const char *table)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(handle, "select 1 from sqlite_master where type = 'table' and name = ?", -1,
                           &statement, nullptr)
        != SQLITE_OK)
        return false;
    sqlite3_bind_text(statement, 1, table, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    return found;
}
} // namespace

bool RegisterCaseFunctions(sqlite3 *handle)
{
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    return sqlite3_create_function_v2(handle, "LCase", 1, flags, nullptr, LowerFunction, nullptr, nullptr,
                                      nullptr)
               == SQLITE_OK
           && sqlite3_create_function_v2(handle, "UCase", 1, flags, nullptr, UpperFunction, nullptr, nullptr,
                                         nullptr)
                  == SQLITE_OK;
}

bool AddMissingIndexes(sqlite3 *handle)
{
    // A file without the receipt tables (an empty or foreign file) is not ours to change.
    if (!HasTable(handle, "tb_ReceiptMain") || !HasTable(handle, "tb_ReceiptDetail"))
        return false;
    bool complete = true;
    for (const char *statement : IndexStatements)
        complete = sqlite3_exec(handle, statement, nullptr, nullptr, nullptr) == SQLITE_OK && complete;
    return complete;
}

ReadConnection::~ReadConnection()
{
    Close();
}

bool ReadConnection::Open(QString *error)
{
    Close();
    const QString path = DatabaseFilePath();
    auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        Close();
        return false;
    };
    if (UsingServerDatabase()) {
        FServerName = QStringLiteral("piaofang-read-") + QUuid::createUuid().toString(QUuid::Id128);
        QString reason;
        if (!OpenServerConnection(ChosenServer(), FServerName, &reason).isOpen()) {
            FServerName.clear();
            return fail(QStringLiteral("连接数据库失败：") + reason);
        }
        return true;
    }
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("连接数据库失败"));
    sqlite3 *handle = nullptr;
    const int opened
        = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    {
        std::lock_guard<std::mutex> lock(FLock);
        FHandle = handle;
    }
    if (opened != SQLITE_OK)
        return fail(QString::fromUtf8(sqlite3_errmsg(handle)));
    sqlite3_busy_timeout(handle, 3000);
    if (!RegisterCaseFunctions(handle))
        return fail(QString::fromUtf8(sqlite3_errmsg(handle)));
    return true;
}

void ReadConnection::Close()
{
    if (!FServerName.isEmpty()) {
        QSqlDatabase::database(FServerName, false).close();
        QSqlDatabase::removeDatabase(FServerName);
        FServerName.clear();
    }
    std::lock_guard<std::mutex> lock(FLock);
    if (FHandle != nullptr)
        sqlite3_close_v2(FHandle);
    FHandle = nullptr;
}

void ReadConnection::Interrupt()
{
    FInterrupted = true;
    std::lock_guard<std::mutex> lock(FLock);
    if (FHandle != nullptr)
        sqlite3_interrupt(FHandle);
}

ReadStatement::ReadStatement(ReadConnection &connection, const QString &jetSql, const QVariantList &values)
    : FConnection(connection)
{
    if (!connection.ServerConnectionName().isEmpty()) {
        FQuery
            = std::make_unique<QSqlQuery>(QSqlDatabase::database(connection.ServerConnectionName(), false));
        // Row by row, as SQLite steps; sums of whole units come as exact text, not doubles.
        FQuery->setForwardOnly(true);
        FQuery->setNumericalPrecisionPolicy(QSql::HighPrecision);
        bool ran = FQuery->prepare(JetToPostgres(jetSql));
        for (const QVariant &value : values)
            FQuery->addBindValue(value.toString());
        ran = ran && FQuery->exec();
        if (!ran) {
            FError = FQuery->lastError().text();
            FQuery.reset();
            return;
        }
        FTexts.resize(size_t(FQuery->record().count()));
        FTextMade.resize(FTexts.size());
        return;
    }
    sqlite3 *handle = connection.Handle();
    if (handle == nullptr) {
        FError = QStringLiteral("连接数据库失败");
        return;
    }
    const QByteArray sql = JetToSqlite(jetSql).toUtf8();
    if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &FStatement, nullptr) != SQLITE_OK) {
        FError = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(FStatement);
        FStatement = nullptr;
        return;
    }
    int position = 1;
    for (const QVariant &value : values) {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(FStatement, position++, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
}

ReadStatement::~ReadStatement()
{
    sqlite3_finalize(FStatement);
}

bool ReadStatement::Next()
{
    if (FQuery) {
        if (FConnection.Interrupted())
            return false;
        std::fill(FTextMade.begin(), FTextMade.end(), false);
        if (FQuery->next())
            return true;
        if (FQuery->lastError().isValid())
            FError = FQuery->lastError().text();
        return false;
    }
    if (FStatement == nullptr || FConnection.Interrupted())
        return false;
    const int stepped = sqlite3_step(FStatement);
    if (stepped == SQLITE_ROW)
        return true;
    if (stepped != SQLITE_DONE && !FConnection.Interrupted())
        FError = QString::fromUtf8(sqlite3_errmsg(FConnection.Handle()));
    return false;
}

QByteArrayView ReadStatement::Text(int column) const
{
    if (FQuery) {
        if (!FTextMade[size_t(column)]) {
            FTexts[size_t(column)] = FQuery->value(column).toString().toUtf8();
            FTextMade[size_t(column)] = true;
        }
        return FTexts[size_t(column)];
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(FStatement, column));
    return QByteArrayView(text, text ? sqlite3_column_bytes(FStatement, column) : 0);
}

double ReadStatement::Double(int column) const
{
    if (FQuery)
        return FQuery->value(column).toDouble();
    return sqlite3_column_double(FStatement, column);
}

qint64 ReadStatement::Int64(int column) const
{
    if (FQuery)
        return FQuery->value(column).toLongLong();
    return sqlite3_column_int64(FStatement, column);
}
