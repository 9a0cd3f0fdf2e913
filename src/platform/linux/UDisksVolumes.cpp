/*
 * Finds removable volumes and lets go of them by talking to UDisks2 over D-Bus. Both mounted() and
 * releaseOf() start from a fresh snapshot of the UDisks2 objects, fetched with one blocking call,
 * and the small helpers look things up in it without further traffic. eject() takes such a
 * snapshot, then chains up to two asynchronous calls through whenAnswered(): the unmount and, if
 * it succeeded, the release of the loop device or drive. A volume's id is the object path of its
 * filesystem, which eject() calls directly.
 */
#include "platform/linux/UDisksVolumes.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>

#include <map>

namespace {

const QString udisks = QStringLiteral("org.freedesktop.UDisks2");
const QString udisksPath = QStringLiteral("/org/freedesktop/UDisks2");
const QString blockInterface = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString filesystemInterface = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString loopInterface = QStringLiteral("org.freedesktop.UDisks2.Loop");
const QString partitionInterface = QStringLiteral("org.freedesktop.UDisks2.Partition");
const QString driveInterface = QStringLiteral("org.freedesktop.UDisks2.Drive");
constexpr int listTimeoutMs = 1000;

using Interfaces = QMap<QString, QVariantMap>;
// By object path, in the order UDisks2 lists them.
using Objects = std::map<QString, Interfaces>;

Objects managedObjects(const QDBusConnection& bus)
{
    Objects objects;
    if (!bus.isConnected())
        return objects;
    const QDBusMessage reply = bus.call(
        QDBusMessage::createMethodCall(udisks, udisksPath, QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                       QStringLiteral("GetManagedObjects")),
        QDBus::Block, listTimeoutMs);
    // An error, a timeout or a reply of another shape leaves the map empty: mounted() then finds
    // no volumes, and eject() only unmounts.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("a{oa{sa{sv}}}"))
        return objects;
    // Const picks the reading overloads of beginMapEntry() and endMapEntry(); the non-const ones
    // write.
    const QDBusArgument map = reply.arguments().at(0).value<QDBusArgument>();
    map.beginMap();
    while (!map.atEnd()) {
        QDBusObjectPath path;
        Interfaces interfaces;
        map.beginMapEntry();
        map >> path >> interfaces;
        map.endMapEntry();
        objects.emplace(path.path(), std::move(interfaces));
    }
    map.endMap();
    return objects;
}

// A property of one of an object's interfaces; an invalid variant when the
// object, the interface or the property is missing.
QVariant property(const Objects& objects, const QString& path, const QString& interface, const QString& name)
{
    const auto object = objects.find(path);
    return object == objects.end() ? QVariant() : object->second.value(interface).value(name);
}

// A missing property or one of another type counts as false, where toBool() alone would also turn
// numbers and strings into an answer.
bool flag(const Objects& objects, const QString& path, const QString& interface, const QString& name)
{
    const QVariant value = property(objects, path, interface, name);
    return value.metaType() == QMetaType::fromType<bool>() && value.toBool();
}

QString objectPath(const Objects& objects, const QString& path, const QString& interface, const QString& name)
{
    const QVariant value = property(objects, path, interface, name);
    return value.canConvert<QDBusObjectPath>() ? value.value<QDBusObjectPath>().path() : QString();
}

bool has(const Objects& objects, const QString& path, const QString& interface)
{
    const auto object = objects.find(path);
    return object != objects.end() && object->second.contains(interface);
}

// The first mount point of a filesystem (an array of NUL-terminated byte strings).
QString mountPoint(const QVariant& value)
{
    if (!value.canConvert<QDBusArgument>())
        return {};
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("aay"))
        return {};
    QList<QByteArray> points;
    argument >> points;
    if (points.isEmpty())
        return {};
    QByteArray point = points.first();
    // The bytes carry their terminator, which would otherwise stay in the path as a NUL character
    // after "/media/usb".
    if (point.endsWith('\0'))
        point.chop(1);
    return QFile::decodeName(point);
}

// The loop device a filesystem sits on: the block itself, or the partition's table.
QString loopOf(const Objects& objects, const QString& block)
{
    if (has(objects, block, loopInterface))
        return block;
    // For a partition inside a disk image, such as loop0p1, the table is the whole device, loop0,
    // and that is the object with the Loop interface.
    const QString table = objectPath(objects, block, partitionInterface, QStringLiteral("Table"));
    return !table.isEmpty() && has(objects, table, loopInterface) ? table : QString();
}

} // namespace

UDisksVolumes::UDisksVolumes(LazyBus bus, QObject* parent) : RemovableVolumes(parent), bus_(std::move(bus)) {}

QList<RemovableVolume> UDisksVolumes::mounted()
{
    const Objects objects = managedObjects(*bus_);
    QList<RemovableVolume> volumes;
    for (const auto& [path, interfaces] : objects) {
        if (!interfaces.contains(filesystemInterface) || !interfaces.contains(blockInterface))
            continue;
        const QString point = mountPoint(interfaces.value(filesystemInterface).value(QStringLiteral("MountPoints")));
        if (point.isEmpty())
            continue;
        // Without a drive the path is empty or matches no object, so both flags come out false and
        // just the loop test below can admit the volume.
        const QString drive = objectPath(objects, path, blockInterface, QStringLiteral("Drive"));
        const bool removable = flag(objects, drive, driveInterface, QStringLiteral("Removable")) ||
                               flag(objects, drive, driveInterface, QStringLiteral("MediaRemovable"));
        if (removable || !loopOf(objects, path).isEmpty())
            volumes.append({path, point});
    }
    return volumes;
}

// The order decides: a loop device is deleted whatever its drive flags say, and a drive that is
// both Ejectable and CanPowerOff is ejected. An empty Release tells eject() to stop after the
// unmount.
UDisksVolumes::Release UDisksVolumes::releaseOf(const QString& filesystem)
{
    const Objects objects = managedObjects(*bus_);
    if (const QString loop = loopOf(objects, filesystem); !loop.isEmpty())
        return {loop, loopInterface, QStringLiteral("Delete")};
    const QString drive = objectPath(objects, filesystem, blockInterface, QStringLiteral("Drive"));
    if (flag(objects, drive, driveInterface, QStringLiteral("Ejectable")))
        return {drive, driveInterface, QStringLiteral("Eject")};
    if (flag(objects, drive, driveInterface, QStringLiteral("CanPowerOff")))
        return {drive, driveInterface, QStringLiteral("PowerOff")};
    return {};
}

void UDisksVolumes::eject(const RemovableVolume& volume, std::function<void(const QString& error)> done)
{
    // Settled before the unmount, so that the answer's handler has no blocking listing to do.
    const Release release = releaseOf(volume.id);
    QDBusMessage unmount =
        QDBusMessage::createMethodCall(udisks, volume.id, filesystemInterface, QStringLiteral("Unmount"));
    // Unmount, like Delete, Eject and PowerOff below, takes one map of options; an empty one asks
    // for nothing special.
    unmount.setArguments({QVariantMap()});
    whenAnswered(bus_->asyncCall(unmount), [this, release, done = std::move(done)](const QString& error) {
        // A failed unmount ends here with its error and the device is left alone; with nothing to
        // release, the empty error reports success.
        if (!error.isEmpty() || release.path.isEmpty()) {
            done(error);
            return;
        }
        QDBusMessage letGo = QDBusMessage::createMethodCall(udisks, release.path, release.interface, release.method);
        letGo.setArguments({QVariantMap()});
        whenAnswered(bus_->asyncCall(letGo), done);
    });
}

void UDisksVolumes::whenAnswered(const QDBusPendingCall& call, std::function<void(const QString& error)> next)
{
    // A child of this object: if that is destroyed before the answer, the watcher goes with it and
    // `next` is not run.
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [next = std::move(next)](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusError error = w->error();
        // The error's name stands in for an empty message, since an empty text would read as
        // success.
        next(!error.isValid() ? QString() : error.message().isEmpty() ? error.name() : error.message());
    });
}
