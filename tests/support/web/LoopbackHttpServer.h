#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QUrl>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for tests of the app's web clients:
// every request is recorded and answered by `respond`, one per connection.
// Nothing reaches the internet.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QUrl url; // path and query, on this server
        QMap<QByteArray, QByteArray> headers; // names in lower case
    };
    struct Response {
        int status = 200;
        QByteArray body;
        // A Content-Length among them stands in for the true one (a server that lies).
        QList<QPair<QByteArray, QByteArray>> headers;
        // Takes the request and never answers (a stalled server).
        bool silent = false;
        // A chunked body without end: `body` (not empty) again and again, as
        // fast as the client takes it in, until it hangs up.
        bool endless = false;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer() override;

    // The address of `pathAndQuery` on this server.
    QUrl url(const QString& pathAndQuery = QStringLiteral("/")) const;
    quint16 port() const;

    // A loopback port nothing listens on (a refused connection).
    static quint16 closedPort();

    std::function<Response(const Request&)> respond = [](const Request&) { return Response{404, {}, {}, false}; };
    QList<Request> requests;
    // Bytes the system took from this server for endless bodies.
    qint64 endlessBytesSent() const { return endlessBytesSent_; }

private:
    void read(QTcpSocket* socket);
    void sendEndlessly(QTcpSocket* socket, const QByteArray& body);

    QTcpServer* server_;
    std::atomic<qint64> endlessBytesSent_ = 0;
    std::atomic<bool> stopping_ = false;
    std::vector<std::thread> senders_;
};
