#include "TestServer.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Runs one statement on the maintenance database "postgres".
bool RunOnServer(const ServerSettings &account, const QString &sql, QString *error)
{
    ServerSettings maintenance = account;
    maintenance.Database = QStringLiteral("postgres");
    const QString name = QStringLiteral("piaofang-test-admin-") + QUuid::createUuid().toString(QUuid::Id128);
    bool done = false;
    {
        QSqlDatabase db = OpenServerConnection(maintenance, name, error);
        if (db.isOpen()) {
            QSqlQuery query(db);
            done = query.exec(sql);
            if (!done && error)
                *error = query.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

} // namespace

bool UseTestServerDatabase(const QString &database)
{
    std::optional<ServerSettings> server = TestServerAccount();
    if (!server)
        return false;
    server->Database = database;
    UseServerDatabase(server);
    return true;
}

std::optional<ServerSettings> TestServerAccount()
{
    const QByteArray port = qgetenv("PIAOFANG_TEST_PGPORT");
    if (port.isEmpty())
        return std::nullopt;
    ServerSettings account;
    account.Host = QString::fromLocal8Bit(qgetenv("PIAOFANG_TEST_PGHOST"));
    account.Port = port.toInt();
    account.User = QString::fromLocal8Bit(qgetenv("PIAOFANG_TEST_PGUSER"));
    account.Password = QString::fromLocal8Bit(qgetenv("PIAOFANG_TEST_PGPASSWORD"));
    account.SslMode = QStringLiteral("disable");
    account.Database = QStringLiteral("postgres");
    return account;
}

TestServerDatabase::TestServerDatabase()
{
    const std::optional<ServerSettings> account = TestServerAccount();
    if (!account) {
        FError = QStringLiteral("no test server");
        return;
    }
    FSettings = *account;
    FSettings.Database = QStringLiteral("piaofang_test_") + QUuid::createUuid().toString(QUuid::Id128);
    FValid = RunOnServer(*account, QStringLiteral("CREATE DATABASE ") + FSettings.Database, &FError);
}

TestServerDatabase::~TestServerDatabase()
{
    if (FValid)
        RunOnServer(FSettings,
                    QStringLiteral("DROP DATABASE IF EXISTS ") + FSettings.Database
                        + QStringLiteral(" WITH (FORCE)"),
                    nullptr);
}
