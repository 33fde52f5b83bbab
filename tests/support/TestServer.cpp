/*
 * Locates the shared PostgreSQL test server through the PIAOFANG_TEST_PG* environment variables
 * and creates and drops per-test databases on it. Each create or drop goes through a short-lived
 * connection to the maintenance database. OwnTestServer runs scripts/test-server to start, restart
 * and stop a private server. It rewrites those environment variables from the script's export
 * lines, so TestServerAccount and TestServerDatabase then see the private server, and it puts the
 * earlier values back when it goes. A TestServerDatabase reads the account when it is constructed,
 * so it must be made after the OwnTestServer it should use.
 */
#include "TestServer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

const QByteArrayList ServerVariables{"PIAOFANG_TEST_PGDIR", "PIAOFANG_TEST_PGHOST", "PIAOFANG_TEST_PGPORT",
                                     "PIAOFANG_TEST_PGUSER", "PIAOFANG_TEST_PGPASSWORD"};

// Runs scripts/test-server; false with what it said when it fails.
bool RunServerScript(const QStringList &arguments, QByteArray *output, QString *error)
{
    QProcess script;
    script.start(QStringLiteral(PIAOFANG_SOURCE_DIR "/scripts/test-server"), arguments);
    // Waits up to two minutes. A timeout, a crash and a nonzero exit code all count as failure,
    // and the script's stderr becomes the error text.
    if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit
        || script.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("test-server %1: %2")
                         .arg(arguments.join(' '), QString::fromLocal8Bit(script.readAllStandardError()));
        return false;
    }
    if (output)
        *output = script.readAllStandardOutput();
    return true;
}

// Runs one statement on the maintenance database "postgres".
bool RunOnServer(const ServerSettings &account, const QString &sql, QString *error)
{
    // CREATE and DROP DATABASE run from the maintenance database, because PostgreSQL cannot drop
    // the database a session is connected to.
    ServerSettings maintenance = account;
    maintenance.Database = QStringLiteral("postgres");
    // A unique connection name keeps concurrent callers from sharing one named Qt connection.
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
    // Only the port decides whether a server exists; the other variables may be empty.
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
    // Id128 yields 32 hex digits with no braces or dashes, so the name (piaofang_test_ followed by
    // those digits) works as an unquoted identifier in the SQL below.
    FSettings.Database = QStringLiteral("piaofang_test_") + QUuid::createUuid().toString(QUuid::Id128);
    FValid = RunOnServer(*account, QStringLiteral("CREATE DATABASE ") + FSettings.Database, &FError);
}

TestServerDatabase::~TestServerDatabase()
{
    // Only a database this object created is dropped. WITH (FORCE) ends sessions still connected,
    // and errors are ignored.
    if (FValid)
        RunOnServer(FSettings,
                    QStringLiteral("DROP DATABASE IF EXISTS ") + FSettings.Database
                        + QStringLiteral(" WITH (FORCE)"),
                    nullptr);
}

OwnTestServer::OwnTestServer()
{
    QByteArray exports;
    if (!RunServerScript({QStringLiteral("start")}, &exports, &FError))
        return;
    // The current values are saved before the export lines overwrite them, so the destructor can
    // restore them.
    for (const QByteArray &variable : ServerVariables)
        FRunsEnvironment.append({variable, qgetenv(variable.constData())});
    // The lines are "export NAME=value", for a shell's eval.
    for (const QByteArray &line : exports.split('\n')) {
        // Drops the first seven characters, turning "export PIAOFANG_TEST_PGPORT=5433" into
        // "PIAOFANG_TEST_PGPORT=5433".
        const QByteArray assignment = line.trimmed().mid(int(qstrlen("export ")));
        const qsizetype equals = assignment.indexOf('=');
        // Requiring a name before the '=' skips blank lines and lines without an assignment.
        if (equals > 0)
            qputenv(assignment.left(equals).constData(), assignment.mid(equals + 1));
    }
    // The folder is what the stop and restart commands identify the server by.
    FFolder = QString::fromLocal8Bit(qgetenv("PIAOFANG_TEST_PGDIR"));
    if (FFolder.isEmpty())
        FError = QStringLiteral("test-server start named no folder");
}

OwnTestServer::~OwnTestServer()
{
    // With no folder there is no server to stop and the environment is left as it is.
    if (FFolder.isEmpty())
        return;
    RunServerScript({QStringLiteral("stop"), FFolder}, nullptr, nullptr);
    for (const auto &[variable, value] : std::as_const(FRunsEnvironment)) {
        // qgetenv returns empty for an unset variable, so an empty saved value is restored by
        // unsetting.
        if (value.isEmpty())
            qunsetenv(variable.constData());
        else
            qputenv(variable.constData(), value);
    }
}

bool OwnTestServer::RestartImmediately(QString *error)
{
    return RunServerScript({QStringLiteral("restart"), FFolder}, nullptr, error);
}
