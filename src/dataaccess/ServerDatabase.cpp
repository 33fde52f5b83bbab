#include "ServerDatabase.h"

#include <QSqlError>
#include <QStringList>

namespace {

std::optional<ServerSettings> &Chosen()
{
    static std::optional<ServerSettings> chosen;
    return chosen;
}

bool IsSslMode(const QString &mode)
{
    static const QStringList modes{QStringLiteral("disable"),   QStringLiteral("allow"),
                                   QStringLiteral("prefer"),    QStringLiteral("require"),
                                   QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    return modes.contains(mode);
}

} // namespace

void UseServerDatabase(const std::optional<ServerSettings> &server)
{
    Chosen() = server;
}

bool UsingServerDatabase()
{
    return Chosen().has_value();
}

ServerSettings ChosenServer()
{
    return Chosen().value_or(ServerSettings());
}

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
    db.setConnectOptions(
        QStringLiteral("sslmode=%1;connect_timeout=5;application_name=piaofang").arg(sslMode));
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        return QSqlDatabase();
    }
    return db;
}
