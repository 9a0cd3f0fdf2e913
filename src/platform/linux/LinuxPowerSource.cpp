/*
 * Tells whether the machine runs on external power and how full its battery is, from one of two
 * sources that start() settles on: UPower over D-Bus, or the kernel's supply folder. Until start()
 * succeeds, read() gives nothing. Under UPower a bus signal fires changed(); with the folder, a
 * timer compares each reading with the previous one and fires changed() only when they differ.
 * Either way changed() carries no values: read() fetches them afresh on every call.
 */
#include "platform/linux/LinuxPowerSource.h"

#include "platform/log/DebugLog.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>

namespace {

const QString upower = QStringLiteral("org.freedesktop.UPower");
const QString upowerPath = QStringLiteral("/org/freedesktop/UPower");
const QString displayDevicePath = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");
const QString deviceInterface = QStringLiteral("org.freedesktop.UPower.Device");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// These calls block the calling thread, so a UPower that hangs costs up to this long per call.
// readUPower() makes three in a row, about 750 ms at worst.
constexpr int callTimeoutMs = 250;

// A property's value, or nothing when the bus gave no reply of the right shape.
std::optional<QVariant> upowerProperty(const QDBusConnection& bus, const QString& path, const QString& interface,
                                 const QString& name)
{
    QDBusMessage call = QDBusMessage::createMethodCall(upower, path, propertiesInterface, QStringLiteral("Get"));
    call.setArguments({interface, name});
    const QDBusMessage reply = bus.call(call, QDBus::Block, callTimeoutMs);
    // Get wraps its value in a variant, hence the signature "v". The check also guarantees that
    // argument 0 exists for at(0) below.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("v"))
        return std::nullopt;
    return reply.arguments().at(0).value<QDBusVariant>().variant();
}

// A file that can't be opened gives the same empty string as an empty file; callers treat both as
// absent.
QString fileText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(256)).trimmed();
}

// Empty or non-numeric text fails the conversion and gives nothing, so a missing file is not
// mistaken for a reading of 0.
std::optional<qint64> fileNumber(const QString& path)
{
    bool ok = false;
    const qint64 value = fileText(path).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<int> batteryPercent(const QString& folder)
{
    // A capacity above 100 is cut to 100; a negative one is passed over and the counters below are
    // tried.
    if (const auto capacity = fileNumber(folder + QStringLiteral("/capacity")); capacity && *capacity >= 0)
        return int(std::min<qint64>(*capacity, 100));
    for (const char* counter : {"energy", "charge"}) {
        const QString base = folder + QLatin1Char('/') + QLatin1String(counter);
        const auto now = fileNumber(base + QStringLiteral("_now"));
        const auto full = fileNumber(base + QStringLiteral("_full"));
        // Requiring a full counter of at least 1 prevents a division by zero. Multiplying first
        // keeps the fraction in integer arithmetic: 30000000 of 40000000 gives 3000000000 /
        // 40000000 = 75, while dividing first would give 0. The product needs the 64-bit type.
        if (now && full && *full >= 1 && *now >= 0)
            return int(std::min<qint64>(*now * 100 / *full, 100));
    }
    return std::nullopt;
}

} // namespace

LinuxPowerSource::LinuxPowerSource(Scheduler& scheduler, LazyBus bus, QString supplyFolder, QObject* parent)
    : PowerSource(parent), scheduler_(scheduler), bus_(std::move(bus)), supplyFolder_(std::move(supplyFolder))
{
}

// Once a mode is set, later calls return true without probing again. After a failure the mode
// stays off, so another call tries both sources anew.
bool LinuxPowerSource::start()
{
    if (mode_ != Mode::off)
        return true;
    if (bus_->isConnected()) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(upower, upowerPath, propertiesInterface, QStringLiteral("Get"));
        call.setArguments({upower, QStringLiteral("OnBattery")});
        // A connected bus doesn't prove that UPower is on it; a reply to this property does.
        if (bus_->call(call, QDBus::Block, callTimeoutMs).type() == QDBusMessage::ReplyMessage) {
            mode_ = Mode::upower;
            const QString changed = QStringLiteral("PropertiesChanged");
            // OnBattery belongs to the UPower object and the percentage to the display device, so
            // both objects have to be followed.
            bus_->connect(upower, upowerPath, propertiesInterface, changed, this, SLOT(upowerChanged()));
            bus_->connect(upower, displayDevicePath, propertiesInterface, changed, this, SLOT(upowerChanged()));
            return true;
        }
    }
    if (readSupplies(supplyFolder_)) {
        mode_ = Mode::supplies;
        // The baseline for poll(): without it the first tick would announce a change that never
        // happened.
        lastPolled_ = readSupplies(supplyFolder_);
        poll_ = scheduler_.every(pollInterval, [this] { poll(); }, 1);
        return true;
    }
    DebugLog::write("power", "ни UPower, ни сведений ядра о питании: заряд и зарядка не отслеживаются");
    return false;
}

std::optional<PowerSource::Reading> LinuxPowerSource::read()
{
    switch (mode_) {
    case Mode::upower:
        return readUPower();
    case Mode::supplies:
        return readSupplies(supplyFolder_);
    case Mode::off:
        break;
    }
    return std::nullopt;
}

void LinuxPowerSource::upowerChanged()
{
    Q_EMIT changed();
}

void LinuxPowerSource::poll()
{
    std::optional<Reading> now = readSupplies(supplyFolder_);
    // An empty reading equals only another empty one, so losing the last supply or getting one
    // back counts as a change too.
    if (now == lastPolled_)
        return;
    lastPolled_ = std::move(now);
    Q_EMIT changed();
}

// OnBattery is required, the percentage is not: a machine without a battery still gets a reading,
// with the percent left unset.
std::optional<PowerSource::Reading> LinuxPowerSource::readUPower()
{
    const auto onBattery = upowerProperty(*bus_, upowerPath, upower, QStringLiteral("OnBattery"));
    if (!onBattery || onBattery->metaType() != QMetaType::fromType<bool>())
        return std::nullopt;
    Reading reading;
    reading.external = !onBattery->toBool();
    const auto present = upowerProperty(*bus_, displayDevicePath, deviceInterface, QStringLiteral("IsPresent"));
    const auto percentage = upowerProperty(*bus_, displayDevicePath, deviceInterface, QStringLiteral("Percentage"));
    if (present && present->metaType() == QMetaType::fromType<bool>() && present->toBool() && percentage &&
        percentage->metaType() == QMetaType::fromType<double>()) {
        const double value = percentage->toDouble();
        // NaN fails these comparisons and is dropped like any value out of range. The fraction is
        // cut, not rounded: 79.9 gives 79.
        if (value >= 0 && value <= 100)
            reading.percent = int(value);
    }
    return reading;
}

std::optional<PowerSource::Reading> LinuxPowerSource::readSupplies(const QString& folder)
{
    bool anySupply = false;
    bool anyMains = false;
    bool mainsOnline = false;
    bool discharging = false;
    Reading reading;
    // Sorting by name makes the choice of battery repeatable: with BAT0 and BAT1, BAT1's percent
    // stays unless it can't be read.
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        const QString supply = folder + QLatin1Char('/') + name;
        const QString type = fileText(supply + QStringLiteral("/type"));
        if (type.isEmpty())
            continue;
        if (type == QLatin1String("Battery")) {
            // A mouse's or a headset's battery says so; the computer's own says System or nothing.
            if (fileText(supply + QStringLiteral("/scope")) == QLatin1String("Device"))
                continue;
            anySupply = true;
            if (fileText(supply + QStringLiteral("/status")) == QLatin1String("Discharging"))
                discharging = true;
            if (const auto percent = batteryPercent(supply))
                reading.percent = percent;
        } else if (const auto online = fileNumber(supply + QStringLiteral("/online"))) {
            anySupply = true;
            // One adapter online is enough, so an unplugged second adapter or USB port doesn't
            // hide the one that feeds the machine.
            anyMains = true;
            mainsOnline = mainsOnline || *online == 1;
        }
    }
    // Skipped device batteries don't count as supplies: a desktop with only a wireless mouse's
    // battery gives nothing here, and start() then doesn't choose this source.
    if (!anySupply)
        return std::nullopt;
    // Without a mains adapter to ask, a battery that is not discharging is being fed.
    reading.external = anyMains ? mainsOnline : !discharging;
    return reading;
}
