/*
 * Checks the watcher that turns changes around the desktop into events: battery and mains, a new
 * headset, finished screenshots and recordings, and a screenshot tool being opened. Power, sound,
 * windows and file notices come from fakes, while the picture and video folders are real temporary
 * ones, because the age of a file matters. Tests set up the fakes, call start, which already reads
 * the current power and sound state, then trigger changes and compare the collected events. Some
 * cases depend on order or virtual time, such as the one second in which a screenshot can still
 * follow the opening of its tool.
 */
#include "system/watchers/SystemWatcher.h"

#include "support/FakeDesktopWindows.h"
#include "support/FakeFileEvents.h"
#include "support/FakePowerSource.h"
#include "support/FakeSoundServer.h"
#include "support/LogCapture.h"
#include "support/VirtualTime.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// How a failed expectation shows an event.
static void PrintTo(const SystemEvent& event, std::ostream* out)
{
    *out << rawValue(event.kind).toStdString() << "(" << event.percent << ", " << event.device.toStdString() << ", "
         << event.path.toStdString() << ")";
}

namespace {

// The order of the members matters. The folder paths need the temporary directory, and the watcher
// needs the fakes and takes over the file events, so it is built after them and destroyed before
// them.
struct SystemWatcherTest : ::testing::Test {
    QTemporaryDir home;
    QString pictures = home.filePath(QStringLiteral("Pictures"));
    QString videos = home.filePath(QStringLiteral("Videos"));
    // Wall time follows the real clock, so the files made here are "just made".
    VirtualTime time{QDateTime::currentDateTime()};
    FakePowerSource power;
    FakeSoundServer sound;
    FakeDesktopWindows windows;
    std::unique_ptr<FakeFileEvents> ownFiles = std::make_unique<FakeFileEvents>();
    // Taken before the pointer is moved into the watcher. Moving a unique_ptr hands over the
    // object without relocating it, so this reference stays good for as long as the watcher keeps
    // the object.
    FakeFileEvents& files = *ownFiles;
    LogCapture log;
    SystemWatcher watcher{{time, time, power, sound, windows}, std::move(ownFiles), {pictures, videos}};
    QList<SystemEvent> events;

    SystemWatcherTest()
    {
        // The folders must exist before a test starts the watcher or writes files into them.
        QDir().mkpath(pictures);
        QDir().mkpath(videos);
        watcher.onEvent = [this](const SystemEvent& event) { events.append(event); };
    }

    // Writes a real file but sends no notice, so a test can decide when, or whether, the watcher
    // hears of it. The file is closed when the function returns, so its content is on disk before
    // a notice follows.
    QString make(const QString& folder, const QString& name)
    {
        const QString path = folder + QLatin1Char('/') + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("picture");
        return path;
    }
    // A tool saves a file and closes it.
    QString save(const QString& folder, const QString& name)
    {
        const QString path = make(folder, name);
        files.send(folder, name, FileChange::written);
        return path;
    }
};

using Reading = PowerSource::Reading;
Reading battery(int percent) { return {false, percent}; }
Reading mains() { return {true, 100}; }

TEST_F(SystemWatcherTest, TheBatteryWarnsOnceAtEachThresholdUntilPowerComes)
{
    // Each row: the readings, from the start on, and all the events they deliver.
    struct Case {
        const char* what;
        std::vector<std::optional<Reading>> readings;
        QList<SystemEvent> events;
    };
    // There are two warnings, at 20 % and at 10 %, each given once until mains power returns. From
    // 25, 19, 15, 9, 8 just 19 and 9 warn. A start at 8 % gives the lower warning and uses up the
    // upper one too, so a later 15 says nothing, and neither does 19 after a climb to 30. Charging
    // is reported only on a step from battery to mains, which needs an earlier reading that showed
    // battery.
    const Case cases[] = {
        {"starting at 15 % warns during the start", {battery(15)}, {SystemEvent::lowBattery(15)}},
        {"starting on mains says nothing", {mains()}, {}},
        {"25, 19, 15, 9, 8",
         {battery(25), battery(19), battery(15), battery(9), battery(8)},
         {SystemEvent::lowBattery(19), SystemEvent::lowBattery(9)}},
        {"starting at 8 % warns once, never at 20 % later", {battery(8), battery(15), battery(9)},
         {SystemEvent::lowBattery(8)}},
        {"no warning again above 20 % after the 10 % one", {battery(9), battery(30), battery(19), battery(5)},
         {SystemEvent::lowBattery(9)}},
        {"mains re-arms both warnings",
         {battery(9), mains(), battery(19), battery(9)},
         {SystemEvent::lowBattery(9), SystemEvent::charging(), SystemEvent::lowBattery(19),
          SystemEvent::lowBattery(9)}},
        {"charging only after battery was seen", {mains(), mains(), battery(50), mains(), mains()},
         {SystemEvent::charging()}},
        {"a reading that fails changes nothing", {battery(50), std::nullopt, mains()}, {SystemEvent::charging()}},
        {"no check yet: mains delivers nothing", {std::nullopt, mains()}, {}},
        {"a battery without a percent counts as battery", {Reading{false, std::nullopt}, mains()},
         {SystemEvent::charging()}},
        {"going from mains to battery says nothing", {mains(), battery(60)}, {}},
    };
    for (const Case& c : cases) {
        // Each row needs a watcher that has seen nothing yet, so it gets its own power, sound and
        // event list. No folders are given, since just the power events are compared.
        FakePowerSource power;
        FakeSoundServer sound;
        QList<SystemEvent> seen;
        SystemWatcher watcher{{time, time, power, sound, windows}, std::make_unique<FakeFileEvents>(), {}};
        watcher.onEvent = [&](const SystemEvent& event) { seen.append(event); };
        // Set before the start, because the first reading is taken during start and can already
        // warn.
        power.reading = c.readings.front();
        watcher.start();
        for (size_t i = 1; i < c.readings.size(); ++i)
            power.set(c.readings[i]);
        EXPECT_EQ(seen, c.events) << c.what;
    }
}

TEST_F(SystemWatcherTest, PowerIsLeftAloneWithoutAPowerSource)
{
    // The low reading would cause a warning at the start, and the change to 4 % another chance for
    // one, if the availability weren't respected.
    power.available = false;
    power.reading = battery(5);
    watcher.start();
    power.set(battery(4));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(SystemWatcherTest, ThePowerLinesAreLogged)
{
    power.reading = battery(18);
    watcher.start();
    power.onMains();
    EXPECT_EQ(log.lines(QStringLiteral("system")),
              (QStringList{QStringLiteral("заряд 18"), QStringLiteral("зарядка подключена")}));
}

TEST_F(SystemWatcherTest, ANewHeadsetOutputIsReportedByName)
{
    sound.add(FakeSoundServer::output(QStringLiteral("speakers"), OutputTransport::builtIn));
    sound.add(FakeSoundServer::output(QStringLiteral("Наушники Сони"), OutputTransport::external));
    sound.add(FakeSoundServer::output(QStringLiteral("hdmi"), OutputTransport::builtIn));
    sound.add(FakeSoundServer::output(QStringLiteral("mix"), OutputTransport::virtualDevice));
    sound.setDefault(QStringLiteral("speakers"));
    watcher.start();
    EXPECT_TRUE(events.isEmpty()) << "the output at the start is taken silently";

    const SystemEvent headset = SystemEvent::headphones(QStringLiteral("Наушники Сони"));
    sound.setDefault(QStringLiteral("Наушники Сони"));
    EXPECT_EQ(events, QList<SystemEvent>{headset});
    // The signal arrives although the output is the same. The watcher has to compare with the
    // output it remembers instead of trusting the signal.
    Q_EMIT sound.defaultOutputChanged();
    EXPECT_EQ(events.size(), 1) << "a second word of an unchanged output";
    // Passing through other outputs makes the headset new again: it is compared with the output
    // just before it, not with a list of those already reported.
    sound.setDefault(QStringLiteral("speakers"));
    sound.setDefault(QStringLiteral("hdmi"));
    sound.setDefault(QStringLiteral("mix"));
    EXPECT_EQ(events.size(), 1) << "built-in, HDMI and virtual outputs are no headset";
    sound.setDefault(QStringLiteral("Наушники Сони"));
    EXPECT_EQ(events, (QList<SystemEvent>{headset, headset})) << "the same headset again";
    EXPECT_TRUE(log.contains(QStringLiteral("system"), QStringLiteral("новый вывод звука: Наушники Сони")));
}

TEST_F(SystemWatcherTest, AnOutputThatCannotBeReadIsNoChange)
{
    sound.add(FakeSoundServer::output(QStringLiteral("speakers"), OutputTransport::builtIn));
    sound.add(FakeSoundServer::output(QStringLiteral("usb"), OutputTransport::external));
    sound.setDefault(QStringLiteral("usb"));
    watcher.start();
    // The first signal finds an output that can't be read. If that failure replaced the remembered
    // "usb", the second signal would look like a change to a headset and be reported, though
    // nothing was plugged in.
    sound.down = true;
    Q_EMIT sound.defaultOutputChanged();
    sound.down = false;
    Q_EMIT sound.defaultOutputChanged();
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(SystemWatcherTest, ScreenshotsAndRecordingsAreTheToolsNamedFilesJustMade)
{
    watcher.start();
    struct Case {
        QString name;
        std::optional<SystemEventKind> kind;
    };
    // A name must fit in both its beginning and its extension: "holiday.png" fails on the first
    // and "Screenshot notes.txt" on the second. English and Russian names are accepted, and the
    // extension may be in capitals.
    const Case cases[] = {
        {QStringLiteral("Screenshot from 2026-03-02 09-00-01.png"), SystemEventKind::screenshot},
        {QStringLiteral("Снимок экрана от 2026-03-02 09-00-02.png"), SystemEventKind::screenshot},
        {QStringLiteral("Screenshot_20260302_090003.JPG"), SystemEventKind::screenshot},
        {QStringLiteral("Screen Recording 2026-03-02.MOV"), SystemEventKind::recording},
        {QStringLiteral("Запись экрана 1.webm"), SystemEventKind::recording},
        {QStringLiteral("Screencast From 2026-03-02.mkv"), SystemEventKind::recording},
        {QStringLiteral("holiday.png"), std::nullopt},
        {QStringLiteral("Screenshot notes.txt"), std::nullopt},
    };
    for (const Case& c : cases) {
        // One watcher serves the whole table, so the events of the row before must be dropped for
        // the count of one to hold.
        events.clear();
        const QString path = save(pictures, c.name);
        if (!c.kind) {
            EXPECT_TRUE(events.isEmpty()) << c.name.toStdString();
            continue;
        }
        ASSERT_EQ(events.size(), 1) << c.name.toStdString();
        EXPECT_EQ(events[0].kind, *c.kind) << c.name.toStdString();
        EXPECT_EQ(events[0].path, path);
    }
    EXPECT_EQ(log.lines(QStringLiteral("system")).first(), QStringLiteral("скриншот •••"))
        << "file names stay out of the log";
}

// Reading the sound server's output may wait for its first answer: the
// folders are watched by then, so a screenshot taken meanwhile is not missed.
TEST_F(SystemWatcherTest, AScreenshotTakenWhileTheSoundServerIsFirstReadIsReported)
{
    // The hook runs inside start, in the middle of reading the sound output, and saves the file at
    // that very moment. If start watched the folders after that reading, the notice would come too
    // early and be lost.
    sound.onRead = [this] { save(pictures, QStringLiteral("Screenshot 5.png")); };
    watcher.start();
    sound.onRead = nullptr;
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].kind, SystemEventKind::screenshot);
    EXPECT_EQ(log.lines(QStringLiteral("screenshots")), QStringList{QStringLiteral("слежу 2")});
}

TEST_F(SystemWatcherTest, AFileLastChangedLongAgoIsNoNewScreenshot)
{
    watcher.start();
    make(pictures, QStringLiteral("Screenshot 1.png"));
    // The file carries the real time of its writing, so moving the wall clock 20 s ahead makes it
    // look that old. A file moved into the folder must not count as new merely because the notice
    // is.
    time.setWallTime(QDateTime::currentDateTime().addSecs(20));
    files.send(pictures, QStringLiteral("Screenshot 1.png"), FileChange::movedTo);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(SystemWatcherTest, AFileClosedTwiceIsOneScreenshot)
{
    watcher.start();
    save(pictures, QStringLiteral("Screenshot 2.png"));
    // A second notice of another kind for the same path, as when a tool writes a file and then
    // moves it into place. The path was already reported, so it adds no event.
    files.send(pictures, QStringLiteral("Screenshot 2.png"), FileChange::movedTo);
    EXPECT_EQ(events.size(), 1);
}

TEST_F(SystemWatcherTest, ToolFoldersAreWatchedAlsoWhenMadeLater)
{
    // This folder exists before the start and is picked up there. The one for screencasts is made
    // afterwards, so it has to be found through the notice from its parent folder.
    QDir().mkpath(pictures + QStringLiteral("/Screenshots"));
    watcher.start();
    EXPECT_TRUE(files.watching(pictures + QStringLiteral("/Screenshots")));
    EXPECT_FALSE(files.watching(videos + QStringLiteral("/Screencasts")));
    QDir().mkpath(videos + QStringLiteral("/Screencasts"));
    files.send(videos, QStringLiteral("Screencasts"), FileChange::created);
    ASSERT_TRUE(files.watching(videos + QStringLiteral("/Screencasts")));
    // Saving into the new folder shows that it is not just listed as watched: a file in it leads
    // to an event as well.
    save(videos + QStringLiteral("/Screencasts"), QStringLiteral("Screencast 3.webm"));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].kind, SystemEventKind::recording);
}

TEST_F(SystemWatcherTest, TheScreenshotToolIsReportedWhenNoScreenshotFollows)
{
    watcher.start();
    windows.open(QStringLiteral("xterm"), QStringLiteral("XTerm"));
    windows.open(QStringLiteral("gnome-screenshot"), QStringLiteral("Gnome-screenshot"));
    // The report waits one second for a screenshot to appear. Stopping at 0.99 s and then adding
    // the last 0.01 s pins that delay from both sides.
    time.advance(0.99);
    EXPECT_TRUE(events.isEmpty());
    time.advance(0.01);
    EXPECT_EQ(events, QList<SystemEvent>{SystemEvent::captureTool()}) << "opened and cancelled";

    events.clear();
    time.advance(1);
    // Opened 2 s after gnome-screenshot, inside the 3 s in which a further opening is ignored. The
    // extra second that follows would be enough for a report if one were pending.
    windows.open(QStringLiteral("flameshot"), QStringLiteral("flameshot"));
    time.advance(1);
    EXPECT_TRUE(events.isEmpty()) << "a second opening within 3 s is ignored";

    // Goes well past the 3 s, so the next tool counts as a new opening.
    time.advance(5);
    windows.open(QStringLiteral("spectacle"), QStringLiteral("spectacle"));
    time.advance(0.4);
    // The screenshot comes 0.4 s after the tool, within its one second, and takes the place of the
    // tool's own event. The second that follows carries the time past the deadline to show that no
    // late report comes.
    save(pictures, QStringLiteral("Screenshot 4.png"));
    time.advance(1);
    EXPECT_EQ(events, QList<SystemEvent>{SystemEvent::screenshot(pictures + QStringLiteral("/Screenshot 4.png"))})
        << "the screenshot it was opened for";
    // Four windows were opened but three lines are expected, with the name of the program masked
    // in each.
    EXPECT_EQ(log.lines(QStringLiteral("system")).count(QStringLiteral("запущен •••")), 3);
}

} // namespace
