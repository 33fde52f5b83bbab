/*
 * Holds the process's single Database engine, which starts as the local file and is replaced
 * through UseDatabase. Each engine gets a serial from a process-wide counter, which ThisThread
 * compares to reset per-thread state when the engine changes. The window thread uses
 * ProgramConnectionName; every other thread gets its own connection name, and that connection is
 * closed when the thread ends.
 */
#include "Database.h"

#include "dataaccess/ServerDatabase.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QThread>
#include <QThreadStorage>

#include <atomic>

namespace {

std::unique_ptr<Database> &Current()
{
    // Made on first use, so a process that never chooses an engine works on the local file.
    static std::unique_ptr<Database> current = MakeSqliteDatabase(QString(), nullptr);
    return current;
}

quint64 NextEngineSerial()
{
    static std::atomic<quint64> serial{0};
    // The first serial is 1, so ThisThread's initial pair, marked 0, never matches an engine.
    return ++serial;
}

bool OnWindowThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    // Without an application object every thread counts as the window thread and shares
    // ProgramConnectionName.
    return application == nullptr || QThread::currentThread() == application->thread();
}

void CloseConnection(const QString &name)
{
    if (!QSqlDatabase::contains(name))
        return;
    {
        // The handle lives in its own scope so that it is released before removeDatabase, which Qt
        // warns about while a handle is still alive.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// A thread's own connection goes with the thread: a server counts it as a desk (a restore
// waits for it) and a file stays open while it is.
struct ThreadConnection
{
    QString Name;
    // QThreadStorage deletes this object when its thread ends, which closes that thread's
    // connection.
    ~ThreadConnection() { CloseConnection(Name); }
};

QThreadStorage<ThreadConnection *> &ThreadConnections()
{
    static QThreadStorage<ThreadConnection *> connections;
    return connections;
}

} // namespace

Database::Database()
    : FSerial(NextEngineSerial())
{}

QString ThreadConnectionName()
{
    if (OnWindowThread())
        return ProgramConnectionName;
    QThreadStorage<ThreadConnection *> &connections = ThreadConnections();
    if (!connections.hasLocalData()) {
        // Shared by all threads, so names such as ProgramConnectionName plus "-thread-1" are never
        // given twice.
        static std::atomic<quint64> threads{0};
        connections.setLocalData(
            new ThreadConnection{ProgramConnectionName + QStringLiteral("-thread-") + QString::number(++threads)});
    }
    return connections.localData()->Name;
}

void UseDatabase(std::unique_ptr<Database> database)
{
    // The old engine is closed before it is replaced; a null database falls back to the local
    // file.
    Current()->Close();
    Current() = database ? std::move(database) : MakeSqliteDatabase(QString(), nullptr);
}

Database &CurrentDatabase()
{
    return *Current();
}

QString ErrorTypeName(const QSqlError &error)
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

void UseServerDatabase(const std::optional<ServerSettings> &server)
{
    UseDatabase(server ? MakePostgresDatabase(*server) : MakeSqliteDatabase(QString(), nullptr));
}

void RemoveProgramConnection()
{
    // On the window thread this closes ProgramConnectionName itself.
    CloseConnection(ThreadConnectionName());
}
