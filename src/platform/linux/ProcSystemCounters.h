#pragma once

#include "platform/system/SystemCounters.h"

#include <QString>

// The counters as /proc and /sys give them. Both roots are arguments so
// tests can hand it a folder of fixtures.
class ProcSystemCounters final : public SystemCounters {
public:
    explicit ProcSystemCounters(QString procRoot = QStringLiteral("/proc"),
                                QString sysRoot = QStringLiteral("/sys"));

    std::optional<std::vector<ProcessorTicks>> processorTicks() override;
    std::optional<Memory> memory() override;
    std::optional<ByteTotals> network() override;
    std::optional<ByteTotals> disks() override;

private:
    bool isLoopback(const QString& interface) const;

    QString proc;
    QString sys;
};
