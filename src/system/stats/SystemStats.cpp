/*
 * Turns running totals from the counters into loads and rates, by keeping the last reading and
 * dividing what moved since. One timer fills the histories while there are viewers; a slower one
 * feeds the heat check and stands aside while the first runs. Both read the processor through
 * cpuLoad(), which shares one set of previous ticks, so every reading is also the starting point
 * of the next.
 */
#include "system/stats/SystemStats.h"

#include "platform/log/DebugLog.h"
#include "platform/time/Clock.h"
#include "shell/CatSettings.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// Rates are never divided by less than this.
constexpr double shortestElapsed = 0.1;

// A total that fell (an interface or a disk went away) has moved by nothing,
// not by the wrap-around to 2^64.
double movedBy(quint64 now, quint64 before)
{
    return now >= before ? double(now - before) : 0.0;
}

} // namespace

SystemStats::SystemStats(SystemCounters& counters, Clock& clock, Scheduler& scheduler, QObject* parent)
    : QObject(parent), counters_(counters), clock_(clock), scheduler_(scheduler)
{
}

void SystemStats::attach()
{
    ++viewers_;
    if (fast_.isActive())
        return;
    // Samples at once instead of waiting out the first interval. Rates need an earlier reading, so
    // the very first sample adds none.
    sample();
    fast_ = scheduler_.every(sampleInterval, [self = QPointer(this)] {
        if (self)
            self->sample();
    }, 0.2);
}

void SystemStats::detach()
{
    // Stops at zero: with a count of -1 after a stray detach, the next viewer would bring it to 0
    // and its leaving to -1, and the timer would not be cancelled.
    viewers_ = std::max<qint64>(viewers_ - 1, 0);
    if (viewers_ == 0)
        fast_.cancel();
}

void SystemStats::startHeatWatch()
{
    if (heat_.isActive())
        return;
    heat_ = scheduler_.every(heatInterval, [self = QPointer(this)] {
        // While a tab samples, its every-second readings feed the check.
        if (!self || !CatSettings::heat() || self->fast_.isActive())
            return;
        if (const auto load = self->cpuLoad())
            self->check(*load);
    }, 3.0);
}

void SystemStats::sample()
{
    const double now = clock_.uptime();
    if (const auto load = cpuLoad()) {
        push(cpu_, *load);
        if (CatSettings::heat())
            check(*load);
    }
    if (const auto memory = counters_.memory()) {
        push(memory_, std::min(memory->used / memory->total, 1.0));
        memoryUsed_ = memory->used;
    }
    if (const auto net = counters_.network())
        if (const auto rate = rates(*net, prevNet_, now)) {
            push(netIn_, rate->first);
            push(netOut_, rate->second);
        }
    if (const auto disk = counters_.disks())
        if (const auto rate = rates(*disk, prevDisk_, now)) {
            push(diskRead_, rate->first);
            push(diskWrite_, rate->second);
        }
    Q_EMIT sampled();
}

std::optional<double> SystemStats::cpuLoad()
{
    auto ticks = counters_.processorTicks();
    if (!ticks)
        return std::nullopt;
    std::optional<double> load;
    // The sizes differ on the first reading and when the number of processors changes; there is
    // then nothing to compare, and the new ticks just become the baseline.
    if (ticks->size() == prevTicks_.size()) {
        double busy = 0;
        double total = 0;
        for (size_t i = 0; i < ticks->size(); ++i) {
            const double worked = movedBy((*ticks)[i].busy, prevTicks_[i].busy);
            busy += worked;
            total += worked + movedBy((*ticks)[i].idle, prevTicks_[i].idle);
        }
        // Summed over all processors: two that moved by 60 busy, 40 idle and 20 busy, 80 idle give
        // 80 / 200 = 0.4. No movement at all gives no load.
        if (total > 0)
            load = busy / total;
    }
    prevTicks_ = std::move(*ticks);
    return load;
}

std::optional<std::pair<double, double>> SystemStats::rates(const SystemCounters::ByteTotals& totals,
                                                            std::optional<Previous>& previous, double now)
{
    std::optional<std::pair<double, double>> result;
    if (previous) {
        // Keeps two readings close together from showing a false peak: 1000 bytes in 0.01 s count
        // as 10 000 a second, not 100 000.
        const double elapsed = std::max(now - previous->time, shortestElapsed);
        result = std::pair{movedBy(totals.in, previous->totals.in) / elapsed,
                           movedBy(totals.out, previous->totals.out) / elapsed};
    }
    previous = Previous{totals, now};
    return result;
}

void SystemStats::check(double load)
{
    if (load <= hotLoad) {
        hotSamples_ = 0;
        return;
    }
    if (++hotSamples_ < hotStreak)
        return;
    const double now = clock_.uptime();
    // The streak is kept during the hold-off, so a processor that stays hot is reported at the
    // first check after it ends, without three new samples.
    if (lastComplaint_ && now - *lastComplaint_ <= complaintHoldOff)
        return;
    hotSamples_ = 0;
    lastComplaint_ = now;
    DebugLog::write(QStringLiteral("stats"), QStringLiteral("комп нагружен, процессор"), qint64(load * 100),
                    QStringLiteral("%"));
    if (onHot)
        onHot();
}

void SystemStats::push(QList<double>& history, double value)
{
    history.append(std::isnan(value) || value < 0 ? 0.0 : value);
    if (history.size() > historyLength)
        history.remove(0, history.size() - historyLength);
}

QString SystemStats::bytes(double value, bool perSecond)
{
    static const char* const units[] = {"Б", "КБ", "МБ", "ГБ", "ТБ"};
    int unit = 0;
    // Steps up at 1000 though a unit is 1024, so 1010 bytes read as "1,0 КБ" and not "1010 Б". The
    // last unit takes whatever is left.
    while (value >= 1000 && unit < 4) {
        value /= 1024;
        ++unit;
    }
    QString number = unit > 0 && value < 100 ? QString::number(value, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','))
                                             : QString::number(value, 'f', 0);
    return number + QLatin1Char(' ') + QString::fromUtf8(units[unit]) + (perSecond ? QStringLiteral("/с") : QString());
}
