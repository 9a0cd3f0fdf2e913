/*
 * Runs the lyrics client through a real fetch worker against a local HTTP server and checks what
 * it asks, keeps and reports. A load goes to the exact look-up first and falls back to the search;
 * tests script both answers through `exact` and `search`, then read the client's state, its log
 * and the requests the server recorded. Fetches take real time, so tests spin the event loop until
 * loading ends, while time limits run on the virtual clock and are stepped by hand. Answers are
 * cached by track, so a test that repeats a load either relies on that cache or has to avoid it.
 */
#include "system/music/Lyrics.h"

#include "support/LogCapture.h"
#include "support/web/LoopbackHttpServer.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Response = LoopbackHttpServer::Response;

// Builds the compact JSON of one service record with null plain lyrics. A duration of 0 leaves the
// field out, which is how a record of unknown length is made.
QByteArray record(const QString& synced, double duration = 0)
{
    QJsonObject object{{QStringLiteral("syncedLyrics"), synced}, {QStringLiteral("plainLyrics"), QJsonValue()}};
    if (duration > 0)
        object.insert(QStringLiteral("duration"), duration);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The client with the real fetch worker against a loopback stand-in of the
// service: "/api/get" and "/api/search" answered by `exact` and `search`.
class LyricsTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the client goes before the fetcher, the server
    // and the clock it was built on. Keep `lyrics` below them.
    ScopedDefaults defaults;
    VirtualTime time;
    LogCapture log;
    LoopbackHttpServer server;
    HttpFetch http{QStringLiteral(KESTROVA_FETCH_PROGRAM), time};
    std::unique_ptr<Lyrics> lyrics;
    // The defaults describe a song the service does not know: 404 for the exact look-up, then an
    // empty search. A test overrides just the answer it cares about.
    Response exact{404, "{\"message\":\"not found\"}", {}, false};
    Response search{200, "[]", {}, false};

    LyricsTest()
    {
        // Stored before the client is constructed, so the client finds the switch on from its
        // start.
        defaults->set(QStringLiteral("music.lyrics"), true);
        lyrics = std::make_unique<Lyrics>(http, server.url());
        // The handler reads `exact` and `search` when a request arrives, so assigning them between
        // loads changes the next answer without installing a new handler.
        server.respond = [this](const LoopbackHttpServer::Request& request) {
            return request.url.path() == QLatin1String("/api/get") ? exact : search;
        };
    }

    // Puts the id into the title, so the query of a recorded request tells which track it was for:
    // id "a" is sent as "Song%20a". The null album keeps that item out of the query.
    void load(const QString& id, double duration = 215)
    {
        lyrics->load(id, QStringLiteral("Song ") + id, QStringLiteral("Artist"), QString(), duration);
    }
    // Waits in real time because the worker is a separate program. A failed ASSERT here leaves
    // this helper alone; the calling test goes on to its own checks.
    void settle() { ASSERT_TRUE(QTest::qWaitFor([&] { return !lyrics->loading(); }, 30000)); }

    QStringList paths() const
    {
        QStringList paths;
        for (const LoopbackHttpServer::Request& request : server.requests)
            paths << request.url.path();
        return paths;
    }
};

TEST_F(LyricsTest, OffOrUntitledAsksNothing)
{
    // Defaults nested inside the fixture's hide its switched-on setting, so a client built now
    // starts switched off.
    ScopedDefaults fresh;
    Lyrics off(http, server.url());
    EXPECT_FALSE(off.enabled());
    off.load(QStringLiteral("a"), QStringLiteral("Song"), QStringLiteral("Artist"), QString(), 200);
    EXPECT_FALSE(off.loading());
    off.setEnabled(false);
    EXPECT_EQ(fresh->boolean(QStringLiteral("music.lyrics")), false) << "written even unchanged";

    // Without a title the load is turned down before the track is taken on, hence the empty track
    // id even though artist and album are given.
    lyrics->load(QStringLiteral("b"), QString(), QStringLiteral("Artist"), QStringLiteral("Album"), 200);
    EXPECT_FALSE(lyrics->loading());
    EXPECT_TRUE(lyrics->trackID().isEmpty());
    // Gives a request sent by mistake time to reach the server; checking at once would pass even
    // if one were on its way.
    QTest::qWait(50);
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(LyricsTest, TheExactLookUpSendsEveryFieldEncoded)
{
    exact = {200, record(QStringLiteral("[00:05.00] Hello\n[00:09.50] World"), 216), {}, false};
    // The title and artist carry characters that would otherwise split the query, and 215.5 has to
    // arrive as 216.
    lyrics->load(QStringLiteral("a"), QStringLiteral("C++ & =#?"), QStringLiteral("AC/DC"), QStringLiteral("Best"), 215.5);
    EXPECT_TRUE(lyrics->loading());
    settle();
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests.constFirst().url.toEncoded(),
              "/api/get?track_name=C%2B%2B%20%26%20%3D%23%3F&artist_name=AC%2FDC&album_name=Best&duration=216");
    EXPECT_TRUE(server.requests.constFirst().headers.value("user-agent").startsWith("Kestrova "));
    ASSERT_EQ(lyrics->lines().size(), 2);
    EXPECT_FALSE(lyrics->notFound());
    EXPECT_EQ(lyrics->line(5.0)->current, QStringLiteral("Hello"));
    EXPECT_EQ(log.lines(QStringLiteral("lyrics")), QStringList{QStringLiteral("••• 2 строк")});
}

TEST_F(LyricsTest, OneRequestPerTrackAndTheCacheAfterAReset)
{
    exact = {200, record(QStringLiteral("[00:01.00] One")), {}, false};
    load(QStringLiteral("a"));
    // Repeating the track while its request is still under way must join that request, not start a
    // second one.
    load(QStringLiteral("a"));
    settle();
    EXPECT_EQ(server.requests.size(), 1);
    // Reset clears the words on show but not the cache, which the next load proves by having its
    // line ready at once, without a loading phase.
    lyrics->reset();
    EXPECT_TRUE(lyrics->lines().isEmpty());
    load(QStringLiteral("a"));
    EXPECT_FALSE(lyrics->loading());
    EXPECT_EQ(lyrics->lines().size(), 1);
    QTest::qWait(50);
    EXPECT_EQ(server.requests.size(), 1);
}

TEST_F(LyricsTest, NoExactRecordSearchesAndTheEarlierNearestWins)
{
    // 404, and a record without words: both go on to the search.
    for (const Response& first : {exact, Response{200, record(QString()), {}, false}}) {
        exact = first;
        // The track lasts 215 s, so both records are 15 s off (200 and 230) and the tie goes to
        // the one listed first.
        search = {200,
                  "[" + record(QStringLiteral("[00:01.00] first"), 200) + "," + record(QStringLiteral("[00:01.00] second"), 230) + "]",
                  {}, false};
        server.requests.clear();
        lyrics->reset();
        // The status doubles as the track id, "404" and then "200". With one shared id the second
        // round would be answered from the cache and send nothing.
        load(QString::number(first.status), 215);
        settle();
        EXPECT_EQ(paths(), (QStringList{QStringLiteral("/api/get"), QStringLiteral("/api/search")}));
        EXPECT_EQ(server.requests.at(1).url.query(QUrl::FullyEncoded), QStringLiteral("track_name=Song%20") + QString::number(first.status) + QStringLiteral("&artist_name=Artist"));
        ASSERT_EQ(lyrics->lines().size(), 1);
        EXPECT_EQ(lyrics->lines().constFirst().text, QStringLiteral("first"));
    }
}

TEST_F(LyricsTest, AnEmptySearchIsNotFoundAndKept)
{
    load(QStringLiteral("a"));
    // The fixture's default answers apply here: 404, then an empty list, which is a definite "no
    // such lyrics" and not a failure.
    settle();
    EXPECT_TRUE(lyrics->notFound());
    EXPECT_EQ(log.lines(QStringLiteral("lyrics")), QStringList{QStringLiteral("••• не нашлось")});
    lyrics->reset();
    EXPECT_FALSE(lyrics->notFound());
    load(QStringLiteral("a"));
    EXPECT_TRUE(lyrics->notFound());
    // Both requests belong to the first load, one exact and one search. The second load got its
    // "not found" from the cache.
    EXPECT_EQ(server.requests.size(), 2);
}

TEST_F(LyricsTest, AFailureIsNeitherNotFoundNorKept)
{
    struct Case {
        const char* name;
        Response search;
    };
    // Three ways a search can fail: a bad status with a readable body, a body that is not JSON,
    // and valid JSON that is an object where a list is expected. The exact look-up stays at 404 so
    // that each round gets as far as the search.
    for (const Case& c : {Case{"error status", {500, "[]", {}, false}}, Case{"junk", {200, "<html>", {}, false}},
                          Case{"object", {200, "{}", {}, false}}}) {
        SCOPED_TRACE(c.name);
        search = c.search;
        server.requests.clear();
        lyrics->reset();
        // The same id is used in each round on purpose: had a failure been cached, the next round
        // would send no requests and the count of 2 below would fail.
        load(QStringLiteral("a"));
        settle();
        EXPECT_FALSE(lyrics->notFound());
        EXPECT_TRUE(lyrics->lines().isEmpty());
        EXPECT_EQ(server.requests.size(), 2) << "not served from a cache";
    }

    // No service at all: the connection is refused.
    Lyrics offline(http, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(LoopbackHttpServer::closedPort())));
    offline.load(QStringLiteral("b"), QStringLiteral("Song"), QStringLiteral("Artist"), QString(), 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !offline.loading(); }, 30000));
    EXPECT_FALSE(offline.notFound());
    EXPECT_TRUE(log.lines(QStringLiteral("lyrics")).contains(QStringLiteral("••• не загрузилось: нет ответа: ConnectionRefusedError")));
}

TEST_F(LyricsTest, ASilentServiceTimesOutAsAFailure)
{
    // The fetch worker is replaced by a script that sleeps for 120 real seconds, so it gives no
    // answer and the end has to come from the virtual clock.
    QTemporaryDir dir;
    const QString hang = dir.filePath(QStringLiteral("hang"));
    QFile file(hang);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexec sleep 120\n");
    // Closing flushes the script and also matters for starting it: Linux refuses to execute a file
    // that is still open for writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    HttpFetch stalled(hang, time);
    Lyrics silent(stalled, server.url());
    silent.load(QStringLiteral("a"), QStringLiteral("Song"), QStringLiteral("Artist"), QString(), 100);
    // Exactly at the limit the client still waits, because the worker is allowed a little longer
    // than the request itself.
    time.advance(60);
    EXPECT_TRUE(silent.loading());
    // Past the request's 60 s (and the worker's grace) the exact look-up is
    // given up and the search starts, which stalls the same way.
    time.advance(6);
    EXPECT_TRUE(silent.loading());
    // The search gets a full limit of its own, so giving up takes 66 + 66 = 132 virtual seconds in
    // all.
    time.advance(66);
    EXPECT_FALSE(silent.loading());
    EXPECT_FALSE(silent.notFound());
    EXPECT_EQ(stalled.running(), 0);
}

TEST_F(LyricsTest, ALateAnswerForAnEarlierTrackIsDropped)
{
    // Tells the tracks apart by the encoded title. Track "b" gets its words on either path, so the
    // exact look-up already settles it.
    server.respond = [this](const LoopbackHttpServer::Request& request) {
        if (request.url.query(QUrl::FullyEncoded).contains(QLatin1String("Song%20a")))
            return Response{200, {}, {}, true}; // "a" never answers while it matters
        return Response{200, record(QStringLiteral("[00:01.00] b's words")), {}, false};
    };
    load(QStringLiteral("a"));
    // Track "b" must replace a request that has really reached the server; loading it sooner might
    // test a fetch that had not begun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests.isEmpty(); }, 30000));
    load(QStringLiteral("b"));
    settle();
    EXPECT_EQ(lyrics->trackID(), QStringLiteral("b"));
    ASSERT_EQ(lyrics->lines().size(), 1);
    EXPECT_EQ(lyrics->lines().constFirst().text, QStringLiteral("b's words"));
    EXPECT_EQ(http.running(), 0) << "a's request was ended";
    // "a" was never kept: asking again asks the service.
    lyrics->reset();
    load(QStringLiteral("a"));
    EXPECT_TRUE(lyrics->loading());
}

} // namespace
