/*
 * Checks in what order a launch brings the hub to life and what it leaves out when there is no
 * screen or a switch is off. The tongue comes first; its first paint, or a time limit, releases
 * the rest, and after that callbacks are set and watchers start. Tests that only need the finished
 * state use the fixture's launch(), which paints and takes the next turn itself. Those that look
 * at the steps in between call hub->launch() and paint by hand.
 */
#include "HubFixture.h"

#include "app/MenuIcon.h"
#include "app/NotchTongueView.h"
#include "app/StatusItem.h"
#include "app/TongueController.h"
#include "cat/training/Training.h"
#include "expression/sound/SoundPlayer.h"
#include "expression/speech/Speech.h"
#include "shell/NotchPanel.h"
#include "shelf/panel/ShelfController.h"
#include "system/color/ColorPick.h"
#include "system/music/MusicWatcher.h"
#include "system/stats/SystemStats.h"
#include "system/watchers/CameraWatcher.h"
#include "system/watchers/DownloadWatcher.h"
#include "system/watchers/FullScreenWatcher.h"
#include "system/watchers/InstallerWatcher.h"
#include "system/watchers/NetworkWatcher.h"
#include "system/watchers/SystemWatcher.h"
#include "system/watchers/VolumeWatcher.h"
#include "system/weather/WeatherWatcher.h"
#include "tabs/calendar/CatCalendar.h"
#include "tabs/timers/CatTimer.h"
#include "app/CatTips.h"
#include "cat/brain/CatBrain.h"
#include "cat/brain/CatEvent.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThreadPool>

namespace {

// The launch's later steps: the services, the tips and the watchers, each
// answered before it starts, all of them only with a notch panel.
class HubLaunchTest : public AppDelegateTest {
protected:
    // The fixture's members exist before SetUp() runs, so the hub has been made by the time the
    // clock is set. Each test then launches at the same hour of the same afternoon.
    void SetUp() override { time.setWallTime(QDateTime(QDate(2026, 3, 2), QTime(15, 0), time.timeZone())); }
    // Every callback the launch's later steps set, by name, and whether it is set.
    QMap<QString, bool> callbacks() const
    {
        // Each call reads the hub afresh, so the map shows the callbacks as they are now. A
        // callback added to the launch is covered only once it has an entry here.
        AppDelegate& h = *hub;
        return {
            {QStringLiteral("system.onEvent"), bool(h.systemWatcher().onEvent)},
            {QStringLiteral("camera.onChange"), bool(h.cameraWatcher().onChange)},
            {QStringLiteral("timers.onFinish"), bool(h.timers().onFinish)},
            {QStringLiteral("calendar.onSoon"), bool(h.calendar().onSoon)},
            {QStringLiteral("colorPick.onPicked"), bool(h.colorPick().onPicked)},
            {QStringLiteral("stats.onHot"), bool(h.stats().onHot)},
            {QStringLiteral("training.onLevelUp"), bool(h.training().onLevelUp)},
            {QStringLiteral("downloads.onFinished"), bool(h.downloadWatcher().onFinished)},
            {QStringLiteral("network.onChange"), bool(h.networkWatcher().onChange)},
            {QStringLiteral("volume.onMax"), bool(h.volumeWatcher().onMax)},
            {QStringLiteral("volume.onMute"), bool(h.volumeWatcher().onMute)},
            {QStringLiteral("installers.onFound"), bool(h.installerWatcher().onFound)},
            {QStringLiteral("weather.onWear"), bool(h.weatherWatcher().onWear)},
            {QStringLiteral("fullScreen.onHide"), bool(h.fullScreenWatcher().onHide)},
        };
    }
    // Builds the expected map from the same names, so one comparison covers every entry and a
    // failure prints which callback differs.
    static QMap<QString, bool> all(const QMap<QString, bool>& names, bool set)
    {
        QMap<QString, bool> result;
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            result.insert(it.key(), set);
        return result;
    }
};

TEST_F(HubLaunchTest, OnAScreenWithoutANotchEveryCallbackIsSetAndTheFirstTipComesTenMinutesLater)
{
    defaults->set(QStringLiteral("onboarded"), true);
    defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
    screens.set({external});
    launch();
    EXPECT_EQ(callbacks(), all(callbacks(), true));
    // Stops 10 s short of the first tip; the advance further down then lands exactly on it.
    time.advance(CatTips::interval - 10);
    EXPECT_TRUE(log.lines(QStringLiteral("speech")).filter(QStringLiteral("кстати")).isEmpty());
    // Dozing by then; woken, it sits calmly at the first look.
    idle.touch();
    hub->brain().send(CatEvent::plain(CatEventKind::wake));
    time.advance(10);
    EXPECT_EQ(log.lines(QStringLiteral("speech")).filter(QStringLiteral("кстати")),
              QStringList{QStringLiteral("«кстати, меня можно зажать и сказать «сидеть»»")});
}

TEST_F(HubLaunchTest, WithoutAScreenNoWatcherIsAnsweredOrStartedAndNoTipComes)
{
    defaults->set(QStringLiteral("onboarded"), true);
    launch();
    // The missing panel is the cause of all that follows, so the test stops here if one was made
    // after all.
    ASSERT_EQ(hub->panel(), nullptr);
    EXPECT_EQ(callbacks(), all(callbacks(), false));
    // Set callbacks and started watchers are separate matters: a watcher could run with nobody
    // answering it, so starts are checked too.
    EXPECT_EQ(network.starts, 0);
    EXPECT_FALSE(hub->weatherWatcher().running());
    // Two whole intervals, long enough for a first and a second tip. The key staying absent shows
    // that neither was given.
    time.advance(CatTips::interval * 2);
    EXPECT_FALSE(defaults->contains(QStringLiteral("tips.next")));
}

TEST_F(HubLaunchTest, AFullScreenWindowAtLaunchHidesTheTongueAtTheWatchersFirstLook)
{
    defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
    windows.fullScreen = {fullHd};
    screens.set({external});
    launch();
    // The launch itself does not look for full-screen windows, so the tongue is still out until
    // the watcher's first look.
    EXPECT_TRUE(hub->panel()->isVisible());
    time.advance(FullScreenWatcher::firstLook);
    EXPECT_TRUE(hub->tongueHidden());
    EXPECT_FALSE(hub->panel()->isVisible());
    // The pointer at the screen's top edge brings it back.
    input.move({900, 1079});
    // The move alone is enough; no time has to pass. Heights grow upwards, so 1079 is the top row
    // of a screen 1080 high.
    EXPECT_FALSE(hub->tongueHidden());
    EXPECT_TRUE(hub->panel()->isVisible());
}

TEST_F(HubLaunchTest, WithTheMusicSwitchOffTheMusicWatcherNeverStarts)
{
    // Stored before the launch, which decides whether the watcher starts.
    defaults->set(QStringLiteral("setting.music"), false);
    screens.set({external});
    launch();
    EXPECT_FALSE(hub->musicWatcher().running());
    EXPECT_FALSE(log.contains(QStringLiteral("music"), QStringLiteral("слушаю")));
}

// The start shows the tongue with the dressed cat first: the status item, the
// shelf and the cat's companions are made just after its first paint, at the
// latest 3 s on, and at once when there is no tongue to paint.
TEST_F(HubLaunchTest, TheRestOfTheHubIsMadeJustAfterTheTonguesFirstPaint)
{
    enum class Then { nothing, paint, wait };
    // A negative value in seconds means that time is not touched at all, while 0 still runs what
    // is due on the next turn. That is the whole difference between the second case, where nothing
    // is made yet, and the third.
    struct Case {
        const char* name;
        bool screen;
        Then then;
        double seconds;
        bool made;
    };
    // The limit is tried from both sides: at 2.9 s an unpainted tongue still holds everything
    // back, at 3 s it no longer does.
    const Case cases[] = {
        {"a tongue, not yet painted", true, Then::nothing, 2.9, false},
        {"a tongue, painted, in the paint itself", true, Then::paint, -1, false},
        {"a tongue, painted, on the next turn", true, Then::paint, 0, true},
        {"a tongue that does not paint in 3 s", true, Then::wait, 3, true},
        {"no screen, no tongue", false, Then::nothing, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old hub goes before its successor is made, so two hubs are not at work on the same
        // fakes and defaults.
        hub.reset();
        hub = std::make_unique<AppDelegate>(servicesAt(time));
        defaults->set(QStringLiteral("setting.skin"), QStringLiteral("witch"));
        screens.set(c.screen ? QList<ScreenInfo>{external} : QList<ScreenInfo>{});
        // Not the fixture's launch(), which would paint and take the next turn at once and so hide
        // the states compared here.
        hub->launch();
        EXPECT_EQ(hub->brain().skin(), CatSkin::witch) << "dressed before any paint";
        if (c.screen) {
            ASSERT_NE(hub->tongueView(), nullptr);
            EXPECT_TRUE(hub->panel()->isVisible());
        }
        if (c.then == Then::paint) {
            QImage image(hub->tongueView()->size(), QImage::Format_ARGB32_Premultiplied);
            hub->tongueView()->render(&image);
        }
        if (c.seconds >= 0)
            time.advance(c.seconds);
        // The status item and its icon need no screen, so they follow c.made alone; the shelf, the
        // speech and the watchers' callbacks belong to the notch panel and also need c.screen. In
        // the last case the first two exist and the others do not.
        EXPECT_EQ(hub->statusItem() != nullptr, c.made);
        EXPECT_EQ(hub->menuIcon() != nullptr, c.made);
        EXPECT_EQ(hub->shelf() != nullptr, c.made && c.screen);
        EXPECT_EQ(hub->speech() != nullptr, c.made && c.screen);
        EXPECT_EQ(bool(hub->systemWatcher().onEvent), c.made && c.screen);
    }
}

// A resting hub holds no decoded sound: after the first paint and a few
// quiet seconds no clip has been read, and the first sound played is.
TEST_F(HubLaunchTest, TheSoundsAreReadOnlyWhenFirstPlayed)
{
    screens.set({external});
    hub->launch();
    QImage image(hub->tongueView()->size(), QImage::Format_ARGB32_Premultiplied);
    hub->tongueView()->render(&image, {}, {}, QWidget::DrawChildren);
    time.advance(3);
    // Virtual time does not drive the thread pool. Waiting for its jobs and then delivering the
    // calls they posted lets any clip read in the background show up before the count; without
    // both steps, 0 could just mean too early.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(audio.voicesMade(), 0);

    hub->sounds().play(CatSound::happy);
    // The one voice was made by this play and not before it, so the cost of reading falls on the
    // first use.
    EXPECT_EQ(audio.voicesMade(), 1);
    EXPECT_EQ(audio.played().size(), 1);
}

} // namespace
