#include "platform/linux/ProcSystemCounters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Ticks = SystemCounters::ProcessorTicks;
using Totals = SystemCounters::ByteTotals;

// A /proc and a /sys of our own.
class ProcSystemCountersTest : public ::testing::Test {
protected:
    void write(const QString& path, const QByteArray& text)
    {
        const QString full = root.filePath(path);
        QDir().mkpath(QFileInfo(full).path());
        QFile file(full);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    void disk(const QString& name, const QByteArray& stat, bool hardware)
    {
        write(QStringLiteral("sys/block/%1/stat").arg(name), stat);
        if (hardware)
            QDir().mkpath(root.filePath(QStringLiteral("sys/block/%1/device").arg(name)));
    }
    ProcSystemCounters counters()
    {
        return ProcSystemCounters(root.filePath(QStringLiteral("proc")), root.filePath(QStringLiteral("sys")));
    }

    QTemporaryDir root;
};

TEST_F(ProcSystemCountersTest, ProcessorsCountIrqAndStealAsBusyAndIowaitAsIdle)
{
    write(QStringLiteral("proc/stat"),
          "cpu  900 900 900 900 900 900 900 900 900 900\n"
          "cpu0 1 2 3 4 5 6 7 8 100 200\n"
          "cpu1 10 0 0 90 0 0 0 0\n"
          "intr 12345 0 0\n"
          "ctxt 999\n");
    EXPECT_EQ(counters().processorTicks(), (std::vector<Ticks>{{1 + 2 + 3 + 6 + 7 + 8, 4 + 5}, {10, 90}}));
}

TEST_F(ProcSystemCountersTest, AnUnreadableProcessorLineGivesNoReading)
{
    write(QStringLiteral("proc/stat"), "cpu0 1 2 3 4 5 6 7 8\ncpu1 1 2 x 4 5 6 7 8\n");
    EXPECT_EQ(counters().processorTicks(), std::nullopt);
    write(QStringLiteral("proc/stat"), "cpu0 1 2 3\n");
    EXPECT_EQ(counters().processorTicks(), std::nullopt) << "cut short";
    write(QStringLiteral("proc/stat"), "intr 1\n");
    EXPECT_EQ(counters().processorTicks(), std::nullopt) << "no processor";
}

TEST_F(ProcSystemCountersTest, MemoryInUseIsTotalLessAvailable)
{
    write(QStringLiteral("proc/meminfo"),
          "MemTotal:       16000000 kB\nMemFree:         1000000 kB\nMemAvailable:    4000000 kB\n");
    const auto memory = counters().memory();
    ASSERT_TRUE(memory);
    EXPECT_DOUBLE_EQ(memory->total, 16000000.0 * 1024);
    EXPECT_DOUBLE_EQ(memory->used, 12000000.0 * 1024);

    write(QStringLiteral("proc/meminfo"), "MemTotal: 16000000 kB\nMemFree: 1000000 kB\n");
    EXPECT_FALSE(counters().memory()) << "no MemAvailable";
    write(QStringLiteral("proc/meminfo"), "MemTotal: lots kB\nMemAvailable: 4 kB\n");
    EXPECT_FALSE(counters().memory());
}

TEST_F(ProcSystemCountersTest, NetworkLeavesLoopbackInterfacesOut)
{
    write(QStringLiteral("proc/net/dev"),
          "Inter-|   Receive                                                |  Transmit\n"
          " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls carrier compressed\n"
          "    lo: 5000 50 0 0 0 0 0 0 5000 50 0 0 0 0 0 0\n"
          "  eth0: 1000 10 0 0 0 0 0 0 200 2 0 0 0 0 0 0\n"
          "wlan0:30 1 0 0 0 0 0 0 4 1 0 0 0 0 0 0\n");
    write(QStringLiteral("sys/class/net/lo/flags"), "0x9\n");
    write(QStringLiteral("sys/class/net/eth0/flags"), "0x1003\n");
    EXPECT_EQ(counters().network(), (Totals{1030, 204})) << "wlan0 has no flags (gone): counted";

    write(QStringLiteral("proc/net/dev"), "  eth0: 1000 10 0\n");
    EXPECT_EQ(counters().network(), std::nullopt) << "cut short";
}

TEST_F(ProcSystemCountersTest, DisksCountSectorsOfHardwareDisksOnly)
{
    disk(QStringLiteral("sda"), "  100 0 8 0 20 0 4 0 0 0 0\n", true);
    disk(QStringLiteral("nvme0n1"), "1 0 2 0 1 0 1 0 0 0 0 0 0 0 0 0 0\n", true);
    disk(QStringLiteral("loop0"), "1 0 1000 0 1 0 1000 0 0 0 0\n", false);
    disk(QStringLiteral("dm-0"), "1 0 1000 0 1 0 1000 0 0 0 0\n", false);
    EXPECT_EQ(counters().disks(), (Totals{10 * 512, 5 * 512}));

    disk(QStringLiteral("sdb"), "1 0 2\n", true);
    EXPECT_EQ(counters().disks(), std::nullopt) << "cut short";
}

TEST_F(ProcSystemCountersTest, MissingFilesGiveNothing)
{
    EXPECT_FALSE(counters().processorTicks());
    EXPECT_FALSE(counters().memory());
    EXPECT_FALSE(counters().network());
    EXPECT_FALSE(counters().disks());
}

TEST(ProcSystemCounters, ThisMachineIsRead)
{
    ProcSystemCounters real;
    const auto ticks = real.processorTicks();
    ASSERT_TRUE(ticks);
    EXPECT_FALSE(ticks->empty());
    const auto memory = real.memory();
    ASSERT_TRUE(memory);
    EXPECT_GT(memory->used, 0);
    EXPECT_LE(memory->used, memory->total);
    EXPECT_TRUE(real.network());
    EXPECT_TRUE(real.disks());
}

} // namespace
