/*
 * Runs HttpFetch with its real worker program against a web server on loopback, and with small
 * shell scripts in the worker's place where the worker itself has to fail. A test sets
 * `server.respond`, sends a request through run(), which waits for the callback, and then compares
 * the reply with what the server recorded. The scripts show what passes between the two processes:
 * the body goes to standard output, and a line with the status to standard error. Two clocks are
 * at work: the virtual one moves when a test advances it, while the worker and the waiting for it
 * take real time.
 */
#include "platform/network/HttpFetch.h"
#include "support/web/LoopbackHttpServer.h"
#include "support/QtPrint.h"
#include "support/VirtualTime.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <zlib.h>

#include <optional>

namespace {

using Response = LoopbackHttpServer::Response;

// The real worker program of this build against a server on loopback.
class HttpFetchTest : public ::testing::Test {
protected:
    // Declared before `fetch`, whose initializer takes it; members are made in the order of their
    // declaration.
    VirtualTime time;
    LoopbackHttpServer server;
    HttpFetch fetch{QStringLiteral(KESTROVA_FETCH_PROGRAM), time};
    QTemporaryDir scripts;

    // Fills in the address and the user agent; size and time limits keep their defaults until a
    // test changes them.
    static HttpFetch::Request request(const QUrl& url)
    {
        HttpFetch::Request request;
        request.url = url;
        request.userAgent = QStringLiteral("Kestrova test (https://example.org/kestrova)");
        return request;
    }

    // Makes one asynchronous request look like a plain call. The handle has to stay in scope while
    // the event loop turns, since letting it go cancels the request. If nothing comes within 30
    // real seconds, the expectation fails and an empty reply is returned, so the caller's checks
    // can still run.
    HttpFetch::Reply run(HttpFetch& on, const HttpFetch::Request& request)
    {
        std::optional<HttpFetch::Reply> reply;
        HttpFetch::Handle handle = on.get(request, [&](const HttpFetch::Reply& r) { reply = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, 30000));
        // By the time the callback has run, the request must be over on both sides: the handle is
        // inactive and the fetcher counts no worker.
        EXPECT_FALSE(handle.isActive());
        EXPECT_EQ(on.running(), 0);
        return reply.value_or(HttpFetch::Reply{});
    }
    HttpFetch::Reply run(const HttpFetch::Request& request) { return run(fetch, request); }

    // A stand-in worker: a shell script with this body.
    QString script(const QString& name, const QByteArray& body)
    {
        const QString path = scripts.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body + "\n");
        // Closing writes out what is buffered and gives up the write handle; Linux refuses to
        // execute a file that is still open for writing.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
};

TEST_F(HttpFetchTest, AnyStatusIsAnAnswerWithItsBody)
{
    struct Case {
        int status;
        QByteArray body;
    };
    // The long body is larger than the 64 KB a Linux pipe holds by default, so it arrives whole
    // only if it is read while the worker is still writing.
    for (const Case& c : {Case{200, "{\"a\":1}"}, Case{404, "missing"}, Case{500, ""}, Case{200, QByteArray(100000, 'x')}}) {
        SCOPED_TRACE(c.status);
        server.respond = [&](const LoopbackHttpServer::Request&) { return Response{c.status, c.body, {}, false}; };
        const HttpFetch::Reply reply = run(request(server.url(QStringLiteral("/api/get?track_name=C%2B%2B&x=%26"))));
        EXPECT_TRUE(reply.answered());
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.body, c.body);
        EXPECT_TRUE(reply.error.isEmpty());
    }
    // Four cases, four requests: the 404 and the 500 are handed on as answers and not tried again.
    ASSERT_EQ(server.requests.size(), 4);
    const LoopbackHttpServer::Request& sent = server.requests.constFirst();
    EXPECT_EQ(sent.method, "GET");
    // The address arrives as encoded: "+" and "&" in a value stay themselves.
    EXPECT_EQ(sent.url.toEncoded(), "/api/get?track_name=C%2B%2B&x=%26");
    EXPECT_EQ(sent.headers.value("user-agent"), "Kestrova test (https://example.org/kestrova)");
}

TEST_F(HttpFetchTest, FollowsLoopbackRedirectsWithoutCookies)
{
    // The cookie is set for Path=/, which covers /second, so a client that kept cookies would send
    // it with the next request.
    server.respond = [&](const LoopbackHttpServer::Request& r) {
        if (r.url.path() == QLatin1String("/first"))
            return Response{302, {}, {{"Location", "/second"}, {"Set-Cookie", "session=secret; Path=/"}}, false};
        return Response{200, "there", {}, false};
    };
    const HttpFetch::Reply reply = run(request(server.url(QStringLiteral("/first"))));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "there");
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_FALSE(server.requests.at(1).headers.contains("cookie"));
}

TEST_F(HttpFetchTest, RefusesWhatItDoesNotFetch)
{
    // A redirect off this computer over plain http, and an endless one.
    server.respond = [&](const LoopbackHttpServer::Request& r) {
        if (r.url.path() == QLatin1String("/away"))
            return Response{302, {}, {{"Location", "http://example.invalid/"}}, false};
        return Response{302, {}, {{"Location", "/loop"}}, false};
    };
    HttpFetch::Reply reply = run(request(server.url(QStringLiteral("/away"))));
    EXPECT_FALSE(reply.answered());
    EXPECT_EQ(reply.error, QStringLiteral("адрес не разрешён"));
    // One request, for /away itself; the redirect was refused, not followed.
    EXPECT_EQ(server.requests.size(), 1);
    server.requests.clear();

    reply = run(request(server.url(QStringLiteral("/loop"))));
    EXPECT_FALSE(reply.answered());
    EXPECT_EQ(reply.error, QStringLiteral("нет ответа: TooManyRedirectsError"));
    EXPECT_EQ(server.requests.size(), 1 + 5); // the first and five redirects
    server.requests.clear();

    // Plain http elsewhere, other schemes, a local file: refused before any connection.
    for (const QString& address : {QStringLiteral("http://example.invalid/x"),
                                   QStringLiteral("ftp://127.0.0.1:%1/x").arg(server.port()),
                                   QStringLiteral("file:///etc/passwd"), QStringLiteral("-h")}) {
        SCOPED_TRACE(address.toStdString());
        // The ftp address carries this server's own port, so a connection would have somewhere to
        // arrive. "-h" parses as a relative address without a scheme; though it looks like a
        // command line option, it must end in the same refusal.
        reply = run(request(QUrl(address)));
        EXPECT_FALSE(reply.answered());
        EXPECT_EQ(reply.error, QStringLiteral("адрес не разрешён"));
    }
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(HttpFetchTest, TooLargeSilentAndRefusedAreFailures)
{
    HttpFetch::Request big = request(server.url());
    // The limit itself still passes: 1000 bytes are an answer, 1001 are a failure.
    big.maxBytes = 1000;
    server.respond = [&](const LoopbackHttpServer::Request&) { return Response{200, QByteArray(1000, 'x'), {}, false}; };
    EXPECT_EQ(run(big).body.size(), 1000);
    server.respond = [&](const LoopbackHttpServer::Request&) { return Response{200, QByteArray(1001, 'x'), {}, false}; };
    HttpFetch::Reply reply = run(big);
    EXPECT_FALSE(reply.answered());
    EXPECT_EQ(reply.error, QStringLiteral("слишком большой ответ"));

    // A server that takes the request and says nothing.
    server.respond = [&](const LoopbackHttpServer::Request&) { return Response{200, {}, {}, true}; };
    HttpFetch::Request silent = request(server.url());
    // Nothing advances the virtual clock in this test, so this limit has to run out in real time.
    silent.transferTimeout = 0.3;
    reply = run(silent);
    EXPECT_FALSE(reply.answered());
    EXPECT_EQ(reply.error, QStringLiteral("время вышло"));

    // A port with no listener, so the system turns the connection down at once and no timeout is
    // involved.
    reply = run(request(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackHttpServer::closedPort()))));
    EXPECT_FALSE(reply.answered());
    EXPECT_EQ(reply.error, QStringLiteral("нет ответа: ConnectionRefusedError"));
}

TEST_F(HttpFetchTest, AnEndlessAnswerIsCutOffAsItArrives)
{
    server.respond = [&](const LoopbackHttpServer::Request&) {
        return Response{200, QByteArray(1024 * 1024, 'x'), {}, false, true};
    };
    // Keeps the default maxBytes, against which the bytes sent are measured below.
    const HttpFetch::Request endless = request(server.url());
    const HttpFetch::Reply reply = run(endless);
    EXPECT_FALSE(reply.answered());
    EXPECT_EQ(reply.error, QStringLiteral("слишком большой ответ"));
    // What the system buffers on the way is a few megabytes; a worker that
    // checks only what it has read takes in hundreds of megabytes or more.
    EXPECT_LT(server.endlessBytesSent(), 8 * endless.maxBytes);
}

// `megabytes` of zeros packed as gzip or zlib's deflate, a megabyte at a time.
QByteArray packedZeros(int megabytes, bool gzip)
{
    z_stream z{};
    // The window bits choose the wrapping: 15 gives zlib's own header and checksum, which HTTP
    // calls deflate, and 16 more gives gzip's.
    deflateInit2(&z, 9, Z_DEFLATED, gzip ? 15 + 16 : 15, 9, Z_DEFAULT_STRATEGY);
    const QByteArray zeros(1024 * 1024, '\0');
    QByteArray packed;
    QByteArray out(64 * 1024, Qt::Uninitialized);
    for (int i = 0; i < megabytes; ++i) {
        // zlib declares its input pointer without const, but deflate() only reads through it; the
        // same zeros serve for every megabyte.
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        z.avail_in = uInt(zeros.size());
        // Only the last megabyte finishes the stream; finishing earlier would end it there, and
        // the input after it could not be added.
        const int flush = i + 1 == megabytes ? Z_FINISH : Z_NO_FLUSH;
        int status = Z_OK;
        // A full output buffer means that more may be waiting inside zlib, so the loop goes round
        // again. Once room is left over, this megabyte has been taken in and next_in may be set
        // anew. The last one also has to reach Z_STREAM_END, or the closing checksum would be
        // missing.
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            status = deflate(&z, flush);
            packed.append(out.constData(), out.size() - qsizetype(z.avail_out));
        } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    }
    deflateEnd(&z);
    return packed;
}

TEST_F(HttpFetchTest, APackedBodyCountsAsItUnpacksAndMustEndAsItsPackingSays)
{
    // 200 MB of zeros in a fifth of a megabyte: too large, as an endless body
    // is, as soon as it has unpacked past the limit.
    const QByteArray gzipBomb = packedZeros(200, true), deflateBomb = packedZeros(200, false);
    // One megabyte fits the default limit and is answered. Its first half serves as a broken
    // stream: the gzip header is right, but the data stops before the checksum and length that end
    // it.
    const QByteArray small = packedZeros(1, true);
    struct Case {
        const char* name;
        QByteArray encoding;
        QByteArray body;
        QString error; // empty: answered
        // Left at 0 in the failing rows: a failed reply must not hand over the part that was
        // unpacked before the failure.
        qsizetype size = 0;
    };
    const Case cases[] = {
        {"gzip, unpacked", "gzip", small, {}, 1024 * 1024},
        {"deflate, unpacked", "deflate", packedZeros(1, false), {}, 1024 * 1024},
        {"as it is", "identity", "plain", {}, 5},
        {"a gzip bomb", "gzip", gzipBomb, QStringLiteral("слишком большой ответ")},
        {"a deflate bomb", "deflate", deflateBomb, QStringLiteral("слишком большой ответ")},
        {"no gzip at all", "gzip", "\x1f\x8b not gzip at all",
         QStringLiteral("нет ответа: UnknownContentError")},
        {"gzip broken off", "gzip", small.first(small.size() / 2),
         QStringLiteral("нет ответа: UnknownContentError")},
        {"gzip gone bad midway", "gzip", small.first(small.size() / 2) + QByteArray(4000, 'x'),
         QStringLiteral("нет ответа: UnknownContentError")},
        {"a packing never asked for", "br", "\x0b\x02\x80plain\x03",
         QStringLiteral("нет ответа: UnknownContentError")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.respond = [&](const LoopbackHttpServer::Request&) {
            return Response{200, c.body, {{"Content-Encoding", c.encoding}}, false};
        };
        const HttpFetch::Reply reply = run(request(server.url()));
        EXPECT_EQ(reply.error, c.error);
        EXPECT_EQ(reply.answered(), c.error.isEmpty());
        EXPECT_EQ(reply.body.size(), c.size);
    }
    // Just these two packings are offered, which makes the "br" in the last case one that was
    // never asked for.
    EXPECT_EQ(server.requests.constFirst().headers.value("accept-encoding"), "gzip, deflate");
}

TEST_F(HttpFetchTest, ALengthThatIsNoNumberIsNoAnswer)
{
    struct Case {
        // Sent as written, so that values no number type could hold can reach the worker, such as
        // a row of nines beyond 64 bits.
        QByteArray length;
        QString error; // empty: answered
    };
    // Three bytes come, and the connection closes.
    const Case cases[] = {
        {"3", {}},
        {"99999999999999999999999", QStringLiteral("нет ответа: ProtocolFailure")},
        {"-1", QStringLiteral("нет ответа: ProtocolFailure")},
        {"+3", QStringLiteral("нет ответа: ProtocolFailure")},
        {"3, 3", QStringLiteral("нет ответа: ProtocolFailure")},
        {"0x3", QStringLiteral("нет ответа: ProtocolFailure")},
        {"1000", QStringLiteral("нет ответа: RemoteHostClosedError")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length.toStdString());
        server.respond = [&](const LoopbackHttpServer::Request&) {
            return Response{200, "abc", {{"Content-Length", c.length}}, false};
        };
        const HttpFetch::Reply reply = run(request(server.url()));
        EXPECT_EQ(reply.error, c.error);
        // The three bytes did arrive in the failing cases too, yet a failure carries no body.
        EXPECT_EQ(reply.body, c.error.isEmpty() ? QByteArray("abc") : QByteArray());
    }
}

TEST_F(HttpFetchTest, AWorkerPastItsTimeIsKilled)
{
    // With exec the shell becomes the sleep, so killing the worker's process ends the sleeper
    // itself and leaves no child behind.
    HttpFetch hanging(script(QStringLiteral("hang"), "exec sleep 60"), time);
    HttpFetch::Request slow = request(server.url());
    // The request's limit is 10, but the kill comes later: at 14 the worker is still waited for,
    // at 15 it is gone. The time between leaves a worker room to report its own timeout first.
    slow.timeout = 10;
    std::optional<HttpFetch::Reply> reply;
    HttpFetch::Handle handle = hanging.get(slow, [&](const HttpFetch::Reply& r) { reply = r; });
    time.advance(14);
    EXPECT_FALSE(reply.has_value());
    time.advance(1);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->error, QStringLiteral("время вышло"));
    EXPECT_EQ(hanging.running(), 0);
}

TEST_F(HttpFetchTest, ACancelledRequestNeverCallsBack)
{
    // The server stays silent, so the request cannot end by itself before it is cancelled.
    server.respond = [&](const LoopbackHttpServer::Request&) { return Response{200, {}, {}, true}; };
    bool called = false;
    {
        HttpFetch::Handle handle = fetch.get(request(server.url()), [&](const HttpFetch::Reply&) { called = true; });
        // Waits until the request has reached the server, so that the cancelling meets a worker in
        // the middle of its work and not one that is still starting.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests.isEmpty(); }, 30000));
        EXPECT_TRUE(handle.isActive());
        // Moving passes the request on: the old handle becomes inactive, and the request lives on
        // with the new one.
        HttpFetch::Handle moved = std::move(handle);
        EXPECT_FALSE(handle.isActive());
        EXPECT_TRUE(moved.isActive());
        // Let go here.
    }
    // The count drops as soon as the handle is gone, before the killed process has been reaped.
    EXPECT_EQ(fetch.running(), 0);
    // The killed worker's end, once reaped, is the last news it could bring.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fetch.findChildren<QProcess*>().isEmpty(); }, 30000));
    EXPECT_FALSE(called);
}

TEST_F(HttpFetchTest, AWorkerThatMisbehavesIsAFailure)
{
    struct Case {
        const char* name;
        QByteArray body;
        QString error;
    };
    // The shell's $$ is its own process id, so the second script dies of the signal itself. The
    // third writes to standard error as well, but the reply names the exit code and not that text.
    for (const Case& c : {Case{"silent", "exit 0", QStringLiteral("ответ без статуса")},
                          Case{"crash", "kill -SEGV $$", QStringLiteral("упало")},
                          Case{"odd", "echo 'report' >&2; exit 1", QStringLiteral("код выхода 1")}}) {
        SCOPED_TRACE(c.name);
        HttpFetch worker(script(QString::fromLatin1(c.name), c.body), time);
        EXPECT_EQ(run(worker, request(server.url())).error, c.error);
    }
    // A program that does not exist is reported through the same callback, so the caller needs no
    // second way to learn of failures.
    HttpFetch missing(scripts.filePath(QStringLiteral("none")), time);
    EXPECT_EQ(run(missing, request(server.url())).error, QStringLiteral("не запустилось"));
}

TEST_F(HttpFetchTest, ALongLogBeforeTheStatusLineKeepsTheAnswer)
{
    // A worker that writes pages of warnings, then its answer.
    HttpFetch noisy(script(QStringLiteral("noisy"),
                           "head -c 1000000 /dev/zero | tr '\\0' w >&2\n"
                           "printf '\\nstatus 203\\n' >&2\n"
                           "printf body"),
                    time);
    // The script writes a million bytes with no line break among them, then a status on a line of
    // its own. The log has to be drained while the worker runs, or the full pipe would block it,
    // and the end of the log must be kept, since that is where the status stands.
    const HttpFetch::Reply reply = run(noisy, request(server.url()));
    EXPECT_TRUE(reply.error.isEmpty()) << reply.error.toStdString();
    EXPECT_EQ(reply.status, 203);
    EXPECT_EQ(reply.body, "body");
}

} // namespace
