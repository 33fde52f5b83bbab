#include "ADOHelper.h"

#include "common/AppPaths.h"
#include "dataaccess/FailureReason.h"
#include "dataaccess/JetSql.h"
#include "dataaccess/ReadConnection.h"
#include "dataaccess/ServerDatabase.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <QUrl>

#include <sqlite3.h>

#include <mutex>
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

// The file CheckDatabase found damaged; written from the checking thread.
// The change time tells a file restored under the same inode number from the damaged one.
struct DamagedFile
{
    std::mutex Lock;
    bool Known = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    struct timespec Changed
    {
    };
};

DamagedFile &Damaged()
{
    static DamagedFile damaged;
    return damaged;
}

// The server connection: whether a statement failed on it since it was last known to
// answer (the next use asks it first and reconnects when it is gone), whether a
// transaction is open on it (a lost connection is then never silently replaced: the
// statements after the loss would run outside the transaction), and why it could not
// be opened.
struct ServerState
{
    bool Suspect = false;
    bool InTransaction = false;
    bool TransactionFailed = false;
    QString OpenError;
};

ServerState &Server()
{
    static ServerState state;
    return state;
}

bool IsDamaged(const struct stat &status)
{
    DamagedFile &damaged = Damaged();
    std::lock_guard guard(damaged.Lock);
    return damaged.Known && damaged.Device == status.st_dev && damaged.Inode == status.st_ino
           && damaged.Changed.tv_sec == status.st_ctim.tv_sec
           && damaged.Changed.tv_nsec == status.st_ctim.tv_nsec;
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
    Server() = ServerState{false, false, false, Server().OpenError};
}

bool OpenServer()
{
    DropConnection();
    QString error;
    QSqlDatabase db = OpenServerConnection(ChosenServer(), ConnectionName, &error);
    if (db.isOpen() && EnsureServerSchema(db, &error)) {
        Server().OpenError.clear();
        return true;
    }
    Server().OpenError = error;
    db = QSqlDatabase();
    DropConnection();
    return false;
}

// The server connection, opened (and the schema made or checked) on first use and again
// after it was lost.
bool ServerConnectionReady()
{
    ServerState &server = Server();
    {
        QSqlDatabase db = QSqlDatabase::database(ConnectionName, false);
        if (db.isValid() && db.isOpen()) {
            if (!server.Suspect)
                return true;
            if (server.InTransaction)
                return false;
            QSqlQuery ping(db);
            if (ping.exec(QStringLiteral("select 1"))) {
                server.Suspect = false;
                return true;
            }
        }
    }
    if (server.InTransaction)
        return false;
    return OpenServer();
}

// SQLSTATE classes of PostgreSQL: 08 connection exception, 57P01-57P03 the server shut
// the session down. libpq's own failures (a broken socket) carry no state at all.
bool IsLostConnection(const QSqlError &error)
{
    const QString state = error.nativeErrorCode();
    return state.isEmpty() || state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01")
           || state == QLatin1String("57P02") || state == QLatin1String("57P03");
}

QString ServerFailureReason(const QSqlError &error)
{
    if (!error.isValid())
        return QString();
    const QString state = error.nativeErrorCode();
    if (IsLostConnection(error))
        return QStringLiteral("与数据库服务器的连接已断开");
    if (state.startsWith(QLatin1String("23")))
        return QStringLiteral("数据不符合数据库的要求");
    if (state == QLatin1String("53100"))
        return QStringLiteral("数据库服务器的磁盘已满");
    if (state == QLatin1String("42501"))
        return QStringLiteral("数据库账号没有这项操作的权限");
    if (state == QLatin1String("40001") || state == QLatin1String("40P01") || state == QLatin1String("55P03"))
        return QStringLiteral("数据库正被另一台电脑或程序占用");
    if (state == QLatin1String("25006"))
        return QStringLiteral("数据库服务器只允许读取");
    return QString();
}

bool Open(const QString &path, const struct stat &status, int timeoutSeconds)
{
    DropConnection();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ConnectionName);
    // mode=rw: opening must never leave an empty database where the real one went missing.
    QUrl uri = QUrl::fromLocalFile(path);
    uri.setQuery(QStringLiteral("mode=rw"));
    db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(qMax(0, timeoutSeconds) * 1000));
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
    if (UsingServerDatabase()) {
        if (error.nativeErrorCode().startsWith(QLatin1String("23")))
            return QStringLiteral("ConstraintError");
        if (IsLostConnection(error))
            return QStringLiteral("ConnectionError");
    }
    // Qt's SQLite driver files every failed step under ConnectionError, a value the table
    // refused included; the operator would look for a network fault that is not there.
    bool isCode = false;
    const int code = error.nativeErrorCode().toInt(&isCode);
    if (isCode && (code & 0xff) == SQLITE_CONSTRAINT) // extended codes keep it in the low byte
        return QStringLiteral("ConstraintError");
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

QString &LastReason()
{
    static QString reason;
    return reason;
}

void Report(const QString &functionName, const QSqlError &error)
{
    if (UsingServerDatabase()) {
        Server().Suspect = true;
        Server().TransactionFailed = Server().InTransaction;
    }
    RememberFailure(error);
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
    const QString statement = WellFormedText(UsingServerDatabase() ? JetToPostgres(sql) : JetToSqlite(sql));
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
    if (UsingServerDatabase())
        return ServerConnectionReady();
    const QString path = DatabaseFilePath();
    struct stat status
    {
    };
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

void ReportStatementError(const QString &functionName, const QSqlError &error)
{
    Report(functionName, error);
}

QString ServerConnectionError()
{
    // libpq indents its continuation lines with tabs, which a message box shows as gaps.
    QStringList lines = Server().OpenError.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    return lines.join(QLatin1Char('\n'));
}

void RememberFailure(const QSqlError &error)
{
    if (UsingServerDatabase()) {
        LastReason() = ServerFailureReason(error);
        return;
    }
    // The driver gives SQLite's extended result code; its low byte is the primary one.
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber) & 0xff;
    QString reason;
    if (isNumber) {
        switch (code) {
        case SQLITE_FULL:
            reason = QStringLiteral("磁盘已满");
            break;
        case SQLITE_READONLY:
        case SQLITE_PERM:
            reason = QStringLiteral("数据库文件是只读的，或没有写入权限");
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            reason = QStringLiteral("数据库正被另一台电脑或程序占用");
            break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            reason = QStringLiteral("数据库文件已损坏");
            break;
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
            reason = QStringLiteral("读写数据库文件时出错");
            break;
        case SQLITE_CONSTRAINT:
            reason = QStringLiteral("数据不符合数据库的要求");
            break;
        default:
            break;
        }
    }
    LastReason() = reason;
}

QString LastFailureReason()
{
    return LastReason();
}

bool BeginWriteTransaction()
{
    if (UsingServerDatabase()) {
        QSqlQuery query(DatabaseConnection());
        if (!query.exec(QStringLiteral("BEGIN"))) {
            Report(QStringLiteral("ExecSql"), query.lastError());
            return false;
        }
        Server().InTransaction = true;
        Server().TransactionFailed = false;
        return true;
    }
    if (DatabaseIsDamaged()) {
        RememberFailure(
            QSqlError(QString(), QString(), QSqlError::TransactionError, QString::number(SQLITE_CORRUPT)));
        return false;
    }
    QSqlQuery query(DatabaseConnection());
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        Report(QStringLiteral("ExecSql"), query.lastError());
        return false;
    }
    return true;
}

bool CommitWriteTransaction()
{
    // As a statement, not through QSqlDatabase::commit, which drops SQLite's result code.
    ServerState &server = Server();
    if (UsingServerDatabase() && server.TransactionFailed) {
        // The server has already given the transaction up; its COMMIT would answer with a
        // rollback that looks like success. The failed statement was reported.
        RollbackWriteTransaction();
        return false;
    }
    QSqlQuery query(DatabaseConnection());
    const bool committed = query.exec(QStringLiteral("COMMIT"));
    server.InTransaction = false;
    if (committed)
        return true;
    const QSqlError error = query.lastError();
    query.exec(QStringLiteral("ROLLBACK"));
    Report(QStringLiteral("ExecSql"), error);
    return false;
}

void RollbackWriteTransaction()
{
    QSqlQuery(DatabaseConnection()).exec(QStringLiteral("ROLLBACK"));
    Server().InTransaction = false;
    Server().TransactionFailed = false;
}

DatabaseHealth CheckDatabase(QString *details)
{
    if (UsingServerDatabase()) {
        // The server keeps its own pages whole; what a desk can check is that it answers.
        const QString name = QStringLiteral("piaofang-check-%1").arg(quintptr(QThread::currentThreadId()));
        QString error;
        bool answers = false;
        {
            QSqlDatabase db = OpenServerConnection(ChosenServer(), name, &error);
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
    const QString path = DatabaseFilePath();
    const QByteArray nativePath = QFile::encodeName(path);
    struct stat status
    {
    };
    if (::stat(nativePath.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return DatabaseHealth::Unreachable;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(nativePath.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        if (details)
            *details = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return DatabaseHealth::Unreachable;
    }
    sqlite3_busy_timeout(db, 10000);
    QStringList findings;
    sqlite3_stmt *statement = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        while ((code = sqlite3_step(statement)) == SQLITE_ROW)
            findings.append(
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
    }
    const bool finished = code == SQLITE_DONE;
    const int failure = sqlite3_errcode(db);
    if (!finished)
        findings.append(QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (details)
        *details = findings.join(QLatin1Char('\n'));
    // A file that is busy or cannot be read says nothing about its pages.
    if (!finished && failure != SQLITE_CORRUPT && failure != SQLITE_NOTADB)
        return DatabaseHealth::Unreachable;
    DamagedFile &damaged = Damaged();
    std::lock_guard guard(damaged.Lock);
    if (finished && findings == QStringList{QStringLiteral("ok")}) {
        // Repaired in place, or restored over the same file.
        damaged.Known = false;
        return DatabaseHealth::Sound;
    }
    damaged.Known = true;
    damaged.Device = status.st_dev;
    damaged.Inode = status.st_ino;
    damaged.Changed = status.st_ctim;
    return DatabaseHealth::Damaged;
}

bool DatabaseIsDamaged()
{
    if (UsingServerDatabase())
        return false;
    const QByteArray nativePath = QFile::encodeName(DatabaseFilePath());
    struct stat status
    {
    };
    if (::stat(nativePath.constData(), &status) != 0)
        return false;
    return IsDamaged(status);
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
    // passed, which for a long receipt list costs more than the list itself. The server's
    // driver reads a forward-only result row by row and drops the rest when the next
    // statement runs, so a query read while another runs would end early; there the
    // result comes whole.
    query.setForwardOnly(!UsingServerDatabase());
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
    if (!TestConnection(3) || DatabaseIsDamaged())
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
    const QString sql
        = SqlLines({QStringLiteral(" select ") + column, QStringLiteral(" from ") + table, condition});
    QSqlQuery query;
    if (!GetQuery(query, sql, {ignoreCase ? value.toLower() : value})) {
        // The statement never opened; reading it is the same failure a closed query gives.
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
