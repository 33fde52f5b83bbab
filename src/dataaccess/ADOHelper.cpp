#include "ADOHelper.h"

#include "common/AppPaths.h"
#include "dataaccess/JetSql.h"
#include "dataaccess/ReadConnection.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

const QString ConnectionName = QStringLiteral("piaofang");

// Which file the open connection belongs to, so a removed or replaced file is noticed.
struct OpenedFile
{
    QString Path;
    dev_t Device = 0;
    ino_t Inode = 0;
    bool IsOpen = false;
};

OpenedFile &Opened()
{
    static OpenedFile opened;
    return opened;
}

sqlite3 *NativeHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

// LCase()/UCase() of the statements, with full Unicode case mapping so that the
// lower-cased value a caller binds and the lower-cased column agree on every letter.
bool RegisterFunctions(const QSqlDatabase &db)
{
    sqlite3 *handle = NativeHandle(db);
    return handle != nullptr && RegisterCaseFunctions(handle);
}

void DropConnection()
{
    if (QSqlDatabase::contains(ConnectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(ConnectionName, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(ConnectionName);
    }
    Opened() = OpenedFile();
}

bool Open(const QString &path, const struct stat &status, int timeoutSeconds)
{
    DropConnection();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ConnectionName);
    // mode=rw: opening must never leave an empty database where the real one went missing.
    QUrl uri = QUrl::fromLocalFile(path);
    uri.setQuery(QStringLiteral("mode=rw"));
    db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1")
                             .arg(qMax(0, timeoutSeconds) * 1000));
    if (!db.open() || !RegisterFunctions(db)) {
        db = QSqlDatabase();
        DropConnection();
        return false;
    }
    // A database made by an older version gets the indexes the lists search by; a file that
    // cannot be written is still read, only more slowly.
    AddMissingIndexes(NativeHandle(db));
    Opened() = {path, status.st_dev, status.st_ino, true};
    return true;
}

// Reading the schema touches the file itself: a file that is not a database fails here.
bool Answers(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("select count(*) from sqlite_master")) && query.next();
}

QString ErrorClassName(const QSqlError &error)
{
    switch (error.type()) {
    case QSqlError::ConnectionError:
        return QStringLiteral("ConnectionError");
    case QSqlError::StatementError:
        return QStringLiteral("StatementError");
    case QSqlError::TransactionError:
        return QStringLiteral("TransactionError");
    default:
        return QStringLiteral("UnknownError");
    }
}

QString ErrorMessage(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

void Report(const QString &functionName, const QSqlError &error)
{
    ShowErrorReport(functionName, ErrorClassName(error), ErrorMessage(error));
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
    const QString statement = JetToSqlite(sql);
    if (values.isEmpty())
        return query.exec(statement);
    if (!query.prepare(statement))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

} // namespace

QString DatabaseFilePath()
{
    return AppPath(QStringLiteral("Data/Data.db"));
}

bool TestConnection(int timeoutSeconds)
{
    const QString path = DatabaseFilePath();
    struct stat status {};
    const QByteArray nativePath = QFile::encodeName(path);
    if (::stat(nativePath.constData(), &status) != 0 || !S_ISREG(status.st_mode)
        || !QFileInfo(path).isReadable()) {
        DropConnection();
        return false;
    }
    const OpenedFile &opened = Opened();
    const bool sameFile = opened.IsOpen && opened.Path == path && opened.Device == status.st_dev
                       && opened.Inode == status.st_ino;
    if (!sameFile && !Open(path, status, timeoutSeconds))
        return false;
    if (!Answers(DatabaseConnection())) {
        DropConnection();
        return false;
    }
    return true;
}

QSqlDatabase DatabaseConnection()
{
    return QSqlDatabase::database(ConnectionName, false);
}

void CloseDatabaseConnection()
{
    DropConnection();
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
    // Rows are read once, front to back: a scrollable query would keep every row it
    // passed, which for a long receipt list costs more than the list itself.
    query.setForwardOnly(true);
    if (!Run(query, sql, values)) {
        Report(QStringLiteral("GetQuery"), query.lastError());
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
    if (!TestConnection(3))
        return std::nullopt;
    QSqlQuery query(DatabaseConnection());
    if (!Run(query, sql, values)) {
        Report(QStringLiteral("ExecSql"), query.lastError());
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
    const QString sql = SqlLines({QStringLiteral(" select ") + column, QStringLiteral(" from ") + table, condition});
    QSqlQuery query;
    if (!GetQuery(query, sql, {ignoreCase ? value.toLower() : value})) {
        // The statement never opened; reading it is the same failure a closed query gives.
        ShowErrorReport(QStringLiteral("Exists"), ClosedDatasetClass, ClosedDatasetMessage);
        return false;
    }
    return query.next();
}

QString QuotedStr(const QString &text)
{
    QString quoted = text;
    quoted.remove(QChar(u'\0'));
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
