/*
 * Runs UDisksVolumes against a fake UDisks2 service on a private bus. The fixture fills the fake's
 * object tree, offers it on the bus and then makes the client, whose mounted() and eject() calls
 * come back to the fake as D-Bus messages. The fake answers the object listing from its map, and
 * records any other call before it answers. The tests therefore check both what the client returns
 * and which calls it made, in order.
 */
#include "platform/linux/UDisksVolumes.h"

#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QMutex>

#include <gtest/gtest.h>

#include <map>

namespace {

using Interfaces = QMap<QString, QVariantMap>;

const QString root = QStringLiteral("/org/freedesktop/UDisks2");
const QString blocks = QStringLiteral("/org/freedesktop/UDisks2/block_devices/");
const QString drives = QStringLiteral("/org/freedesktop/UDisks2/drives/");
// From here on the names are interfaces, the keys of an object's inner map. `blocks` and `drives`
// above are path prefixes that end in a slash, so an object's name can be appended.
const QString block = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString filesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString loop = QStringLiteral("org.freedesktop.UDisks2.Loop");
const QString partition = QStringLiteral("org.freedesktop.UDisks2.Partition");
const QString drive = QStringLiteral("org.freedesktop.UDisks2.Drive");

// Each mount point travels as bytes with a closing NUL, so "/" is sent as two bytes. An empty
// point still gives a list of one entry, a lone NUL, and not an empty list.
QVariantMap mountedAt(const QByteArray& point)
{
    return {{QStringLiteral("MountPoints"), QVariant::fromValue(QByteArrayList{point + '\0'})}};
}
QVariantMap onDrive(const QString& name) { return {{QStringLiteral("Drive"), QVariant::fromValue(QDBusObjectPath(drives + name))}}; }

// A stand-in for UDisks2: its objects as the test lays them out, and the
// calls it was asked to make, each failing when the test says so.
class FakeUDisks final : public QDBusVirtualObject {
public:
    // Keyed by the full object path. It is read without the lock, so it is filled before the
    // client asks anything.
    std::map<QString, Interfaces> objects;
    QHash<QString, QString> failures; // "path member" → error text
    // Makes the listing's reply a plain string where the client expects a map.
    bool wrongAnswer = false;

    QStringList calls() const
    {
        QMutexLocker lock(&mutex_);
        return calls_;
    }

    QString introspect(const QString&) const override { return {}; }
    // The listing is answered without being recorded, which leaves calls() with the actions alone.
    // Returning true tells Qt that the message has been dealt with here.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() == QLatin1String("GetManagedObjects")) {
            connection.send(message.createReply(wrongAnswer ? QVariant(QStringLiteral("no")) : managed()));
            return true;
        }
        // The last part of the path and the member make the key: Unmount on
        // ".../block_devices/loop0" becomes "loop0 Unmount". It is recorded before the answer is
        // chosen, so a call that fails is in the list too.
        const QString call = message.path().section(QLatin1Char('/'), -1) + QLatin1Char(' ') + message.member();
        {
            QMutexLocker lock(&mutex_);
            calls_.append(call);
        }
        // A call with no entry gives an empty string, which stands for success.
        const QString error = failures.value(call);
        connection.send(error.isEmpty()
                            ? message.createReply()
                            : message.createErrorReply(QStringLiteral("org.freedesktop.UDisks2.Error.DeviceBusy"), error));
        return true;
    }

private:
    QVariant managed() const
    {
        QDBusArgument argument;
        // The map is written by hand because its keys must go out as object paths, while `objects`
        // is keyed by strings. Opening it needs the D-Bus signatures of both types, and Interfaces
        // has one only after the fixture has registered it.
        argument.beginMap(QMetaType::fromType<QDBusObjectPath>(), QMetaType::fromType<Interfaces>());
        for (const auto& [path, interfaces] : objects) {
            argument.beginMapEntry();
            argument << QDBusObjectPath(path) << interfaces;
            argument.endMapEntry();
        }
        argument.endMap();
        return QVariant::fromValue(argument);
    }

    mutable QMutex mutex_;
    QStringList calls_;
};

struct UDisksVolumesTest : ::testing::Test {
    // Members are destroyed in reverse: first the client, then its bus, and last the object
    // offered on that bus.
    FakeUDisks udisks;
    PrivateBus bus;
    std::unique_ptr<UDisksVolumes> volumes;

    UDisksVolumesTest()
    {
        qDBusRegisterMetaType<QByteArrayList>();
        qDBusRegisterMetaType<Interfaces>();
        auto& o = udisks.objects;
        // A disk image a file manager opened.
        o[blocks + QStringLiteral("loop0")] = {{block, {}}, {filesystem, mountedAt("/media/u/FooBar")}, {loop, {}}};
        // A USB stick.
        o[drives + QStringLiteral("stick")] = {{drive, {{QStringLiteral("Removable"), true},
                                                       {QStringLiteral("Ejectable"), false},
                                                       {QStringLiteral("CanPowerOff"), true}}}};
        o[blocks + QStringLiteral("sdb1")] = {{block, onDrive(QStringLiteral("stick"))},
                                              {filesystem, mountedAt("/media/u/STICK")}};
        // The computer's own disk.
        o[drives + QStringLiteral("ssd")] = {{drive, {{QStringLiteral("Removable"), false}}}};
        o[blocks + QStringLiteral("sda2")] = {{block, onDrive(QStringLiteral("ssd"))}, {filesystem, mountedAt("/")}};
        // A partitioned image: the partition's table is the loop device.
        o[blocks + QStringLiteral("loop1")] = {{block, {}}, {loop, {}}};
        o[blocks + QStringLiteral("loop1p1")] = {
            {block, {}},
            {partition, {{QStringLiteral("Table"), QVariant::fromValue(QDBusObjectPath(blocks + QStringLiteral("loop1")))}}},
            {filesystem, mountedAt("/media/u/DISK")}};
        // A stick that is not mounted, and a filesystem whose mount points are of the wrong type.
        o[blocks + QStringLiteral("sdc1")] = {{block, onDrive(QStringLiteral("stick"))}, {filesystem, mountedAt("")}};
        o[blocks + QStringLiteral("loop2")] = {
            {block, {}}, {filesystem, {{QStringLiteral("MountPoints"), QStringLiteral("/media/u/X")}}}, {loop, {}}};
        // An ASSERT cannot be used in a constructor, as it returns from the function, so a failed
        // offer is only noted here.
        EXPECT_TRUE(bus.offer(QStringLiteral("org.freedesktop.UDisks2"), root, &udisks));
        volumes = std::make_unique<UDisksVolumes>(bus.client());
    }

    QString eject(const QString& name, const QString& mountPoint)
    {
        // Success is reported as an empty string, so the optional is what tells "succeeded" from
        // "not called back yet". The loop below runs the event loop until the callback comes or 10
        // s have passed.
        std::optional<QString> answer;
        volumes->eject({blocks + name, mountPoint}, [&](const QString& error) { answer = error; });
        const QDeadlineTimer deadline(10'000);
        while (!answer && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return answer.value_or(QStringLiteral("no answer"));
    }
};

TEST_F(UDisksVolumesTest, MountedImagesAndRemovableMediaAreListed)
{
    // The partition loop1p1 has no Loop interface of its own and is listed through its table,
    // loop1. Left out are sda2 (drive not removable), sdc1 (empty mount point), loop2 (a string
    // for its mount points) and loop1 (no filesystem).
    EXPECT_EQ(volumes->mounted(),
              (QList<RemovableVolume>{{blocks + QStringLiteral("loop0"), QStringLiteral("/media/u/FooBar")},
                                      {blocks + QStringLiteral("loop1p1"), QStringLiteral("/media/u/DISK")},
                                      {blocks + QStringLiteral("sdb1"), QStringLiteral("/media/u/STICK")}}));
}

TEST_F(UDisksVolumesTest, AWronglyTypedAnswerListsNothing)
{
    udisks.wrongAnswer = true;
    EXPECT_TRUE(volumes->mounted().isEmpty());
}

TEST_F(UDisksVolumesTest, EjectingUnmountsThenLetsGoOfTheImageOrTheMedium)
{
    EXPECT_EQ(eject(QStringLiteral("loop0"), QStringLiteral("/media/u/FooBar")), QString());
    EXPECT_EQ(eject(QStringLiteral("loop1p1"), QStringLiteral("/media/u/DISK")), QString());
    EXPECT_EQ(eject(QStringLiteral("sdb1"), QStringLiteral("/media/u/STICK")), QString());
    // An image is deleted on its own loop device, a partition of an image on the device that holds
    // its table, and the stick is powered off through its drive, which has CanPowerOff. Each eject
    // is waited for before the next, which fixes the order.
    EXPECT_EQ(udisks.calls(), (QStringList{QStringLiteral("loop0 Unmount"), QStringLiteral("loop0 Delete"),
                                           QStringLiteral("loop1p1 Unmount"), QStringLiteral("loop1 Delete"),
                                           QStringLiteral("sdb1 Unmount"), QStringLiteral("stick PowerOff")}));
}

TEST_F(UDisksVolumesTest, ABusyVolumeStaysWithTheReason)
{
    udisks.failures.insert(QStringLiteral("loop0 Unmount"), QStringLiteral("Target is busy"));
    EXPECT_EQ(eject(QStringLiteral("loop0"), QStringLiteral("/media/u/FooBar")), QStringLiteral("Target is busy"));
    // A failed Unmount ends the eject: no Delete follows it.
    EXPECT_EQ(udisks.calls(), QStringList{QStringLiteral("loop0 Unmount")});
}

} // namespace
