#include "Database.h"

#include "dataaccess/ServerDatabase.h"

#include <QSqlDatabase>

namespace {

std::unique_ptr<Database> &Current()
{
    static std::unique_ptr<Database> current = MakeSqliteDatabase(QString(), nullptr);
    return current;
}

} // namespace

void UseDatabase(std::unique_ptr<Database> database)
{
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
    if (!QSqlDatabase::contains(ProgramConnectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(ProgramConnectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(ProgramConnectionName);
}
