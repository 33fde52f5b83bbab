#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

// Where a shared database server is and how to log in. Read from Config.ini by the
// program and piaofangctl (connection/ServerSettings.h) and handed down here, so the
// data layer never reads settings itself.
struct ServerSettings
{
    QString Host;
    int Port = 5432;
    QString Database;
    QString User;
    // Empty: libpq looks in the operator's password file (~/.pgpass or PGPASSFILE).
    QString Password;
    QString SslMode = QStringLiteral("prefer");
};

// For the tests and benchmarks that run one scenario on both engines: the database of
// this process as a server or (nullopt) the local file, with no store for the running
// number, and which of the two is in use. The program and piaofangctl choose through
// UseDatabase (dataaccess/Database.h); nothing outside dataaccess asks which engine is in
// use.
void UseServerDatabase(const std::optional<ServerSettings> &server);
bool UsingServerDatabase();

// Opens a connection of its own to a server (Qt's QPSQL driver) under connectionName,
// for a test of the settings, a tool or a reader on another thread. On failure the
// connection is removed again and error, when given, says why in the driver's words.
QSqlDatabase OpenServerConnection(const ServerSettings &server, const QString &connectionName,
                                  QString *error = nullptr);

// How long a session waits for a lock another desk holds (the counter row while it adds)
// before it gives up with the busy reason, and how long the server lets a transaction sit
// idle before it ends the session and frees what it held.
inline constexpr int ServerLockTimeoutSeconds = 5;
inline constexpr int ServerIdleTransactionSeconds = 15;

// The advisory lock of a restore: a restore holds it alone for its whole run, every desk's
// connection holds it shared, so neither starts while the other is on the database.
inline constexpr qint64 ServerRestoreLockKey = 0x7069616f66616e67;

// The version of the server schema this program reads and writes (tb_SchemaVersion).
inline constexpr int ServerSchemaVersion = 3;

// Makes an open server database ready for the program: on one without the program's
// tables, creates them and their fixed rows in one transaction (Data/schema-postgresql.sql);
// on one that has them, checks the schema version and upgrades an older one in place
// (ServerSchemaUpgrade.h). False with a message in the program's own words when the
// account may not create or upgrade the tables, the database holds other tables of the
// same names, or the schema is newer than this program.
bool EnsureServerSchema(const QSqlDatabase &db, QString *error = nullptr);
