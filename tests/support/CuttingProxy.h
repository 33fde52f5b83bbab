#pragma once

#include "dataaccess/ServerDatabase.h"

#include <QByteArray>
#include <QRegularExpression>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

// A TCP proxy between the program and the test server that cuts every connection through
// it at a chosen point of the conversation, as a pulled cable or a restarted router would:
// the statement named is forwarded whole, so the server runs it, and its answer never
// comes back.
class CuttingProxy
{
public:
    // Forwards to server; Settings() is server reached through the proxy.
    explicit CuttingProxy(const ServerSettings &server);
    ~CuttingProxy();
    CuttingProxy(const CuttingProxy &) = delete;
    CuttingProxy &operator=(const CuttingProxy &) = delete;

    bool IsListening() const { return FListener >= 0; }
    ServerSettings Settings() const;

    // The next statement the program sends whose text statement matches (a regular
    // expression, letter case ignored; a prepared one once it is executed) is forwarded (or, forwarded false,
    // dropped), then every connection is cut. refuseAfter: connections are refused from
    // then on, until Refuse(false).
    void CutAt(const QString &statement, bool forwarded, bool refuseAfter);
    void Refuse(bool refuse);
    bool HasCut() const { return FCut.load(); }

private:
    void Run();

    ServerSettings FServer;
    int FListener = -1;
    int FPort = 0;
    std::atomic<bool> FStop{false};
    std::atomic<bool> FCut{false};
    std::atomic<bool> FRefuse{false};
    std::mutex FMutex;
    QRegularExpression FCutText;
    bool FRefuseAfterCut = false;
    bool FForwardCut = true;
    std::thread FThread;
};
