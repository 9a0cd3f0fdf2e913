#pragma once

#include "platform/power/PowerSource.h"
#include "platform/time/Scheduler.h"

#include "platform/linux/LazyBus.h"

#include <QDBusConnection>
#include <QString>

// The power supply from UPower on the system bus (OnBattery, and the display
// device's Percentage, which sums up every battery), followed through its
// PropertiesChanged signals. Without UPower the kernel's power supply folder
// is read every 10 s instead.
class LinuxPowerSource final : public PowerSource {
    Q_OBJECT
public:
    LinuxPowerSource(Scheduler& scheduler, LazyBus bus = LazyBus::system(),
                     QString supplyFolder = QStringLiteral("/sys/class/power_supply"), QObject* parent = nullptr);

    bool start() override;
    std::optional<Reading> read() override;

    // The kernel's view, one folder per supply: mains adapters and USB ports
    // by their "online", the computer's own batteries (not a mouse's) by
    // "capacity" or their charge or energy counters, the last battery read
    // giving the percent. Nothing when no supply can be read.
    static std::optional<Reading> readSupplies(const QString& folder);

    // How often the folder is read without UPower.
    static constexpr double pollInterval = 10;

private Q_SLOTS:
    void upowerChanged();

private:
    std::optional<Reading> readUPower();
    void poll();

    Scheduler& scheduler_;
    LazyBus bus_;
    QString supplyFolder_;
    enum class Mode { off, upower, supplies } mode_ = Mode::off;
    TimerHandle poll_;
    std::optional<Reading> lastPolled_;
};
