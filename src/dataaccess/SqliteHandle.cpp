/*
 * Wraps raw SQLite connections for the data layer. SqliteHandle owns one connection opened outside
 * Qt; a mutex keeps Interrupt from another thread off a handle that Close is freeing. SqliteRows
 * is the RowReader behind ReadSqliteRows: it prepares one statement, binds every value as text,
 * steps it row by row, checks the interrupt flag before each step, and finalizes as soon as the
 * rows end or fail. NativeSqliteHandle gets the handle of a Qt connection, on which
 * RegisterCaseFunctions and AddMissingIndexes can then work.
 */
#include "SqliteHandle.h"

#include <QFile>
#include <QSqlDriver>

#include <sqlite3.h>

namespace {

// Reads the argument as UTF-16 so that QString's Unicode case mapping applies, not SQLite's
// ASCII-only one. NULL stays NULL. bytes / 2 turns the byte count into UTF-16 units. The mapped
// text may differ in length from the input, so its own size is passed. SQLITE_TRANSIENT makes
// SQLite copy it before mapped is destroyed.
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

// A failed prepare also gives false, so AddMissingIndexes then leaves the file alone.
// SQLITE_STATIC holds because table outlives the step and the finalize.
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

// The failure as Qt's SQLite driver gives it: SQLite's words and its extended result code.
QSqlError StatementFailure(sqlite3 *handle)
{
    return QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(handle)), QSqlError::StatementError,
                     QString::number(sqlite3_extended_errcode(handle)));
}

class SqliteRows final : public RowReader
{
public:
    // On a null handle or a failed prepare, FError is set and FStatement stays null, so the first
    // Next returns false. Values are bound in order from parameter 1, all as text.
    // SQLITE_TRANSIENT is needed because each UTF-8 buffer dies at the end of its iteration.
    SqliteRows(sqlite3 *handle, const QString &sql, const QVariantList &values,
               const std::atomic<bool> *interrupted)
        : FHandle(handle)
        , FInterrupted(interrupted)
    {
        if (handle == nullptr) {
            FError = QSqlError(QString(), QStringLiteral("连接数据库失败"), QSqlError::ConnectionError);
            return;
        }
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &FStatement, nullptr)
            != SQLITE_OK) {
            FError = StatementFailure(handle);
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
    ~SqliteRows() override { sqlite3_finalize(FStatement); }

    // Stepping to the end, an error or an interrupt finalizes the statement at once, which frees
    // its read lock before the reader is destroyed. A failure while the flag is set is not
    // recorded: the caller just sees the rows end, with no error.
    bool Next() override
    {
        if (FStatement == nullptr || Interrupted())
            return false;
        const int stepped = sqlite3_step(FStatement);
        if (stepped == SQLITE_ROW)
            return true;
        if (stepped != SQLITE_DONE && !Interrupted())
            FError = StatementFailure(FHandle);
        sqlite3_finalize(FStatement);
        FStatement = nullptr;
        return false;
    }
    // Valid only until the next Next. A NULL column gives an empty view. column_text is called
    // before column_bytes so the byte count is that of the converted text.
    QByteArrayView Text(int column) const override
    {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(FStatement, column));
        return QByteArrayView(text, text != nullptr ? sqlite3_column_bytes(FStatement, column) : 0);
    }
    double Double(int column) const override { return sqlite3_column_double(FStatement, column); }
    qint64 Int64(int column) const override { return sqlite3_column_int64(FStatement, column); }
    // NULL comes back as an empty string, not a null QVariant. Text and blobs both come back as
    // UTF-8 strings.
    QVariant Value(int column) const override
    {
        switch (sqlite3_column_type(FStatement, column)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(FStatement, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(FStatement, column));
        case SQLITE_NULL:
            return QVariant(QString());
        default:
            return QVariant(QString::fromUtf8(Text(column)));
        }
    }

private:
    bool Interrupted() const { return FInterrupted != nullptr && FInterrupted->load(); }

    sqlite3 *FHandle;
    sqlite3_stmt *FStatement = nullptr;
    const std::atomic<bool> *FInterrupted;
};

} // namespace

SqliteHandle::~SqliteHandle()
{
    Close();
}

bool SqliteHandle::OpenReadOnly(const QString &file, int timeoutSeconds, QString *error)
{
    return Open(file, SQLITE_OPEN_READONLY, timeoutSeconds, error);
}

// Any earlier connection is closed first. The handle is stored even when opening fails, because
// SQLite can still return one that holds the reason. LastError reads it before Close frees it, and
// FOpenError keeps it afterwards. A timeout of 3 waits 3000 ms; a negative one waits not at all.
bool SqliteHandle::Open(const QString &file, int flags, int timeoutSeconds, QString *error)
{
    Close();
    sqlite3 *handle = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(file).constData(), &handle, flags, nullptr);
    {
        std::lock_guard<std::mutex> lock(FLock);
        FHandle = handle;
    }
    if (opened != SQLITE_OK) {
        const QString reason = LastError();
        Close();
        FOpenError = reason;
        if (error)
            *error = reason;
        return false;
    }
    FOpenError.clear();
    sqlite3_busy_timeout(handle, qMax(0, timeoutSeconds) * 1000);
    return true;
}

// sqlite3_close refuses (busy) while statements or a backup are still open on the handle. The
// handle is then kept, so LastError can still read it. Close uses close_v2 instead, which defers
// the close and always clears FHandle.
bool SqliteHandle::CloseChecked()
{
    std::lock_guard<std::mutex> lock(FLock);
    if (FHandle == nullptr)
        return true;
    if (sqlite3_close(FHandle) != SQLITE_OK)
        return false;
    FHandle = nullptr;
    return true;
}

void SqliteHandle::Close()
{
    std::lock_guard<std::mutex> lock(FLock);
    if (FHandle != nullptr)
        sqlite3_close_v2(FHandle);
    FHandle = nullptr;
}

void SqliteHandle::Interrupt()
{
    std::lock_guard<std::mutex> lock(FLock);
    if (FHandle != nullptr)
        sqlite3_interrupt(FHandle);
}

QString SqliteHandle::LastError() const
{
    if (FHandle != nullptr)
        return QString::fromUtf8(sqlite3_errmsg(FHandle));
    // A null handle with no recorded reason means sqlite3_open_v2 could not allocate a handle at
    // all.
    return FOpenError.isEmpty() ? QStringLiteral("out of memory") : FOpenError;
}

sqlite3 *NativeSqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() != nullptr ? db.driver()->handle() : QVariant();
    // Qt's driver stores the handle in a QVariant whose type is named "sqlite3*". Any other
    // driver's handle fails this name check.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

std::unique_ptr<RowReader> ReadSqliteRows(sqlite3 *handle, const QString &sql, const QVariantList &values,
                                          const std::atomic<bool> *interrupted)
{
    return std::make_unique<SqliteRows>(handle, sql, values, interrupted);
}

bool RegisterCaseFunctions(sqlite3 *handle)
{
    // Marked deterministic so that SQLite may use them in indexes and in constant folding. Both
    // functions must register for true.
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
    // Each statement runs even after an earlier one fails. The exec call sits before && complete
    // so that a failure does not skip the statements that follow.
    bool complete = true;
    for (const char *statement : IndexStatements)
        complete = sqlite3_exec(handle, statement, nullptr, nullptr, nullptr) == SQLITE_OK && complete;
    return complete;
}
