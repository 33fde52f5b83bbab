#include "ReceiptListModel.h"

#include "dataaccess/ADOHelper.h"
#include "dataaccess/JetSql.h"
#include "dataaccess/ServerDatabase.h"
#include "dataaccess/SqliteHandle.h"

#include <QSqlError>
#include <QSqlQuery>

#include <array>

#include <sqlite3.h>

// Reading the history list straight from the SQLite handle of the program's connection:
// the texts as UTF-8 and the amounts as numbers, with no value object per cell.

namespace {

QByteArrayView ColumnText(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QByteArrayView(text, text != nullptr ? sqlite3_column_bytes(statement, column) : 0);
}

// The columns of the list statement: ReceiptNO, ReceiptDate, RoomNo, CheckIn, CheckOut,
// Total, Deposit, Charge, Price, Days, Payee, Remark.
void ReadEntry(sqlite3_stmt *statement, ReceiptListEntry &entry)
{
    entry.Texts[ReceiptListEntry::ReceiptNO] = ColumnText(statement, 0);
    entry.Texts[ReceiptListEntry::ReceiptDate] = ColumnText(statement, 1);
    entry.Texts[ReceiptListEntry::RoomNo] = ColumnText(statement, 2);
    entry.Texts[ReceiptListEntry::CheckIn] = ColumnText(statement, 3);
    entry.Texts[ReceiptListEntry::CheckOut] = ColumnText(statement, 4);
    entry.Total = ReceiptListEntry::UnitsOf(sqlite3_column_double(statement, 5));
    entry.Deposit = ReceiptListEntry::UnitsOf(sqlite3_column_double(statement, 6));
    entry.Charge = ReceiptListEntry::UnitsOf(sqlite3_column_double(statement, 7));
    entry.Price = ReceiptListEntry::UnitsOf(sqlite3_column_double(statement, 8));
    entry.Days = sqlite3_column_double(statement, 9);
    entry.Texts[ReceiptListEntry::Payee] = ColumnText(statement, 10);
    entry.Texts[ReceiptListEntry::Remark] = ColumnText(statement, 11);
}

// Tells the operator why the list could not be read, in the words of every other read of
// the program, and whether the database is there at all.
void ReportListFailure(sqlite3 *handle)
{
    if (handle != nullptr)
        ShowErrorReport(QStringLiteral("GetQuery"), QStringLiteral("StatementError"),
                        QString::fromUtf8(sqlite3_errmsg(handle)));
    if (!TestConnection(3))
        ShowErrorBox(QStringLiteral("连接数据库失败"));
}

struct Statement
{
    sqlite3_stmt *Handle = nullptr;
    ~Statement() { sqlite3_finalize(Handle); }
};

bool Prepare(const QString &jetStatement, sqlite3 *handle, Statement &statement)
{
    const QByteArray sql = JetToSqlite(jetStatement).toUtf8();
    if (handle == nullptr
        || sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement.Handle, nullptr)
               != SQLITE_OK) {
        ReportListFailure(handle);
        return false;
    }
    return true;
}

// On a server the list comes through Qt's driver, row by row; the texts of a row live
// until the next one is read.
class ServerRows
{
public:
    bool Run(const QString &jetStatement, const QVariantList &values)
    {
        if (!TestConnection(3)) {
            ShowErrorBox(QStringLiteral("连接数据库失败"));
            return false;
        }
        FQuery = QSqlQuery(DatabaseConnection());
        FQuery.setForwardOnly(true);
        bool ran = FQuery.prepare(JetToPostgres(jetStatement));
        for (const QVariant &value : values)
            FQuery.addBindValue(value);
        ran = ran && FQuery.exec();
        if (!ran)
            ReportFailure();
        return ran;
    }
    bool Next() { return FQuery.next(); }
    bool Failed() const { return FQuery.lastError().isValid(); }
    void ReportFailure()
    {
        // Through the adapter, so a lost connection is noticed and opened again.
        ReportStatementError(QStringLiteral("GetQuery"), FQuery.lastError());
        if (!TestConnection(3))
            ShowErrorBox(QStringLiteral("连接数据库失败"));
    }
    void Read(ReceiptListEntry &entry)
    {
        constexpr int TextColumns[] = {0, 1, 2, 3, 4, 10, 11};
        constexpr ReceiptListEntry::Text Places[]
            = {ReceiptListEntry::ReceiptNO, ReceiptListEntry::ReceiptDate, ReceiptListEntry::RoomNo,
               ReceiptListEntry::CheckIn,   ReceiptListEntry::CheckOut,    ReceiptListEntry::Payee,
               ReceiptListEntry::Remark};
        for (size_t i = 0; i < FTexts.size(); ++i) {
            FTexts[i] = FQuery.value(TextColumns[i]).toString().toUtf8();
            entry.Texts[Places[i]] = FTexts[i];
        }
        entry.Total = ReceiptListEntry::UnitsOf(FQuery.value(5).toDouble());
        entry.Deposit = ReceiptListEntry::UnitsOf(FQuery.value(6).toDouble());
        entry.Charge = ReceiptListEntry::UnitsOf(FQuery.value(7).toDouble());
        entry.Price = ReceiptListEntry::UnitsOf(FQuery.value(8).toDouble());
        entry.Days = FQuery.value(9).toDouble();
    }

private:
    QSqlQuery FQuery;
    std::array<QByteArray, 7> FTexts;
};

bool LoadServerList(const QString &jetStatement, ReceiptListModel *model)
{
    ServerRows rows;
    if (!rows.Run(jetStatement, {}))
        return false;
    model->ReplaceRows([&](ReceiptListEntry &entry) {
        if (!rows.Next())
            return false;
        rows.Read(entry);
        return true;
    });
    if (rows.Failed()) {
        model->Clear();
        rows.ReportFailure();
        return false;
    }
    return true;
}

bool InsertServerListed(const QString &jetStatement, const QString &number, ReceiptListModel *model)
{
    ServerRows rows;
    if (!rows.Run(jetStatement, {WellFormedText(number)}))
        return false;
    if (rows.Next()) {
        ReceiptListEntry entry;
        rows.Read(entry);
        model->InsertEntry(entry);
        return true;
    }
    if (!rows.Failed())
        return true;
    rows.ReportFailure();
    return false;
}

} // namespace

bool LoadReceiptList(ReceiptListFilter filter, const QDate &today, ReceiptListModel *model)
{
    const QString jetStatement = ReceiptListStatement(filter, today);
    if (UsingServerDatabase())
        return LoadServerList(jetStatement, model);
    sqlite3 *handle = OpenDatabaseHandle();
    Statement statement;
    if (!Prepare(jetStatement, handle, statement))
        return false;
    // Read straight into the list: keeping the old rows until the new ones are complete
    // would double the memory of a long list for a failure that hardly ever happens.
    int stepped = SQLITE_ROW;
    model->ReplaceRows([&](ReceiptListEntry &entry) {
        stepped = sqlite3_step(statement.Handle);
        if (stepped != SQLITE_ROW)
            return false;
        ReadEntry(statement.Handle, entry);
        return true;
    });
    if (stepped != SQLITE_DONE) {
        // No half list that looks whole: the operator sees an empty one and is told why.
        model->Clear();
        ReportListFailure(handle);
        return false;
    }
    return true;
}

bool InsertListedReceipt(ReceiptListFilter filter, const QDate &today, const QString &number,
                         ReceiptListModel *model)
{
    const QString jetStatement = ListedReceiptStatement(filter, today);
    if (UsingServerDatabase())
        return InsertServerListed(jetStatement, number, model);
    sqlite3 *handle = OpenDatabaseHandle();
    Statement statement;
    if (!Prepare(jetStatement, handle, statement))
        return false;
    const QByteArray value = WellFormedText(number).toUtf8();
    sqlite3_bind_text(statement.Handle, 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    const int stepped = sqlite3_step(statement.Handle);
    if (stepped == SQLITE_ROW) {
        ReceiptListEntry entry;
        ReadEntry(statement.Handle, entry);
        model->InsertEntry(entry);
        return true;
    }
    if (stepped == SQLITE_DONE)
        return true; // stored, but not of the period the list shows
    ReportListFailure(handle);
    return false;
}
