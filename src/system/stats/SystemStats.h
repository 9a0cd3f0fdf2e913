#pragma once

#include "platform/system/SystemCounters.h"
#include "platform/time/Scheduler.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class Clock;

// The last minute of processor, memory, network and disk load for the «Комп»
// tab, sampled every second only while a tab view is attached; and the heat
// check, which from launch reads the processor every 10 s and calls `onHot`
// when it stays above 85 % for three samples (at most every 20 minutes).
class SystemStats final : public QObject {
    Q_OBJECT
public:
    SystemStats(SystemCounters& counters, Clock& clock, Scheduler& scheduler, QObject* parent = nullptr);

    // Oldest first, at most `historyLength` each. Loads are 0…1, the rest bytes per second.
    const QList<double>& cpu() const { return cpu_; }
    const QList<double>& memory() const { return memory_; }
    const QList<double>& netIn() const { return netIn_; }
    const QList<double>& netOut() const { return netOut_; }
    const QList<double>& diskRead() const { return diskRead_; }
    const QList<double>& diskWrite() const { return diskWrite_; }
    // Bytes in use at the last memory reading.
    double memoryUsed() const { return memoryUsed_; }

    std::function<void()> onHot;

    // A tab view came on screen or left it.
    void attach();
    void detach();
    bool sampling() const { return fast_.isActive(); }
    // Once, at launch; runs for the life of the application.
    void startHeatWatch();

    // "1,5 КБ" or "1,5 КБ/с", whatever the locale.
    static QString bytes(double value, bool perSecond = false);

    static constexpr int historyLength = 60;
    static constexpr double sampleInterval = 1.0;
    static constexpr double heatInterval = 10.0;
    static constexpr double hotLoad = 0.85;
    static constexpr int hotStreak = 3;
    static constexpr double complaintHoldOff = 1200;

Q_SIGNALS:
    // A sample pushed onto the histories, the memory in use read anew.
    void sampled();

private:
    struct Previous {
        SystemCounters::ByteTotals totals;
        double time;
    };

    void sample();
    std::optional<double> cpuLoad();
    void check(double load);
    // Bytes per second since `previous`, which becomes `totals`; nothing the first time.
    std::optional<std::pair<double, double>> rates(const SystemCounters::ByteTotals& totals,
                                                   std::optional<Previous>& previous, double now);
    static void push(QList<double>& history, double value);

    SystemCounters& counters_;
    Clock& clock_;
    Scheduler& scheduler_;
    QList<double> cpu_, memory_, netIn_, netOut_, diskRead_, diskWrite_;
    double memoryUsed_ = 0;
    TimerHandle fast_;
    TimerHandle heat_;
    qint64 viewers_ = 0;
    std::vector<SystemCounters::ProcessorTicks> prevTicks_;
    std::optional<Previous> prevNet_;
    std::optional<Previous> prevDisk_;
    int hotSamples_ = 0;
    std::optional<double> lastComplaint_;
};
