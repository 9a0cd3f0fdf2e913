/*
 * Answers HTTP requests on the loopback interface from the event loop of the thread it lives in.
 * Each connection's bytes gather in `read` until the request's head is whole; the request is then
 * recorded in `requests` and handed to `respond`, whose result decides between a normal answer,
 * silence and an endless body. Endless bodies are pushed by threads in `senders_`, which the
 * destructor stops and joins.
 */
#include "support/web/LoopbackHttpServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <cerrno>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

LoopbackHttpServer::LoopbackHttpServer() : server_(new QTcpServer(this))
{
    // No port is given, so the system picks a free one, which `port` reports.
    server_->listen(QHostAddress::LocalHost);
    connect(server_, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // Set before joining, since the senders leave their loops only on this flag or a lost client;
    // a sender waiting for room sees it within about 50 ms.
    stopping_ = true;
    for (std::thread& sender : senders_)
        sender.join();
}

quint16 LoopbackHttpServer::port() const { return server_->serverPort(); }

QUrl LoopbackHttpServer::url(const QString& pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(pathAndQuery));
}

quint16 LoopbackHttpServer::closedPort()
{
    // The probe stops listening when it goes out of scope, so the port returned was free a moment
    // ago and connections to it should be refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

void LoopbackHttpServer::read(QTcpSocket* socket)
{
    // A GET carries no body: the request is whole at its blank line.
    QByteArray pending = socket->property("pending").toByteArray() + socket->readAll();
    const qsizetype end = pending.indexOf("\r\n\r\n");
    if (end < 0) {
        // The part read so far stays on the socket itself until its next readyRead.
        socket->setProperty("pending", pending);
        return;
    }
    QList<QByteArray> lines = pending.first(end).split('\n');
    for (QByteArray& line : lines)
        line = line.trimmed();
    // "GET /a?b=1 HTTP/1.1" gives the method "GET" and the url "/a?b=1"; a missing part comes out
    // empty.
    const QList<QByteArray> first = lines.takeFirst().split(' ');
    Request request;
    request.method = first.value(0);
    request.url = QUrl::fromEncoded(first.value(1));
    for (const QByteArray& line : std::as_const(lines)) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.first(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    requests.append(request);
    const Response response = respond(request);
    // The connection stays open without an answer, so the client is left waiting.
    if (response.silent)
        return;
    // Just the body is used here: status and headers are fixed in `sendEndlessly`.
    if (response.endless)
        return sendEndlessly(socket, response.body);
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.status) + " Answer\r\n";
    // A response may state a Content-Length of its own, even one that does not match its body.
    bool ownLength = false;
    for (const auto& [name, value] : response.headers) {
        answer += name + ": " + value + "\r\n";
        ownLength = ownLength || name.compare("Content-Length", Qt::CaseInsensitive) == 0;
    }
    if (!ownLength)
        answer += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    answer += "Connection: close\r\n\r\n";
    answer += response.body;
    socket->write(answer);
    // Closes only after the bytes still queued have been written.
    socket->disconnectFromHost();
}

void LoopbackHttpServer::sendEndlessly(QTcpSocket* socket, const QByteArray& body)
{
    socket->write("HTTP/1.1 200 Answer\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
    // The head must leave Qt's buffer before the thread writes to the descriptor, or chunks could
    // overtake it.
    socket->flush();
    // Written from a thread of its own straight into the socket: a server
    // on this event loop would be slower than the client it pushes.
    const int fd = ::dup(int(socket->socketDescriptor()));
    // The size is in hexadecimal: a 10-byte body becomes "a", a line break, the body and a line
    // break, 15 bytes in all.
    const QByteArray chunk = QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n";
    // The thread owns the duplicated descriptor, which stays valid after Qt closes the socket. A
    // partial send moves `at` on: 4 of 15 bytes leave 11 for the next, which brings it back to 0.
    senders_.emplace_back([this, fd, chunk] {
        qsizetype at = 0;
        while (!stopping_) {
            const ssize_t n = ::send(fd, chunk.constData() + at, size_t(chunk.size() - at), MSG_NOSIGNAL);
            if (n > 0) {
                endlessBytesSent_ += n;
                at = (at + n) % chunk.size();
            } else if (n < 0 && errno == EAGAIN) {
                // The duplicate shares the socket's non-blocking mode, so a full send buffer shows
                // as EAGAIN; the short wait lets `stopping_` be checked again.
                pollfd writable{fd, POLLOUT, 0};
                ::poll(&writable, 1, 50);
            } else if (n < 0 && errno != EINTR) {
                break; // the client hung up
            }
        }
        ::close(fd);
    });
}
