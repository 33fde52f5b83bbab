/*
 * Runs a loopback TCP proxy on its own thread that relays bytes between the program and the
 * database server and, on request, breaks every connection at a chosen statement. The constructor
 * binds a free loopback port and starts Run. CutAt stores a pattern under FMutex, which Run reads
 * while it reassembles each client's stream into whole protocol messages and forwards them one at
 * a time. At the matching statement, that message is forwarded or dropped, the pattern is cleared,
 * FCut is set and all links close. Server-to-client bytes pass untouched, and the destructor stops
 * the loop through FStop and joins the thread.
 */
#include "CuttingProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

// One program connection: what the program sent that is not yet forwarded whole.
struct Link
{
    int Client = -1;
    int Server = -1;
    // Client bytes received but not yet forwarded, because they do not yet make a whole message.
    QByteArray Pending;
    bool Started = false;    // the startup message has gone; typed messages follow
    QByteArray PreparedName; // a matching statement prepared under this name
    // Set when a parse message matched; the next sync message then triggers the cut.
    bool MatchedExtended = false;
};

int ConnectTo(const ServerSettings &server)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port is narrowed to 16 bits in network byte order; inet_pton needs the host as a numeric
    // IPv4 address.
    address.sin_port = htons(quint16(server.Port));
    ::inet_pton(AF_INET, server.Host.toLatin1().constData(), &address.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE.
        const ssize_t sent = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

quint32 ReadLength(const char *at)
{
    quint32 value;
    std::memcpy(&value, at, 4);
    return ntohl(value);
}

void Close(Link &link)
{
    if (link.Client >= 0)
        ::close(link.Client);
    if (link.Server >= 0)
        ::close(link.Server);
    link.Client = link.Server = -1;
}

} // namespace

CuttingProxy::CuttingProxy(const ServerSettings &server)
    : FServer(server)
{
    FListener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The zeroed address leaves port 0, so the kernel picks a free port, which getsockname then
    // reads into FPort.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(FListener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(FListener, 16) != 0
        || ::getsockname(FListener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(FListener);
        FListener = -1;
        return;
    }
    FPort = ntohs(address.sin_port);
    FThread = std::thread([this] { Run(); });
}

CuttingProxy::~CuttingProxy()
{
    // Run checks FStop after every poll, which waits at most 50 ms, so the join returns soon
    // after.
    FStop = true;
    if (FThread.joinable())
        FThread.join();
    if (FListener >= 0)
        ::close(FListener);
}

ServerSettings CuttingProxy::Settings() const
{
    ServerSettings through = FServer;
    through.Host = QStringLiteral("127.0.0.1");
    through.Port = FPort;
    // SSL is disabled so the proxy sees plain protocol messages it can parse.
    through.SslMode = QStringLiteral("disable");
    return through;
}

void CuttingProxy::CutAt(const QString &statement, bool forwarded, bool refuseAfter)
{
    std::lock_guard lock(FMutex);
    FCutText = QRegularExpression(statement, QRegularExpression::CaseInsensitiveOption);
    FRefuseAfterCut = refuseAfter;
    FForwardCut = forwarded;
    FCut = false;
}

void CuttingProxy::Refuse(bool refuse)
{
    FRefuse = refuse;
}

void CuttingProxy::Run()
{
    std::vector<Link> links;
    std::vector<char> buffer(65536);
    while (!FStop) {
        std::vector<pollfd> watched{{FListener, POLLIN, 0}};
        for (const Link &link : links) {
            watched.push_back({link.Client, POLLIN, 0});
            watched.push_back({link.Server, POLLIN, 0});
        }
        if (::poll(watched.data(), watched.size(), 50) <= 0)
            continue;
        bool cutNow = false;
        for (size_t i = 0; i < links.size() && !cutNow; ++i) {
            Link &link = links[i];
            // Slot 0 is the listener; link i's client sits at 1 + 2i and its server at 2 + 2i.
            if (watched[1 + 2 * i + 1].revents != 0) {
                const ssize_t got = ::recv(link.Server, buffer.data(), buffer.size(), 0);
                if (got <= 0 || !SendAll(link.Client, buffer.data(), got))
                    Close(link);
            }
            if (link.Client < 0 || watched[1 + 2 * i].revents == 0)
                continue;
            const ssize_t got = ::recv(link.Client, buffer.data(), buffer.size(), 0);
            if (got <= 0) {
                Close(link);
                continue;
            }
            link.Pending.append(buffer.data(), got);
            // Forwarded a message at a time, so the cut falls right after the one named.
            for (;;) {
                // The startup message has only a 4-byte length; later messages put a one-byte type
                // before it, and that length leaves out the type byte, hence 1 + length: a 'Q'
                // with length 13 takes 14 bytes.
                const int header = link.Started ? 5 : 4;
                if (link.Pending.size() < header)
                    break;
                const qsizetype size = link.Started ? 1 + ReadLength(link.Pending.constData() + 1)
                                                    : ReadLength(link.Pending.constData());
                if (link.Pending.size() < size)
                    break;
                const QByteArray message = link.Pending.left(size);
                link.Pending.remove(0, size);
                bool cutAfter = false;
                bool forward = true;
                if (!link.Started) {
                    // Any other code leaves Started false, so the next message is again read as
                    // untyped.
                    link.Started = ReadLength(message.constData() + 4) == 196608; // protocol 3.0
                } else {
                    std::lock_guard lock(FMutex);
                    const char type = message.at(0);
                    // The first NUL-terminated string after the header, lowercased; for a simple
                    // query this is the statement text.
                    const QByteArray text = message.mid(5, message.indexOf('\0', 5) - 5).toLower();
                    const bool matches = FCutText.match(QString::fromUtf8(text)).hasMatch();
                    if (!FCutText.pattern().isEmpty()) {
                        if (type == 'Q' && !link.PreparedName.isEmpty()
                            && text.startsWith("execute " + link.PreparedName)) {
                            cutAfter = true;
                        } else if (type == 'Q' && matches) {
                            if (text.startsWith("prepare "))
                                link.PreparedName = text.mid(8, text.indexOf(' ', 8) - 8);
                            else
                                cutAfter = true;
                        } else if (type == 'P' && matches) {
                            link.MatchedExtended = true;
                        } else if (type == 'S' && link.MatchedExtended) {
                            cutAfter = true;
                        }
                    }
                    if (cutAfter) {
                        forward = FForwardCut;
                        // An empty pattern disables every branch above, so each CutAt cuts at most
                        // one statement.
                        FCutText = QRegularExpression();
                        if (FRefuseAfterCut)
                            FRefuse = true;
                    }
                }
                if (forward && !SendAll(link.Server, message.constData(), message.size())) {
                    Close(link);
                    break;
                }
                if (cutAfter) {
                    cutNow = true;
                    break;
                }
            }
        }
        if (cutNow) {
            // Known as cut before the program can see it.
            FCut = true;
            for (Link &link : links)
                Close(link);
        }
        std::erase_if(links, [](const Link &link) { return link.Client < 0; });
        if (watched[0].revents != 0) {
            const int client = ::accept(FListener, nullptr, nullptr);
            if (client < 0)
                continue;
            Link link;
            link.Client = client;
            // When refusing, or when the server cannot be reached, the accepted client is closed
            // at once.
            link.Server = FRefuse ? -1 : ConnectTo(FServer);
            if (link.Server < 0)
                ::close(client);
            else
                links.push_back(link);
        }
    }
    for (Link &link : links)
        Close(link);
}
