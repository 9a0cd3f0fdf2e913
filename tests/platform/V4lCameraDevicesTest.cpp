/*
 * Checks who holds a camera open and how cameras come and go, with plain files in place of
 * devices. ProcessFiles is tried on a made-up /proc built from symbolic links, where each process
 * and descriptor is laid out by hand. V4lCameraDevices watches a temporary folder as its /dev but
 * looks at the real processes, so one test starts a shell that opens the file. Its signals are
 * gathered by QSignalSpy, whose wait() runs the event loop.
 */
#include "platform/linux/ProcessFiles.h"
#include "platform/linux/V4lCameraDevices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The QFile is a temporary, so the file is closed again by the end of the statement and the test
// does not go on holding it.
void touch(const QString& path) { QFile(path).open(QIODevice::WriteOnly); }

// A /proc of the test's own: processes by number with their descriptors.
struct ProcFixture {
    QTemporaryDir root;

    // Imitates /proc/<pid>/fd/<n>, a link to whatever is open. The target need not exist, so the
    // cameras named here can be missing from the machine.
    void hold(const QString& pid, int fd, const QString& target)
    {
        QDir().mkpath(root.filePath(pid + QStringLiteral("/fd")));
        QFile::link(target, root.filePath(pid + QStringLiteral("/fd/") + QString::number(fd)));
    }
};

TEST(ProcessFiles, AnotherProcessHoldingAPathIsFoundAndNothingElseIs)
{
    ProcFixture proc;
    proc.hold(QStringLiteral("100"), 0, QStringLiteral("/dev/null"));
    proc.hold(QStringLiteral("100"), 7, QStringLiteral("/dev/video10"));
    proc.hold(QStringLiteral("200"), 3, QStringLiteral("/dev/video1"));
    proc.hold(QStringLiteral("self"), 3, QStringLiteral("/dev/video0")); // not a process number
    proc.hold(QStringLiteral("300"), 3, QStringLiteral("/dev/video0"));
    touch(proc.root.filePath(QStringLiteral("400"))); // ended while listed: no fd folder
    QDir().mkpath(proc.root.filePath(QStringLiteral("500")));
    touch(proc.root.filePath(QStringLiteral("500/fd"))); // unreadable as a folder

    const QString root = proc.root.path();
    EXPECT_TRUE(ProcessFiles::anyHolds(root, {QStringLiteral("/dev/video1")}, 999));
    // Process 200 is the only holder of video1 and is passed as our own number. Process 100 holds
    // video10, which must not match as a longer name.
    EXPECT_FALSE(ProcessFiles::anyHolds(root, {QStringLiteral("/dev/video1")}, 200)) << "our own holds nothing";
    EXPECT_TRUE(ProcessFiles::anyHolds(root, {QStringLiteral("/dev/video0")}, 999));
    EXPECT_FALSE(ProcessFiles::anyHolds(root, {QStringLiteral("/dev/video")}, 999)) << "whole paths only";
    EXPECT_FALSE(ProcessFiles::anyHolds(root, {}, 999));
    EXPECT_FALSE(ProcessFiles::anyHolds(root + QStringLiteral("/missing"), {QStringLiteral("/dev/null")}, 999));
}

// The real /proc with a child that holds a "camera" (a plain file) open.
struct V4lCameraDevicesTest : ::testing::Test {
    // Declared first, as both members below are built from its path.
    QTemporaryDir dev;
    V4lCameraDevices cameras{dev.path()};
    QString video0 = dev.filePath(QStringLiteral("video0"));

    V4lCameraDevicesTest() { touch(video0); }
};

TEST_F(V4lCameraDevicesTest, CamerasAreTheVideoNodesInNumberOrder)
{
    for (const char* name : {"video10", "video2", "vhci", "media0"})
        touch(dev.filePath(QString::fromLatin1(name)));
    // By number 2 comes before 10; sorted as text, video10 would come first.
    EXPECT_EQ(cameras.list(), (QStringList{video0, dev.filePath(QStringLiteral("video2")),
                                           dev.filePath(QStringLiteral("video10"))}));
}

TEST_F(V4lCameraDevicesTest, ACameraComingOrGoingIsHeard)
{
    QSignalSpy listChanged(&cameras, &CameraDevices::listChanged);
    cameras.listenToList();
    // Made before the camera, so that a signal for it would push the final count past 2.
    touch(dev.filePath(QStringLiteral("media1")));
    touch(dev.filePath(QStringLiteral("video1")));
    ASSERT_TRUE(listChanged.wait(5000));
    QFile::remove(dev.filePath(QStringLiteral("video1")));
    ASSERT_TRUE(listChanged.wait(5000));
    EXPECT_EQ(listChanged.size(), 2) << "other nodes are no camera";
}

TEST_F(V4lCameraDevicesTest, AProgramHoldingTheCameraIsSeenAndHeard)
{
    QSignalSpy useChanged(&cameras, &CameraDevices::useChanged);
    cameras.listenTo({video0});
    EXPECT_FALSE(cameras.anyInUse({video0}));

    QProcess child;
    // The shell opens its first argument, video0, as descriptor 3 and only then prints "held", so
    // output means the file is open. It then waits on `read` and keeps the descriptor until a line
    // arrives or its input ends.
    child.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec 3<\"$1\"; echo held; read line"),
                                       QStringLiteral("sh"), video0});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForReadyRead(5000));
    EXPECT_TRUE(cameras.anyInUse({video0}));
    EXPECT_TRUE(useChanged.wait(5000)) << "the opening";

    child.write("done\n");
    ASSERT_TRUE(child.waitForFinished(5000));
    EXPECT_FALSE(cameras.anyInUse({video0}));
    // wait() ends only on a new signal, so the total is checked first in case the closing has
    // already been counted.
    while (useChanged.size() < 2)
        ASSERT_TRUE(useChanged.wait(5000)) << "the closing";

    // Our own opening does not make the camera used.
    QFile own(video0);
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_FALSE(cameras.anyInUse({video0}));
}

TEST_F(V4lCameraDevicesTest, CamerasNoLongerListenedToAreSilent)
{
    QSignalSpy useChanged(&cameras, &CameraDevices::useChanged);
    QSignalSpy listChanged(&cameras, &CameraDevices::listChanged);
    cameras.listenToList();
    cameras.listenTo({video0});
    // The new list replaces the former one; an empty list stops the listening.
    cameras.listenTo({});
    QFile(video0).open(QIODevice::ReadOnly);
    // Events come in order: once a later one is heard, the opening would have been.
    touch(dev.filePath(QStringLiteral("video1")));
    ASSERT_TRUE(listChanged.wait(5000));
    EXPECT_TRUE(useChanged.isEmpty());
}

} // namespace
