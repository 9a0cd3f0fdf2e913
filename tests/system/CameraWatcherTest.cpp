/*
 * Runs a CameraWatcher on fake cameras and virtual time and checks the on/off reports it gives
 * through `onChange`. A test sets the fake's cameras, starts the watcher, switches cameras and
 * advances the clock; the reports gather in `calls`. What is reported is the state of the cameras
 * taken together, once it has held for half a second.
 */
#include "system/watchers/CameraWatcher.h"

#include "support/FakeCameraDevices.h"
#include "support/LogCapture.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace {

const QString front = QStringLiteral("/dev/video0");
const QString usb = QStringLiteral("/dev/video2");

struct CameraWatcherTest : ::testing::Test {
    VirtualTime time;
    FakeCameraDevices cameras;
    LogCapture log;
    CameraWatcher watcher{cameras, time};
    QList<bool> calls;

    CameraWatcherTest()
    {
        cameras.cameras = {front};
        watcher.onChange = [this](bool on) { calls.append(on); };
    }
};

TEST_F(CameraWatcherTest, ACameraTurningOnOrOffIsToldHalfASecondAfterTheLastChange)
{
    watcher.start();
    cameras.use(front, true);
    time.advance(0.3);
    cameras.use(front, false);
    cameras.use(front, true);
    // The switches at 0.3 s restarted the wait: 0.49 s later is 0.79 s after the first one and
    // still silent, and the next 0.01 s completes the half second.
    time.advance(0.49);
    EXPECT_TRUE(calls.isEmpty());
    time.advance(0.01);
    EXPECT_EQ(calls, QList<bool>{true});
    cameras.use(front, false);
    time.advance(0.5);
    EXPECT_EQ(calls, (QList<bool>{true, false}));
    EXPECT_EQ(log.lines(QStringLiteral("camera")),
              (QStringList{QStringLiteral("включена"), QStringLiteral("выключена")}));
}

TEST_F(CameraWatcherTest, ABurstThatEndsWhereItBeganSaysNothing)
{
    watcher.start();
    cameras.use(front, true);
    time.advance(0.2);
    cameras.use(front, false);
    time.advance(2);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(CameraWatcherTest, ACameraInUseAtTheStartIsTakenSilently)
{
    // Set before `start`, so it is the state the watcher begins from and the first report is the
    // later `false`.
    cameras.inUse = {front};
    watcher.start();
    time.advance(1);
    EXPECT_TRUE(calls.isEmpty());
    cameras.use(front, false);
    time.advance(0.5);
    EXPECT_EQ(calls, QList<bool>{false});
}

TEST_F(CameraWatcherTest, TwoCamerasAreOffOnlyWhenBothAre)
{
    cameras.cameras = {front, usb};
    watcher.start();
    cameras.use(front, true);
    time.advance(0.5);
    cameras.use(usb, true);
    time.advance(0.5);
    cameras.use(front, false);
    time.advance(0.5);
    // The front camera is off, but the other still runs: the combined state has not changed, so no
    // second call.
    EXPECT_EQ(calls, QList<bool>{true});
    cameras.use(usb, false);
    time.advance(0.5);
    EXPECT_EQ(calls, (QList<bool>{true, false}));
}

TEST_F(CameraWatcherTest, ACameraPluggedInWhileInUseIsListenedToAndReported)
{
    watcher.start();
    cameras.plug(usb, true);
    // Listening follows the plug at once; only the report waits half a second.
    EXPECT_EQ(cameras.listened, (QStringList{front, usb}));
    time.advance(0.5);
    EXPECT_EQ(calls, QList<bool>{true});
    cameras.unplug(usb);
    EXPECT_EQ(cameras.listened, QStringList{front});
    time.advance(0.5);
    EXPECT_EQ(calls, (QList<bool>{true, false}));
}

TEST_F(CameraWatcherTest, AListThatCannotBeReadCountsAsNoCamera)
{
    cameras.inUse = {front};
    watcher.start();
    cameras.unreadable = true;
    // Emitted by hand, since setting the flag tells the watcher nothing.
    Q_EMIT cameras.listChanged();
    EXPECT_TRUE(cameras.listened.isEmpty());
    time.advance(0.5);
    EXPECT_EQ(calls, QList<bool>{false});
}

TEST_F(CameraWatcherTest, StartingTwiceListensOnce)
{
    watcher.start();
    watcher.start();
    EXPECT_EQ(cameras.listListeners, 1);
    cameras.use(front, true);
    time.advance(0.5);
    EXPECT_EQ(calls, QList<bool>{true});
}

} // namespace
