/*
 * Runs a WeatherWatcher from start to reported wear: it takes a saved place or asks for a fix,
 * fetches a forecast from a loopback server through the real fetch program, and passes the wear to
 * `onWear`. Refreshes and the age of the place follow virtual time, but the fetch takes real time,
 * so tests advance the clock and then wait for a log line or a new entry in `worn`. Saved places,
 * permission and the server's body are set before the start or refresh that should use them.
 */
#include "system/weather/WeatherWatcher.h"

#include "platform/storage/Defaults.h"
#include "support/FakeLocationSource.h"
#include "support/LogCapture.h"
#include "support/web/LoopbackHttpServer.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using Response = LoopbackHttpServer::Response;

// The watcher over the real fetch worker and a forecast service on loopback;
// its hours pass in virtual time.
class WeatherWatcherTest : public ::testing::Test {
protected:
    // The scarf must follow the weather, as no forecast is fetched otherwise. The server reads
    // `body` anew for each request, so a test changes the next answer by assigning to it.
    WeatherWatcherTest()
    {
        defaults->set(QStringLiteral("setting.scarf"), QStringLiteral("weather"));
        watcher->onWear = [this](CatWear wear) { worn.append(wear.rawValue); };
        server.respond = [this](const LoopbackHttpServer::Request&) { return Response{200, body, {}, false}; };
    }

    static QByteArray forecast(double temperature, int code)
    {
        // The precipitation is left out on purpose and counts as 0, so the code and temperature
        // alone decide the wear.
        return QStringLiteral(R"({"current": {"temperature_2m": %1, "weather_code": %2}})")
            .arg(temperature)
            .arg(code)
            .toUtf8();
    }
    // Tests call this before start(), so that the watcher has a place without waiting for a fix.
    void savePlace()
    {
        defaults->set(QStringLiteral("weatherLat"), 59.94);
        defaults->set(QStringLiteral("weatherLon"), 30.31);
    }
    std::unique_ptr<WeatherWatcher> make(const QUrl& service)
    {
        return std::make_unique<WeatherWatcher>(
            WeatherWatcher::Services{time, time, defaults.store(), location, fetch, service});
    }
    // Until the weather log has `count` lines in all.
    bool logged(qsizetype count)
    {
        // The log is never emptied between steps, so `count` includes the earlier lines. Waiting
        // runs the event loop, which the fetch needs to deliver its answer, for at most 30 s of
        // real time.
        return QTest::qWaitFor([&] { return log.lines("weather").size() >= count; }, 30000);
    }
    QString places(int request) const
    {
        // Keeps the first two query items, latitude and longitude. value() gives an empty request
        // for a missing index, so a missing fetch fails the comparison instead of crashing.
        return server.requests.value(request).url.query().section(u'&', 0, 1);
    }

    // Members are built in this order, and `watcher` comes after what make() hands to it: the
    // defaults, the clock, the location, the server's address and the fetch worker.
    ScopedDefaults defaults;
    LogCapture log;
    VirtualTime time;
    FakeLocationSource location;
    LoopbackHttpServer server;
    HttpFetch fetch{QStringLiteral(KESTROVA_FETCH_PROGRAM), time};
    QByteArray body = forecast(-3, 73);
    std::unique_ptr<WeatherWatcher> watcher = make(server.url());
    QList<int> worn;
};

TEST_F(WeatherWatcherTest, AFirstFixFetchesAtOnceAndTheWearFollowsEachForecast)
{
    watcher->start();
    EXPECT_EQ(fetch.running(), 0) << "no place yet";
    EXPECT_EQ(location.requests, 1);
    EXPECT_EQ(log.lines("weather"), QStringList{"спрашиваю разрешение на геолокацию"});
    location.fix(55.7558, 37.6173);
    EXPECT_EQ(location.requests, 2) << "the granted status asks again, as a status change does";
    EXPECT_EQ(defaults->real("weatherLat"), 55.7558);
    // Four lines: the question, the granted status, the masked place and the forecast, which
    // arrives last and so marks the end of the fetch.
    ASSERT_TRUE(logged(4));
    EXPECT_EQ(log.lines("weather"), (QStringList{"спрашиваю разрешение на геолокацию", "разрешение: 3", "место: •••",
                                                 "-3.0°, осадки 0.0 мм, код 73 →  шарф"}))
        << "the coordinates never reach the log";
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].url.path(), "/v1/forecast");
    EXPECT_EQ(server.requests[0].url.query(),
              "latitude=55.76&longitude=37.62&current=temperature_2m,precipitation,weather_code");
    // The raw values recorded here are 1 for the scarf, 2 for rain and 0 for nothing.
    EXPECT_EQ(worn, QList<int>{1});
    EXPECT_EQ(watcher->wear(), CatWear::scarf);

    time.advance(WeatherWatcher::refreshInterval);
    EXPECT_EQ(location.requests, 2) << "the place is younger than three hours";
    ASSERT_TRUE(QTest::qWaitFor([&] { return worn.size() == 2; }, 30000));
    EXPECT_EQ(worn, (QList<int>{1, 1})) << "told also when it did not change";

    // Three intervals in all bring the place to exactly 10,800 s, which still counts as fresh; the
    // fourth makes it 14,400 s and a new request goes out.
    time.advance(2 * WeatherWatcher::refreshInterval);
    EXPECT_EQ(location.requests, 2) << "10,800 s old is not older than three hours";
    time.advance(WeatherWatcher::refreshInterval);
    EXPECT_EQ(location.requests, 3) << "older than 10,800 s: asked anew";
}

TEST_F(WeatherWatcherTest, ARestoredPlaceFetchesAtOnceAndALaterFixWaitsForTheHour)
{
    savePlace();
    location.preset(LocationSource::Status::authorized);
    watcher->start();
    EXPECT_EQ(location.requests, 1) << "a restored place is no fix";
    // The fix comes while the fetch for the saved place is under way. It neither replaces that
    // request nor starts a second one, and the next refresh uses it.
    location.fix(55.7558, 37.6173);
    ASSERT_TRUE(QTest::qWaitFor([&] { return worn.size() == 1; }, 30000));
    ASSERT_EQ(server.requests.size(), 1) << "no fetch for the new place until the next hour";
    EXPECT_EQ(places(0), "latitude=59.94&longitude=30.31");
    time.advance(WeatherWatcher::refreshInterval);
    ASSERT_TRUE(QTest::qWaitFor([&] { return worn.size() == 2; }, 30000));
    EXPECT_EQ(places(1), "latitude=55.76&longitude=37.62");
}

TEST_F(WeatherWatcherTest, ADenialIsLoggedAtEveryRefreshAndASavedPlaceStillServes)
{
    location.preset(LocationSource::Status::denied);
    watcher->start();
    const QString denial = "геолокация запрещена — погоды не будет (Параметры → Конфиденциальность → Местоположение)";
    time.advance(WeatherWatcher::refreshInterval);
    // One line comes from start() and one from the refresh an hour later.
    EXPECT_EQ(log.lines("weather"), (QStringList{denial, denial}));
    EXPECT_EQ(location.requests, 0);
    EXPECT_EQ(fetch.running(), 0) << "no place, no forecast";

    savePlace();
    auto second = make(server.url());
    second->start();
    EXPECT_EQ(fetch.running(), 1) << "a saved place is used without permission";
}

TEST_F(WeatherWatcherTest, ABadOrMissingAnswerKeepsTheWear)
{
    savePlace();
    location.preset(LocationSource::Status::authorized);
    body = forecast(12, 61);
    watcher->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return worn.size() == 1; }, 30000));
    EXPECT_EQ(watcher->wear(), CatWear::rain);

    // The server still answers with status 200, so it is the parser that turns this page down.
    body = "<html>502 Bad Gateway</html>";
    const qsizetype lines = log.lines("weather").size();
    watcher->refresh();
    ASSERT_TRUE(logged(lines + 1));
    EXPECT_EQ(log.lines("weather").last(), "погода не пришла: непонятный ответ");

    auto refused = make(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(LoopbackHttpServer::closedPort())));
    // Both watchers report into `worn`, so a wear told by either after its failure would show up
    // in the final comparison.
    refused->onWear = watcher->onWear;
    refused->start();
    ASSERT_TRUE(logged(lines + 2));
    EXPECT_TRUE(log.lines("weather").last().startsWith("погода не пришла: ")) << log.lines("weather").last().toStdString();
    EXPECT_NE(log.lines("weather").last(), "погода не пришла: непонятный ответ");
    EXPECT_EQ(watcher->wear(), CatWear::rain);
    EXPECT_EQ(worn, QList<int>{2});
}

TEST_F(WeatherWatcherTest, TheScarfAlwaysOnReportsEmptyOnce)
{
    savePlace();
    location.preset(LocationSource::Status::authorized);
    body = forecast(0, 0);
    watcher->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return worn.size() == 1; }, 30000));
    defaults->set(QStringLiteral("setting.scarf"), QStringLiteral("always"));
    // The first refresh reports the empty wear and the second stays silent, hence a single 0 after
    // the scarf's 1.
    watcher->refresh();
    watcher->refresh();
    EXPECT_EQ(worn, (QList<int>{1, 0}));
    EXPECT_EQ(fetch.running(), 0) << "no forecast while the scarf does not follow the weather";
}

TEST_F(WeatherWatcherTest, AnAnswerAfterTheWatcherIsGoneIsDropped)
{
    savePlace();
    watcher->start();
    EXPECT_EQ(fetch.running(), 1);
    // Destroying the watcher while its fetch is running must end the request too, so no answer can
    // reach a callback that is gone.
    watcher.reset();
    EXPECT_EQ(fetch.running(), 0) << "its request ends with it";
}

} // namespace
