#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

// The machine's running counters: processor ticks, memory, and the byte
// totals of the network and the disks. Each reading is whole or nothing: a
// counter that cannot be read gives no value, never a partial one.
class SystemCounters {
public:
    // Ticks one processor has spent working and idle since boot.
    struct ProcessorTicks {
        quint64 busy = 0;
        quint64 idle = 0;
        bool operator==(const ProcessorTicks&) const = default;
    };
    struct Memory {
        double total = 0; // bytes
        double used = 0;  // bytes
    };
    // Two running byte totals: received and sent, or read and written.
    struct ByteTotals {
        quint64 in = 0;
        quint64 out = 0;
        bool operator==(const ByteTotals&) const = default;
    };

    virtual ~SystemCounters() = default;
    // One entry per processor, in the kernel's order.
    virtual std::optional<std::vector<ProcessorTicks>> processorTicks() = 0;
    virtual std::optional<Memory> memory() = 0;
    // Over every interface but loopback.
    virtual std::optional<ByteTotals> network() = 0;
    // Over the physical disks.
    virtual std::optional<ByteTotals> disks() = 0;
};
