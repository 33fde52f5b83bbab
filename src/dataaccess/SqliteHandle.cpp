#include "SqliteHandle.h"

#include "dataaccess/ADOHelper.h"

#include <QSqlDriver>

#include <sqlite3.h>

sqlite3 *OpenDatabaseHandle()
{
    if (!TestConnection(3))
        return nullptr;
    const QSqlDatabase db = DatabaseConnection();
    const QVariant handle = db.driver() != nullptr ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}
