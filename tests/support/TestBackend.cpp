/*
 * Points the program at a test database, either a local SQLite one or a fresh database on the test
 * server, closing any open connection before each switch and again on teardown.
 */
#include "TestBackend.h"

#include "connection/DatabaseChoice.h"
#include "core/IniHelper.h"
#include "dataaccess/ADOHelper.h"

#include <QTest>

TestBackend::TestBackend(bool server)
{
    CloseDatabaseConnection();
    if (server) {
        FDatabase = std::make_unique<TestServerDatabase>();
        // An invalid server database is not installed; callers learn of it through IsValid() and
        // Error().
        if (FDatabase->IsValid())
            UseDatabase(MakePostgresDatabase(FDatabase->Settings()));
    } else {
        UseDatabase(MakeSqliteDatabase(QString(), std::make_unique<ConfigRunningNumber>(ConfigFile)));
    }
}

TestBackend::~TestBackend()
{
    CloseDatabaseConnection();
    UseDatabase(nullptr);
}

void AddBackendRows()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("local") << false;
    QTest::newRow("server") << true;
}
