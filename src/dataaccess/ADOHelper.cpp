#include "ADOHelper.h"

#include "common/AppPaths.h"
#include "dataaccess/Database.h"
#include "dataaccess/FailureReason.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QThread>

#include <atomic>

namespace {

QString ErrorMessage(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

// Per thread, as the connections are: a store call on its own thread explains its own failures.
QString &LastReason()
{
    thread_local QString reason;
    return reason;
}

bool &LastWasBusy()
{
    thread_local bool busy = false;
    return busy;
}

std::atomic<bool> &ConnectionLossTold()
{
    // One for the program: the store's own threads lose the same server.
    static std::atomic<bool> told = false;
    return told;
}

const QString ClosedDatasetClass = QStringLiteral("EDatabaseError");
const QString ClosedDatasetMessage = QStringLiteral("Cannot perform this operation on a closed dataset");

bool IsPlainName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

bool Run(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    const QString statement = WellFormedText(CurrentDatabase().Translate(sql));
    if (values.isEmpty())
        return query.exec(statement);
    if (!query.prepare(statement))
        return false;
    for (const QVariant &value : values) {
        if (value.typeId() == QMetaType::QString)
            query.addBindValue(WellFormedText(value.toString()));
        else
            query.addBindValue(value);
    }
    return query.exec();
}

} // namespace

QString DatabaseFilePath()
{
    return AppPath(QStringLiteral("Data/Data.db"));
}

bool TestConnection(int timeoutSeconds)
{
    const bool open = CurrentDatabase().TestConnection(timeoutSeconds);
    if (open)
        ConnectionLossTold() = false; // a later loss is a new one
    return open;
}

bool WaitingForServer()
{
    return ConnectionLossTold();
}

QSqlDatabase DatabaseConnection()
{
    return QSqlDatabase::database(ThreadConnectionName(), false);
}

void ReportStatementError(const QString &functionName, const QSqlError &error)
{
    Database &database = CurrentDatabase();
    database.NoteFailure(error);
    RememberFailure(error);
    // Waiting for another desk is no fault: the caller says to try again, and a technical
    // report before that would only frighten the operator.
    if (database.IsBusy(error))
        return;
    const QString reason = database.FailureReason(error);
    if (reason == LostConnectionReason) {
        // Said once, however many statements the keys being typed start meanwhile.
        if (!ConnectionLossTold()) {
            ConnectionLossTold() = true;
            ShowConnectionLost(ReconnectingText);
        }
        return;
    }
    ShowStatementError(reason, functionName, database.ErrorClassName(error), ErrorMessage(error));
}

QString ServerConnectionError()
{
    return CurrentDatabase().ConnectionError();
}

void RememberFailure(const QSqlError &error)
{
    LastReason() = CurrentDatabase().FailureReason(error);
    LastWasBusy() = error.isValid() && CurrentDatabase().IsBusy(error);
}

bool LastFailureWasBusy()
{
    return LastWasBusy();
}

QString LastFailureReason()
{
    return LastReason();
}

bool BeginWriteTransaction()
{
    return CurrentDatabase().BeginWriteTransaction();
}

bool CommitWriteTransaction()
{
    return CurrentDatabase().CommitWriteTransaction();
}

void RollbackWriteTransaction()
{
    CurrentDatabase().RollbackWriteTransaction();
}

bool CommitReplyLost()
{
    return CurrentDatabase().CommitReplyLost();
}

void ForgetCommitReply()
{
    CurrentDatabase().ForgetCommitReply();
}

std::optional<bool> SettleLostCommit()
{
    return CurrentDatabase().SettleLostCommit();
}

DatabaseHealth CheckDatabase(QString *details)
{
    return CurrentDatabase().Check(details);
}

QString CheckDatabaseAtStart()
{
    QString details;
    DatabaseHealth health = CheckDatabase(&details);
    // The program's own connection, opened behind the login's first frame, plays a killed
    // writer's journal back (and drops junk); only a journal that stays needs the operator.
    for (int tries = 0; health == DatabaseHealth::JournalInTheWay && tries < 8; ++tries) {
        QThread::msleep(250);
        health = CheckDatabase(&details);
    }
    switch (health) {
    case DatabaseHealth::Damaged:
        return DamagedDatabaseText;
    case DatabaseHealth::JournalInTheWay:
        return details;
    case DatabaseHealth::Sound:
    case DatabaseHealth::Unreachable:
        break;
    }
    return {};
}

bool DatabaseIsDamaged()
{
    return CurrentDatabase().IsDamaged();
}

void CloseDatabaseConnection()
{
    CurrentDatabase().Close();
}

std::unique_ptr<RowReader> ReadRows(const QString &sql, const QVariantList &values)
{
    if (!TestConnection(3))
        return nullptr;
    Database &database = CurrentDatabase();
    std::unique_ptr<RowReader> rows = database.Rows(sql, values);
    // The server ended the session while this thread had nothing to do on it (a restart,
    // an idle cut), and a store call on a thread of its own has just written: read it on a
    // new connection instead of reporting the old one gone.
    if (rows->Failed() && database.ReopenAfterLostRead(rows->Error()))
        rows = database.Rows(sql, values);
    return rows;
}

std::unique_ptr<RowReader> SearchReceiptRows(const QString &text, int limit)
{
    if (!TestConnection(3))
        return nullptr;
    return CurrentDatabase().SearchReceipts(text, limit);
}

bool IndexReceiptForSearch(const QString &receiptNumber)
{
    return !DatabaseIsDamaged() && CurrentDatabase().IndexReceiptForSearch(receiptNumber);
}

bool UnindexReceiptForSearch(const QString &receiptNumber)
{
    return !DatabaseIsDamaged() && CurrentDatabase().UnindexReceiptForSearch(receiptNumber);
}

bool ClearReceiptSearch()
{
    return !DatabaseIsDamaged() && CurrentDatabase().ClearReceiptSearch();
}

bool GetQuery(QSqlQuery &query, const QString &sql)
{
    return GetQuery(query, sql, {});
}

bool GetQuery(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    query = QSqlQuery();
    if (!TestConnection(3))
        return false;
    query = QSqlQuery(DatabaseConnection());
    // Rows read once, front to back, where the engine can do so safely (Database.h).
    query.setForwardOnly(CurrentDatabase().ReadsRowByRow());
    if (!Run(query, sql, values)) {
        ReportStatementError(QStringLiteral("GetQuery"), query.lastError());
        query = QSqlQuery();
        return false;
    }
    return true;
}

bool ExecSql(const QString &sql)
{
    return ExecSql(sql, {});
}

bool ExecSql(const QString &sql, const QVariantList &values)
{
    return ExecCommand(sql, values).value_or(0) > 0;
}

std::optional<int> ExecCommand(const QString &sql)
{
    return ExecCommand(sql, {});
}

std::optional<int> ExecCommand(const QString &sql, const QVariantList &values)
{
    if (!TestConnection(3) || DatabaseIsDamaged())
        return std::nullopt;
    QSqlQuery query(DatabaseConnection());
    if (!Run(query, sql, values)) {
        ReportStatementError(QStringLiteral("ExecSql"), query.lastError());
        return std::nullopt;
    }
    return query.numRowsAffected();
}

bool ExecInsert(const QString &sql)
{
    return ExecSql(sql);
}

bool ExecUpdate(const QString &sql)
{
    return ExecSql(sql);
}

bool ExecDelete(const QString &sql)
{
    return ExecSql(sql);
}

bool Exists(const QString &table, const QString &column, const QString &value, bool ignoreCase)
{
    if (!TestConnection(3))
        return false;
    if (!IsPlainName(table) || !IsPlainName(column)) {
        ShowErrorReport(QStringLiteral("Exists"), ClosedDatasetClass, ClosedDatasetMessage);
        return false;
    }
    const QString condition = ignoreCase ? QStringLiteral(" where LCase(") + column + QStringLiteral(") = ?")
                                         : QStringLiteral(" where ") + column + QStringLiteral(" = ?");
    const QString sql
        = SqlLines({QStringLiteral(" select ") + column, QStringLiteral(" from ") + table, condition});
    QSqlQuery query;
    if (!GetQuery(query, sql, {ignoreCase ? value.toLower() : value})) {
        // The statement never opened; reading it is the same failure a closed query gives.
        if (!WaitingForServer())
            ShowErrorReport(QStringLiteral("Exists"), ClosedDatasetClass, ClosedDatasetMessage);
        return false;
    }
    return query.next();
}

QString WellFormedText(const QString &text)
{
    QString result;
    result.reserve(text.size());
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = text.at(i);
        // SQLite takes U+FEFF at the start of a bound UTF-16 value as a byte order mark and
        // drops it (one per value); dropping every leading one keeps bound and quoted alike.
        if (c.isNull() || (result.isEmpty() && c.unicode() == 0xFEFF))
            continue;
        if (c.isHighSurrogate() && i + 1 < length && text.at(i + 1).isLowSurrogate()) {
            result.append(c);
            result.append(text.at(++i));
        } else if (c.isSurrogate() || c.unicode() >= 0xFFFE) {
            // SQLite reads U+FFFE and U+FFFF in a statement as U+FFFD; a bound value would
            // keep them, so both ways store the same text only when they are replaced here.
            result.append(QChar(QChar::ReplacementCharacter));
        } else {
            result.append(c);
        }
    }
    return result;
}

QString QuotedStr(const QString &text)
{
    QString quoted = WellFormedText(text);
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString SqlLines(std::initializer_list<QString> fragments)
{
    QString sql;
    for (const QString &fragment : fragments)
        sql += fragment + QStringLiteral("\r\n");
    return sql;
}

QString SqlLines(const QStringList &fragments)
{
    QString sql;
    for (const QString &fragment : fragments)
        sql += fragment + QStringLiteral("\r\n");
    return sql;
}
