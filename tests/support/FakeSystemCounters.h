#pragma once

#include "platform/system/SystemCounters.h"

// Counters the test sets; an empty value reads as a failed reading.
class FakeSystemCounters final : public SystemCounters {
public:
    std::optional<std::vector<ProcessorTicks>> processorTicks() override
    {
        ++processorReads;
        return ticks;
    }
    std::optional<Memory> memory() override { return mem; }
    std::optional<ByteTotals> network() override { return net; }
    std::optional<ByteTotals> disks() override { return disk; }

    // One processor that has worked `busy` of `busy + idle` ticks more.
    void work(quint64 busy, quint64 idle)
    {
        if (!ticks || ticks->empty())
            ticks = std::vector<ProcessorTicks>{{}};
        (*ticks)[0].busy += busy;
        (*ticks)[0].idle += idle;
    }

    std::optional<std::vector<ProcessorTicks>> ticks;
    std::optional<Memory> mem;
    std::optional<ByteTotals> net;
    std::optional<ByteTotals> disk;
    int processorReads = 0;
};
