#pragma once

#include "support/TestServer.h"

#include <QString>

#include <memory>

// The database a test runs against: the local file of its AppDir or, with server set, a
// fresh database of its own on the test server, chosen for the process as the program
// chooses at start. Undone (and the program's connection closed) when the object goes.
class TestBackend
{
public:
    explicit TestBackend(bool server);
    ~TestBackend();
    TestBackend(const TestBackend &) = delete;
    TestBackend &operator=(const TestBackend &) = delete;

    bool IsServer() const { return FDatabase != nullptr; }
    bool IsValid() const { return !FDatabase || FDatabase->IsValid(); }
    QString Error() const { return FDatabase ? FDatabase->Error() : QString(); }
    ServerSettings Settings() const { return FDatabase ? FDatabase->Settings() : ServerSettings(); }

private:
    std::unique_ptr<TestServerDatabase> FDatabase;
};

// The two global rows "local" and "server" of a test whose every function runs on both;
// call it from initTestCase_data().
void AddBackendRows();

// In init(): the backend of the current global row, or a skip of the server row when the
// run has no test server. A test skipped in init() gets no cleanup(): init() lets go of
// what the run before it held first.
#define INIT_TEST_BACKEND(backend)                                                                           \
    do {                                                                                                     \
        backend.reset();                                                                                     \
        QFETCH_GLOBAL(bool, server);                                                                         \
        if (server && !TestServerAccount())                                                                  \
            QSKIP("no test server (PIAOFANG_TEST_PG* not set; scripts/test starts one)");                    \
        backend = std::make_unique<TestBackend>(server);                                                     \
        QVERIFY2(backend->IsValid(), qPrintable(backend->Error()));                                          \
    } while (false)
