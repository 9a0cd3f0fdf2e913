/*
 * Checks when the hub's system watchers start and what they report, by counting the requests that
 * reach the fakes and reading the log. The fixture has a hub before the launch, so a test can
 * compare the idle state with the started one. Settings and screens are put in place first, then
 * comes the launch, and virtual time carries the watchers past their delays.
 */
#include "HubFixture.h"

#include "app/HubCommands.h"
#include "app/HubWatchers.h"
#include "app/NotchTongueView.h"
#include "platform/storage/AppPaths.h"
#include "settings/window/SettingsActions.h"
#include "system/watchers/DownloadWatcher.h"
#include "system/watchers/FullScreenWatcher.h"
#include "system/weather/WeatherWatcher.h"

#include <QDir>
#include <QImage>

namespace {

// The hub's system watchers: made idle with the hub, started by the launch.
class HubWatchersTest : public AppDelegateTest {
protected:
    // Hides the fixture's own launch(), so that the tests here get the tongue mode and the screen
    // set before the hub starts.
    void launch()
    {
        onTheScreen();
        AppDelegateTest::launch();
    }
    // The launch up to the tongue's first paint, which does not come by itself here.
    void launchUnpainted()
    {
        onTheScreen();
        hub->launch();
    }
    void onTheScreen()
    {
        defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
        screens.set({external});
    }
    // The system watcher's news, without its own start line.
    QStringList systemLines() const
    {
        // With the start line gone, a test can compare the whole list, and one report too many
        // fails it.
        QStringList lines = log.lines(QStringLiteral("system"));
        lines.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("слежу")); });
        return lines;
    }
    // The window list has to be in place before the space switches, as the switch is what makes
    // the watcher look, firstLook later.
    void goFullScreen()
    {
        windows.fullScreen = {fullHd};
        windows.switchSpace();
        time.advance(FullScreenWatcher::firstLook);
    }
};

TEST_F(HubWatchersTest, TheWatchersWaitForTheLaunchToStart)
{
    // The file watchers' objects exist as soon as the hub does; the counts below show that nothing
    // has been started with them.
    EXPECT_EQ(fileEvents.size(), 4) << "the notes', screenshots', installers' and downloads' own";
    EXPECT_EQ(cameras.listListeners, 0);
    EXPECT_EQ(network.starts, 0);
    EXPECT_FALSE(hub->downloadWatcher().watching());
    // The folder has to be there before the watchers start.
    QDir().mkpath(AppPaths::picturesFolder());
    launch();
    EXPECT_EQ(cameras.listListeners, 1);
    EXPECT_EQ(network.starts, 1);
    EXPECT_TRUE(hub->downloadWatcher().watching());
    // The system watcher waits for the tongue's first paint, at most 3 s.
    time.advance(3);
    for (FakeFileEvents* files : std::as_const(fileEvents))
        EXPECT_FALSE(files->watched().isEmpty());
}

// Reading the sound server opens libpulse and connects to the server: the
// watchers that read it start after the tongue's first paint, not before it,
// and at the latest 3 s on when no paint comes.
TEST_F(HubWatchersTest, TheSoundServerIsFirstReadAfterTheTonguesFirstPaint)
{
    // Each round needs a new hub, since a first paint happens once. The old one is destroyed
    // before its successor is built over the same fakes, and the count starts again from 0.
    for (const bool painted : {true, false}) {
        SCOPED_TRACE(painted ? "painted" : "never painted");
        hub.reset();
        hub = std::make_unique<AppDelegate>(servicesAt(time));
        sound.reads = 0;
        launchUnpainted();
        EXPECT_EQ(sound.reads, 0) << "during the launch";
        if (painted) {
            NotchTongueView* tongue = hub->tongueView();
            ASSERT_NE(tongue, nullptr);
            QImage image(tongue->size(), QImage::Format_ARGB32_Premultiplied);
            tongue->render(&image);
            EXPECT_EQ(sound.reads, 0) << "in the paint itself";
            // The paint only queues the start; a millisecond is enough for the queued work to run.
            time.advance(0.001);
        } else {
            // 2.9 s is still short of the limit, and 0.1 s more reaches 3 s.
            time.advance(2.9);
            EXPECT_EQ(sound.reads, 0);
            time.advance(0.1);
        }
        EXPECT_EQ(sound.reads, 2) << "the system and volume watchers, once each";
        // In the painted round this also passes the 3 s limit, which must not start the watchers a
        // second time.
        time.advance(5);
        EXPECT_EQ(sound.reads, 2);
    }
}

TEST_F(HubWatchersTest, TheWeatherStartsAtLaunchOnlyOnceOnboardedAndOnceOnly)
{
    launch();
    EXPECT_EQ(location.requests, 0) << "not onboarded: the onboarding starts it";
    const SettingsActions actions = HubCommands::settingsActions(*hub);
    defaults->set(QStringLiteral("setting.scarf"), QStringLiteral("always"));
    // The action goes by the setting as it stands, so the value is set before each call: "always"
    // needs no weather, "weather" does.
    actions.scarf();
    EXPECT_EQ(location.requests, 0);
    defaults->set(QStringLiteral("setting.scarf"), QStringLiteral("weather"));
    actions.scarf();
    EXPECT_EQ(location.requests, 1) << "a scarf that follows the weather asks for it";
    EXPECT_TRUE(hub->weatherWatcher().running());
    HubWatchers::askWeather(*hub);
    EXPECT_EQ(location.requests, 2) << "a later ask refreshes";
    // An hour adds exactly one request, 2 to 3; a second timer left by the later ask would have
    // made it 4.
    time.advance(3600);
    EXPECT_EQ(location.requests, 3) << "one hourly timer: started once";
}

TEST_F(HubWatchersTest, AnOnboardedUserGetsTheWeatherAtLaunch)
{
    defaults->set(QStringLiteral("onboarded"), true);
    launch();
    EXPECT_TRUE(hub->weatherWatcher().running());
    EXPECT_EQ(location.requests, 1);
    EXPECT_EQ(log.lines(QStringLiteral("weather")), QStringList{QStringLiteral("спрашиваю разрешение на геолокацию")});
}

TEST_F(HubWatchersTest, AFullScreenWindowOnTheHomeScreenIsToldAndTheTopEdgeRevealsTheTongue)
{
    launch();
    time.advance(2);
    goFullScreen();
    EXPECT_EQ(systemLines(), QStringList{QStringLiteral("полный экран: язычок прячется")});
    // The height 1079 stands for the top edge, so y grows upwards in these coordinates.
    input.move({900, 1079});
    EXPECT_EQ(systemLines().last(), QStringLiteral("курсор у края: язычок виден"));
}

TEST_F(HubWatchersTest, TheFullScreenWatcherRestsWhileTheScreensSleep)
{
    launch();
    time.advance(2);
    // The window fills the screen while the screens sleep, and nothing is told. Waking alone makes
    // the watcher look again: no second switch of space is needed to learn of it.
    Q_EMIT session.screensDidSleep();
    goFullScreen();
    time.advance(2);
    EXPECT_TRUE(systemLines().isEmpty());
    Q_EMIT session.screensDidWake();
    time.advance(FullScreenWatcher::firstLook);
    EXPECT_EQ(systemLines(), QStringList{QStringLiteral("полный экран: язычок прячется")});
}

TEST_F(HubWatchersTest, TheFullScreenWatcherFollowsTheHomeScreenItIsLaidOutOn)
{
    launch();
    // With the built-in screen added, home moves there. The list is set before the signal, so
    // whoever hears it reads the new screens. A watcher still holding the old frame would report
    // the first window and miss the second.
    screens.set({builtIn, external});
    Q_EMIT screens.changed();
    windows.fullScreen = {fullHd};
    windows.switchSpace();
    time.advance(2);
    EXPECT_TRUE(systemLines().isEmpty()) << "the external screen is not the home screen now";
    windows.fullScreen = {builtIn.frame};
    windows.switchSpace();
    time.advance(2);
    EXPECT_EQ(systemLines(), QStringList{QStringLiteral("полный экран: язычок прячется")});
}

} // namespace
