#include "ServerDatabase.h"

#include "dataaccess/ServerSchema.h"
#include "dataaccess/ServerSchemaUpgrade.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QSysInfo>

namespace {

bool IsSslMode(const QString &mode)
{
    static const QStringList modes{QStringLiteral("disable"),   QStringLiteral("allow"),
                                   QStringLiteral("prefer"),    QStringLiteral("require"),
                                   QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    return modes.contains(mode);
}

bool Fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Whether a table of that name is visible to the account (names are kept in lower case).
std::optional<bool> HasTable(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select to_regclass(?) is not null"));
    query.addBindValue(table.toLower());
    if (!query.exec() || !query.next())
        return std::nullopt;
    return query.value(0).toBool();
}

// A desk that stops answering (a frozen laptop, a pulled cable) must not hold the
// counter's lock for the hours the operating system's keepalive takes: the others give up
// waiting after ServerLockTimeoutSeconds, the server ends a transaction left idle, and
// both ends probe a silent peer every few seconds. The session carries the desk's name,
// so a refusal elsewhere can say which desk holds the database.
QString ServerConnectOptions(const QString &sslMode)
{
    QString desk = QSysInfo::machineHostName();
    desk.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")));
    const QString applicationName = (QStringLiteral("piaofang ") + desk).left(60);
    return QStringLiteral("sslmode=%1;connect_timeout=5;application_name='%2';"
                          "keepalives=1;keepalives_idle=10;keepalives_interval=5;keepalives_count=3;"
                          "options='-c lock_timeout=%3s -c idle_in_transaction_session_timeout=%4s "
                          "-c tcp_keepalives_idle=10 -c tcp_keepalives_interval=5 -c tcp_keepalives_count=3'")
        .arg(sslMode, applicationName)
        .arg(ServerLockTimeoutSeconds)
        .arg(ServerIdleTransactionSeconds);
}

} // namespace

QSqlDatabase OpenServerConnection(const ServerSettings &server, const QString &connectionName, QString *error)
{
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::removeDatabase(connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(server.Host);
    db.setPort(server.Port);
    db.setDatabaseName(server.Database);
    db.setUserName(server.User);
    if (!server.Password.isEmpty())
        db.setPassword(server.Password);
    // An unknown mode would make libpq refuse with a message about its own syntax; the
    // settings window offers only the known ones, so a hand-edited one falls back.
    const QString sslMode = IsSslMode(server.SslMode) ? server.SslMode : QStringLiteral("prefer");
    db.setConnectOptions(ServerConnectOptions(sslMode));
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        return QSqlDatabase();
    }
    return db;
}

bool EnsureServerSchema(const QSqlDatabase &db, QString *error)
{
    const std::optional<bool> hasVersion = HasTable(db, QStringLiteral("tb_SchemaVersion"));
    const std::optional<bool> hasReceipts = HasTable(db, QStringLiteral("tb_ReceiptMain"));
    if (!hasVersion || !hasReceipts)
        return Fail(error, QStringLiteral("读取服务器上的数据库失败：") + db.lastError().text());
    if (*hasVersion) {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("select max(Version) from tb_SchemaVersion")) || !query.next())
            return Fail(error, QStringLiteral("读取服务器上的数据库失败：") + query.lastError().text());
        const int version = query.value(0).toInt();
        if (version > ServerSchemaVersion)
            return Fail(
                error, QStringLiteral("服务器上的数据库版本（%1）比本程序新，请先更新本程序。").arg(version));
        return UpgradeServerSchema(db, version, error);
    }
    if (*hasReceipts)
        return Fail(error, QStringLiteral(
                               "服务器上的数据库“%"
                               "1”已有同名的数据表，但不是本程序建立的，程序不会改动它。请换一个空的数据库。")
                               .arg(db.databaseName()));

    // All or nothing: a half-made schema would look like the program's own next time.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("BEGIN")))
        return Fail(error, QStringLiteral("读取服务器上的数据库失败：") + query.lastError().text());
    if (query.exec(QString::fromUtf8(ServerSchemaScript)) && query.exec(QStringLiteral("COMMIT")))
        return true;
    const QSqlError failure = query.lastError();
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    // 42501: insufficient_privilege
    if (failure.nativeErrorCode() == QLatin1String("42501"))
        return Fail(
            error,
            QStringLiteral(
                "服务器上的数据库“%1”还没有数据表，账号“%2”也没有建表的权限。请让数据库管理员建表（Data/"
                "schema-postgresql.sql），或换一个有权限的账号。")
                .arg(db.databaseName(), db.userName()));
    return Fail(error, QStringLiteral("在服务器上建立数据表失败：") + failure.text());
}
