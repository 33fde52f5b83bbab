#pragma once

#include "dataaccess/ServerDatabase.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// The throw-away PostgreSQL server of the test run (scripts/test-server, found through
// PIAOFANG_TEST_PG*); nullopt when the run has none, and tests of the server skip.
std::optional<ServerSettings> TestServerAccount();

// For a desk process a test starts: the process works on the named database of the test
// server from now on. False when the run has no test server.
bool UseTestServerDatabase(const QString &database);

// A fresh, empty database of the test's own on the test server, dropped (with whatever
// connections are still on it) when the object goes. Settings() names it.
class TestServerDatabase
{
public:
    TestServerDatabase();
    ~TestServerDatabase();
    TestServerDatabase(const TestServerDatabase &) = delete;
    TestServerDatabase &operator=(const TestServerDatabase &) = delete;

    bool IsValid() const { return FValid; }
    QString Error() const { return FError; }
    ServerSettings Settings() const { return FSettings; }

private:
    ServerSettings FSettings;
    bool FValid = false;
    QString FError;
};

// A throw-away server of the test's own (scripts/test-server), for a test that crashes
// it: the run's server is shared by tests running beside it. While the object lives, the
// PIAOFANG_TEST_PG* of this process (and of the processes it starts) name this server, so
// TestServerAccount and TestServerDatabase find it; the run's are put back after.
class OwnTestServer
{
public:
    OwnTestServer();
    ~OwnTestServer();
    OwnTestServer(const OwnTestServer &) = delete;
    OwnTestServer &operator=(const OwnTestServer &) = delete;

    bool IsValid() const { return !FFolder.isEmpty(); }
    QString Error() const { return FError; }
    // Stops the server at once, as a power cut would stop its processes, and starts it
    // again on the same port; false with error when it does not come back.
    bool RestartImmediately(QString *error);

private:
    QString FFolder;
    QString FError;
    QList<QPair<QByteArray, QByteArray>> FRunsEnvironment;
};

// Ends a test of the server with a skip when the run has no test server.
#define QSKIP_WITHOUT_TEST_SERVER()                                                                          \
    do {                                                                                                     \
        if (!TestServerAccount())                                                                            \
            QSKIP("no test server (PIAOFANG_TEST_PG* not set; scripts/test starts one)");                    \
    } while (false)
