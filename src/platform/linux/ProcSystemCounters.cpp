#include "platform/linux/ProcSystemCounters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {

// IFF_LOOPBACK in an interface's flags.
constexpr unsigned loopbackFlag = 0x8;
// /sys/block/*/stat counts 512-byte sectors whatever the disk's own size.
constexpr quint64 sectorBytes = 512;

std::optional<QByteArray> readAll(const QString& path)
{
    // Files in /proc and /sys report size 0: read to the end.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Whitespace-separated unsigned numbers; nothing when one is not a number.
std::optional<std::vector<quint64>> numbers(const QList<QByteArray>& fields)
{
    std::vector<quint64> values;
    values.reserve(fields.size());
    for (const QByteArray& field : fields) {
        bool ok = false;
        const quint64 value = field.toULongLong(&ok);
        if (!ok)
            return std::nullopt;
        values.push_back(value);
    }
    return values;
}

} // namespace

ProcSystemCounters::ProcSystemCounters(QString procRoot, QString sysRoot)
    : proc(std::move(procRoot)), sys(std::move(sysRoot))
{
}

std::optional<std::vector<SystemCounters::ProcessorTicks>> ProcSystemCounters::processorTicks()
{
    const auto text = readAll(proc + QStringLiteral("/stat"));
    if (!text)
        return std::nullopt;
    std::vector<ProcessorTicks> processors;
    for (const QByteArray& line : text->split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // "cpu" alone is the sum over all processors; "cpuN" is one.
        if (fields.size() < 2 || !fields[0].startsWith("cpu") || fields[0] == "cpu")
            continue;
        // user nice system idle iowait irq softirq steal (guest time is
        // already counted in user and nice).
        const auto ticks = numbers(fields.mid(1, 8));
        if (!ticks || ticks->size() < 8)
            return std::nullopt;
        const auto& t = *ticks;
        processors.push_back({t[0] + t[1] + t[2] + t[5] + t[6] + t[7], t[3] + t[4]});
    }
    if (processors.empty())
        return std::nullopt;
    return processors;
}

std::optional<SystemCounters::Memory> ProcSystemCounters::memory()
{
    const auto text = readAll(proc + QStringLiteral("/meminfo"));
    if (!text)
        return std::nullopt;
    std::optional<quint64> total;
    std::optional<quint64> available;
    for (const QByteArray& line : text->split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        std::optional<quint64>* wanted = fields[0] == "MemTotal:"       ? &total
                                         : fields[0] == "MemAvailable:" ? &available
                                                                        : nullptr;
        if (!wanted)
            continue;
        bool ok = false;
        const quint64 kilobytes = fields[1].toULongLong(&ok);
        if (!ok)
            return std::nullopt;
        *wanted = kilobytes * 1024;
    }
    if (!total || !available || *total == 0)
        return std::nullopt;
    const double used = *available > *total ? 0.0 : double(*total - *available);
    return Memory{double(*total), used};
}

bool ProcSystemCounters::isLoopback(const QString& interface) const
{
    const auto flags = readAll(sys + QStringLiteral("/class/net/") + interface + QStringLiteral("/flags"));
    if (!flags)
        return false;
    bool ok = false;
    const unsigned value = flags->trimmed().toUInt(&ok, 16);
    return ok && (value & loopbackFlag);
}

std::optional<SystemCounters::ByteTotals> ProcSystemCounters::network()
{
    const auto text = readAll(proc + QStringLiteral("/net/dev"));
    if (!text)
        return std::nullopt;
    ByteTotals totals;
    for (const QByteArray& line : text->split('\n')) {
        // "  name: rx_bytes packets errs drop fifo frame compressed multicast tx_bytes …";
        // the two heading lines have no colon before their fields.
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QString name = QString::fromLatin1(line.left(colon).trimmed());
        if (name.contains(QLatin1Char('|')))
            continue;
        const auto counters = numbers(line.mid(colon + 1).simplified().split(' '));
        if (!counters || counters->size() < 9)
            return std::nullopt;
        if (isLoopback(name))
            continue;
        totals.in += (*counters)[0];
        totals.out += (*counters)[8];
    }
    return totals;
}

std::optional<SystemCounters::ByteTotals> ProcSystemCounters::disks()
{
    const QDir block(sys + QStringLiteral("/block"));
    if (!block.exists())
        return std::nullopt;
    ByteTotals totals;
    // Only disks backed by hardware have a `device` link: loop, zram, dm and
    // md devices would count the same bytes a second time.
    for (const QString& disk : block.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = block.filePath(disk);
        if (!QFileInfo::exists(folder + QStringLiteral("/device")))
            continue;
        const auto text = readAll(folder + QStringLiteral("/stat"));
        if (!text)
            return std::nullopt;
        const auto counters = numbers(text->simplified().split(' '));
        if (!counters || counters->size() < 7)
            return std::nullopt;
        totals.in += (*counters)[2] * sectorBytes;
        totals.out += (*counters)[6] * sectorBytes;
    }
    return totals;
}
