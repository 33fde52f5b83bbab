#include "dataaccess/DatabaseBackups.h"

#include "dataaccess/ServerDatabase.h"

// Stand-ins until the backups of both engines are linked in.

std::unique_ptr<DatabaseBackups> MakeSqliteBackups(const QString &)
{
    return nullptr;
}

std::unique_ptr<DatabaseBackups> MakePostgresBackups(const ServerSettings &)
{
    return nullptr;
}
