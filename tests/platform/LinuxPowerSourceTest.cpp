/*
 * Checks where the power state and the battery charge come from: UPower on a private bus, or,
 * without it, the kernel's power supply folder, here a temporary one filled by the tests. The
 * fixture hands a source its bus, folder and virtual clock, and each test sets up the services or
 * files before start(). Changes reach the tests through the changed signal, set off by a D-Bus
 * signal on one route and by polling on the other. A last table reads the folder directly, without
 * clock or bus.
 */
#include "platform/linux/LinuxPowerSource.h"

#include "support/LogCapture.h"
#include "support/PrivateBus.h"
#include "support/VirtualTime.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Reading = PowerSource::Reading;

const QString upower = QStringLiteral("org.freedesktop.UPower");
const QString upowerPath = QStringLiteral("/org/freedesktop/UPower");
const QString displayDevice = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");
const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");

// A stand-in for UPower: the daemon's OnBattery and the display device's
// IsPresent and Percentage, of whatever type the test puts in.
class FakeUPower final : public QDBusVirtualObject {
public:
    // Values are looked up at each request, so a test can change them between two reads. Changing
    // them sends no signal by itself.
    QVariant onBattery = true;
    QVariant isPresent = true;
    QVariant percentage = 42.7;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != properties || message.member() != QLatin1String("Get"))
            return false;
        // A Get call carries the interface name first and the property name second; the interface
        // is not checked here.
        const QString name = message.arguments().value(1).toString();
        QVariant value;
        if (message.path() == upowerPath && name == QLatin1String("OnBattery"))
            value = onBattery;
        else if (message.path() == displayDevice && name == QLatin1String("IsPresent"))
            value = isPresent;
        else if (message.path() == displayDevice && name == QLatin1String("Percentage"))
            value = percentage;
        // A path or property that matched nothing leaves the value invalid, and the caller gets an
        // error in place of a variant.
        connection.send(value.isValid() ? message.createReply(QVariant::fromValue(QDBusVariant(value)))
                                        : message.createErrorReply(QDBusError::UnknownProperty, name));
        return true;
    }
};

// A kernel power supply folder of the test's own.
struct Supplies {
    QTemporaryDir root;

    // Adding to a supply that exists replaces only the files named. A second call for AC with just
    // "online" keeps its "type" file from the first.
    void add(const QString& supply, const QList<std::pair<const char*, QByteArray>>& files)
    {
        QDir().mkpath(root.filePath(supply));
        for (const auto& [name, value] : files) {
            QFile file(root.filePath(supply + QLatin1Char('/') + QLatin1String(name)));
            file.open(QIODevice::WriteOnly);
            // The line break imitates the kernel's own files, so the reader has to cope with it:
            // "55" arrives as "55" and a newline.
            file.write(value + '\n');
        }
    }
    std::optional<Reading> read() const { return LinuxPowerSource::readSupplies(root.path()); }
};

// The fake is declared before the bus and so outlives it. The members also outlive any source a
// test makes, as that is a local of the test body.
struct LinuxPowerSourceTest : ::testing::Test {
    FakeUPower fake;
    PrivateBus bus;
    VirtualTime time;
    Supplies supplies;

    std::unique_ptr<LinuxPowerSource> source()
    {
        return std::make_unique<LinuxPowerSource>(time, bus.client(), supplies.root.path());
    }
};

TEST_F(LinuxPowerSourceTest, UPowerTellsThePowerAndTheChargeAndWhenTheyChange)
{
    ASSERT_TRUE(bus.offer(upower, upowerPath, &fake));
    const auto power = source();
    ASSERT_TRUE(power->start());
    // OnBattery being true gives false for external power, and the default of 42.7 percent is cut
    // to 42, not rounded to 43.
    EXPECT_EQ(power->read(), (Reading{false, 42}));

    QSignalSpy changed(power.get(), &PowerSource::changed);
    fake.onBattery = false;
    QDBusMessage signal = QDBusMessage::createSignal(upowerPath, properties, QStringLiteral("PropertiesChanged"));
    // The arguments follow the standard signal: the interface, the changed values, and the names
    // of properties that changed without a value, here none.
    signal.setArguments({upower, QVariantMap{{QStringLiteral("OnBattery"), false}}, QStringList()});
    bus.services().send(signal);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(power->read(), (Reading{true, 42}));
}

TEST_F(LinuxPowerSourceTest, WronglyTypedAnswersCountAsUnread)
{
    ASSERT_TRUE(bus.offer(upower, upowerPath, &fake));
    const auto power = source();
    ASSERT_TRUE(power->start());
    // Text that looks like a number is not converted. Only the charge is lost, and the power state
    // is still reported.
    fake.percentage = QStringLiteral("42");
    EXPECT_EQ(power->read(), (Reading{false, std::nullopt}));
    fake.percentage = 50.0;
    fake.isPresent = false;
    EXPECT_EQ(power->read(), (Reading{false, std::nullopt})) << "no battery present";
    // An integer 1 is not taken for true. While an unread charge only leaves its own field empty,
    // an unread power state empties the whole reading.
    fake.onBattery = 1;
    EXPECT_EQ(power->read(), std::nullopt);
}

TEST_F(LinuxPowerSourceTest, WithoutUPowerTheKernelsFolderIsReadEveryTenSeconds)
{
    supplies.add(QStringLiteral("AC"), {{"type", "Mains"}, {"online", "0"}});
    supplies.add(QStringLiteral("BAT0"), {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "55"}});
    const auto power = source();
    ASSERT_TRUE(power->start());
    EXPECT_EQ(power->read(), (Reading{false, 55}));
    QSignalSpy changed(power.get(), &PowerSource::changed);
    // The first poll falls at 10 seconds and finds the same values. The adapter then changes, but
    // at 19.9 seconds no poll has come yet; the one at 20 seconds sees it and signals once.
    time.advance(10);
    EXPECT_TRUE(changed.isEmpty()) << "nothing changed";
    supplies.add(QStringLiteral("AC"), {{"online", "1"}});
    time.advance(9.9);
    EXPECT_TRUE(changed.isEmpty());
    time.advance(0.1);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(power->read(), (Reading{true, 55}));
}

TEST_F(LinuxPowerSourceTest, WithNeitherItSaysSoOnce)
{
    // The capture has to exist before start() so that it gets the message. Both start() and read()
    // fail here, yet only one line is expected.
    LogCapture log;
    const auto power = source();
    EXPECT_FALSE(power->start());
    EXPECT_EQ(power->read(), std::nullopt);
    EXPECT_EQ(log.lines(QStringLiteral("power")),
              QStringList{QStringLiteral("ни UPower, ни сведений ядра о питании: заряд и зарядка не отслеживаются")});
}

TEST(LinuxPowerSupplies, TheKernelsSuppliesAreReadAsTheComputerSees)
{
    struct Case {
        const char* what;
        // Each entry is a supply's folder name with its files. A list, not a map, keeps the order
        // in which the test creates them.
        QList<std::pair<QString, QList<std::pair<const char*, QByteArray>>>> supplies;
        std::optional<Reading> reading;
    };
    const QString bat = QStringLiteral("BAT0");
    // Counters are turned into whole percent by cutting: 999 of 10000 is 9.99 and gives 9. With
    // two batteries the later one wins, so 80 and 12 give 12. That case has neither a status nor
    // an adapter and is expected to count as on external power. A supply whose scope is "Device"
    // powers something other than the computer and is left out, so nothing remains to be read. An
    // adapter that is offline decides the power state when the battery's status is unknown.
    const Case cases[] = {
        {"nothing to read", {}, std::nullopt},
        {"a battery feeding the computer", {{bat, {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "30"}}}},
         Reading{false, 30}},
        {"a battery being charged, with no adapter to ask",
         {{bat, {{"type", "Battery"}, {"status", "Charging"}, {"capacity", "30"}}}}, Reading{true, 30}},
        {"energy counters",
         {{bat, {{"type", "Battery"}, {"status", "Discharging"}, {"energy_now", "19"}, {"energy_full", "100"}}}},
         Reading{false, 19}},
        {"charge counters",
         {{bat, {{"type", "Battery"}, {"status", "Discharging"}, {"charge_now", "999"}, {"charge_full", "10000"}}}},
         Reading{false, 9}},
        {"the last battery counts",
         {{QStringLiteral("BAT0"), {{"type", "Battery"}, {"capacity", "80"}}},
          {QStringLiteral("BAT1"), {{"type", "Battery"}, {"capacity", "12"}}}},
         Reading{true, 12}},
        {"only a mouse's battery", {{QStringLiteral("hidpp_battery_0"), {{"type", "Battery"}, {"scope", "Device"}}}},
         std::nullopt},
        {"a desktop on mains", {{QStringLiteral("AC"), {{"type", "Mains"}, {"online", "1"}}}}, Reading{true, std::nullopt}},
        {"an adapter unplugged, a battery not saying",
         {{QStringLiteral("AC"), {{"type", "Mains"}, {"online", "0"}}}, {bat, {{"type", "Battery"}, {"status", "Unknown"}}}},
         Reading{false, std::nullopt}},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so files of an earlier one cannot show up in the next.
        Supplies supplies;
        for (const auto& [name, files] : c.supplies)
            supplies.add(name, files);
        EXPECT_EQ(supplies.read(), c.reading) << c.what;
    }
}

} // namespace
