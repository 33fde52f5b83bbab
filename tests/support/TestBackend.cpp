#include "TestBackend.h"

#include "dataaccess/ADOHelper.h"

#include <QTest>

TestBackend::TestBackend(bool server)
{
    CloseDatabaseConnection();
    if (server) {
        FDatabase = std::make_unique<TestServerDatabase>();
        if (FDatabase->IsValid())
            UseServerDatabase(FDatabase->Settings());
    } else {
        UseServerDatabase(std::nullopt);
    }
}

TestBackend::~TestBackend()
{
    CloseDatabaseConnection();
    UseServerDatabase(std::nullopt);
}

void AddBackendRows()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("local") << false;
    QTest::newRow("server") << true;
}
