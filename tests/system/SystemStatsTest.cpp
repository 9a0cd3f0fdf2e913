/*
 * Checks the sampler behind the load charts and the complaint about a hot processor. Fake counters
 * hold running totals; each step of virtual time lets the sampler read them, and charts for
 * network, disk and processor come from the difference between two readings, while memory is taken
 * as it stands. Sampling for the charts runs while at least one view is attached, and the heat
 * watch runs on a slower timer of its own. Both meet at the processor counters, so the tests also
 * check which one reads them.
 */
#include "system/stats/SystemStats.h"

#include "support/FakeSystemCounters.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class SystemStatsTest : public ::testing::Test {
protected:
    // The heat check's samples, each one processor reading.
    void hotSamples(std::initializer_list<double> loads)
    {
        for (double load : loads) {
            // Adds busy and idle ticks that together make about 1000, so the share of busy ticks
            // is the wanted load: 0.5 adds 500 and 500. The counters must move before the time
            // does, because the reading happens during the advance.
            counters.work(quint64(load * 1000), quint64((1 - load) * 1000));
            time.advance(SystemStats::heatInterval);
        }
    }

    ScopedDefaults defaults;
    LogCapture log;
    VirtualTime time;
    FakeSystemCounters counters;
    SystemStats stats{counters, time, time};
    int complaints = 0;
};

TEST_F(SystemStatsTest, HistoriesKeepTheLastSixtySamplesAndStoreNaNOrNegativeAsZero)
{
    counters.mem = SystemCounters::Memory{1000, 0};
    stats.attach();
    // Attaching takes a sample at once, with 0 used, and the loop adds 64 more. Of these 65 the
    // last sixty remain, those with 5 to 64 used, so the front is 5 / 1000.
    for (int i = 1; i <= 64; ++i) {
        counters.mem->used = i;
        time.advance(1);
    }
    ASSERT_EQ(stats.memory().size(), SystemStats::historyLength);
    EXPECT_DOUBLE_EQ(stats.memory().front(), 5 / 1000.0);
    EXPECT_DOUBLE_EQ(stats.memory().back(), 64 / 1000.0);
    EXPECT_DOUBLE_EQ(stats.memoryUsed(), 64);

    counters.mem = SystemCounters::Memory{0, 0}; // 0/0
    time.advance(1);
    EXPECT_EQ(stats.memory().back(), 0);
    EXPECT_DOUBLE_EQ(stats.memoryUsed(), 0);
}

TEST_F(SystemStatsTest, RatesComeFromTheSecondReadingAndAFallingTotalRecordsZero)
{
    counters.net = SystemCounters::ByteTotals{1000, 500};
    counters.disk = SystemCounters::ByteTotals{0, 0};
    stats.attach();
    EXPECT_TRUE(stats.netIn().isEmpty()) << "the first reading only remembers";

    counters.net = SystemCounters::ByteTotals{3000, 600};
    counters.disk = SystemCounters::ByteTotals{4096, 512};
    time.advance(1);
    EXPECT_EQ(stats.netIn(), QList<double>{2000});
    EXPECT_EQ(stats.netOut(), QList<double>{100});
    EXPECT_EQ(stats.diskRead(), QList<double>{4096});
    EXPECT_EQ(stats.diskWrite(), QList<double>{512});

    // The incoming total falls from 3000 to 100 and records 0 instead of a negative rate. The
    // outgoing one is judged apart and still gives 700 - 600 = 100.
    counters.net = SystemCounters::ByteTotals{100, 700}; // an interface went away
    time.advance(1);
    EXPECT_EQ(stats.netIn().back(), 0);
    EXPECT_EQ(stats.netOut().back(), 100);

    counters.net.reset(); // unreadable: nothing recorded, the previous totals kept
    time.advance(1);
    EXPECT_EQ(stats.netIn().size(), 2);
    // The fallen total of 100 became the new base, and the unreadable second left it in place:
    // (300 - 100) / 2 s = 100.
    counters.net = SystemCounters::ByteTotals{300, 700};
    time.advance(1);
    EXPECT_EQ(stats.netIn().back(), 100) << "over the two seconds since the last reading";
}

TEST_F(SystemStatsTest, HiddenTimeIsAveragedAtTheNextAttach)
{
    counters.net = SystemCounters::ByteTotals{0, 0};
    stats.attach();
    stats.detach();
    // 10000 bytes over the 100 s without a view give one sample of 100, not a spike of 10000 at
    // the moment of attaching.
    counters.net = SystemCounters::ByteTotals{10000, 0};
    time.advance(100);
    stats.attach();
    EXPECT_EQ(stats.netIn(), QList<double>{100});
}

TEST_F(SystemStatsTest, SamplingRunsWhileAnyViewIsAttached)
{
    counters.mem = SystemCounters::Memory{1000, 1};
    // Views are counted: after two attaches and one detach a view is left and sampling goes on.
    // The first attach samples at once and the second adds nothing, so 3 s later there are 1 + 3 =
    // 4 samples.
    stats.attach();
    stats.attach();
    stats.detach();
    time.advance(3);
    EXPECT_EQ(stats.memory().size(), 4);
    stats.detach();
    EXPECT_FALSE(stats.sampling());
    // One detach too many. The count must stop at 0, or the next attach would merely bring it back
    // there and sampling wouldn't start.
    stats.detach();
    time.advance(5);
    EXPECT_EQ(stats.memory().size(), 4);
    stats.attach();
    EXPECT_TRUE(stats.sampling()) << "a detach below zero counts nothing";
    stats.detach();
    EXPECT_FALSE(stats.sampling());
}

TEST_F(SystemStatsTest, ProcessorLoadNeedsTwoComparableReadings)
{
    counters.work(0, 0);
    stats.attach();
    EXPECT_TRUE(stats.cpu().isEmpty());
    // 25 busy ticks of 100 since the last reading give 0.25.
    counters.work(25, 75);
    time.advance(1);
    EXPECT_EQ(stats.cpu(), QList<double>{0.25});
    time.advance(1);
    EXPECT_EQ(stats.cpu().size(), 1) << "ticks that did not advance give nothing";
    // With a different number of processors the two readings can't be compared, so this one gives
    // no sample and serves as the base for the next, which yields 10 / 20 = 0.5.
    counters.ticks->push_back({}); // a processor came online
    counters.work(10, 10);
    time.advance(1);
    EXPECT_EQ(stats.cpu().size(), 1);
    counters.work(10, 10);
    time.advance(1);
    EXPECT_EQ(stats.cpu().back(), 0.5);
}

TEST_F(SystemStatsTest, ThreeHotSamplesComplainOnceInTwentyMinutes)
{
    stats.onHot = [&] { ++complaints; };
    stats.startHeatWatch();
    stats.startHeatWatch();
    hotSamples({0.5}); // the first reading
    // A load needs an earlier reading to be measured against, so the 0.5 above yields no sample
    // and these are the first two hot ones. The 0.99 that follows completes the three and is the
    // figure that gets logged.
    hotSamples({0.86, 0.90});
    EXPECT_EQ(complaints, 0);
    hotSamples({0.99});
    EXPECT_EQ(complaints, 1);
    EXPECT_EQ(log.lines(QStringLiteral("stats")), QStringList{QStringLiteral("комп нагружен, процессор 99 %")});

    hotSamples({0.9, 0.9, 0.9, 0.9});
    EXPECT_EQ(complaints, 1) << "held off";
    time.advance(SystemStats::complaintHoldOff - 40); // idle ticks: no reading, the streak stands
    counters.work(900, 100);
    time.advance(SystemStats::heatInterval);
    EXPECT_EQ(complaints, 2) << "the unbroken streak complains at its first sample after the hold-off";
}

TEST_F(SystemStatsTest, AnEvenLoadOf85ResetsTheStreak)
{
    stats.onHot = [&] { ++complaints; };
    stats.startHeatWatch();
    // The limit must be exceeded, so 0.85 itself ends the streak begun by 0.86. After it, 0.90 and
    // 0.95 are two hot samples, and the 0.95 below is the third.
    hotSamples({0.5, 0.86, 0.85, 0.90, 0.95});
    EXPECT_EQ(complaints, 0);
    hotSamples({0.95});
    EXPECT_EQ(complaints, 1);
}

TEST_F(SystemStatsTest, TheHeatSwitchStopsBothChecksButNotTheCharts)
{
    defaults->set(QStringLiteral("setting.heat"), false);
    stats.onHot = [&] { ++complaints; };
    stats.startHeatWatch();
    // With the switch off the heat timer doesn't even read the processor, as the read count of 0
    // shows.
    hotSamples({0.5, 0.9, 0.9, 0.9});
    EXPECT_EQ(counters.processorReads, 0);
    stats.attach();
    // Loads of 99 % seen through an open view must not lead to a complaint either, yet all four
    // reach the chart.
    for (int i = 0; i < 4; ++i) {
        counters.work(99, 1);
        time.advance(1);
    }
    EXPECT_EQ(complaints, 0);
    EXPECT_EQ(stats.cpu().size(), 4);
}

TEST_F(SystemStatsTest, TheHeatTimerLeavesTheReadingToAnOpenTab)
{
    stats.startHeatWatch();
    stats.attach();
    const int reads = counters.processorReads;
    time.advance(SystemStats::heatInterval);
    // The open view reads once a second, so the count grows by the length of the heat interval. A
    // heat timer that read as well would make it one more.
    EXPECT_EQ(counters.processorReads, reads + int(SystemStats::heatInterval));
}

TEST(SystemStatsBytes, AreWrittenWithACommaWhateverTheLocale)
{
    const QLocale before;
    // English writes a decimal point, so a result that followed the default locale would show
    // "1.5". The default belongs to the whole process, which is why the old one is put back at the
    // end.
    QLocale::setDefault(QLocale(QLocale::English));
    const struct {
        double value;
        bool perSecond;
        const char* text;
    } cases[] = {
        {0, false, "0 Б"},          {999, false, "999 Б"},
        {1000, false, "1,0 КБ"},    {1536, false, "1,5 КБ"},
        {102400, false, "100 КБ"},  {1023999, false, "1000 КБ"},
        {1048576, false, "1,0 МБ"}, {2 * std::pow(1024.0, 4), false, "2,0 ТБ"},
        {1536, true, "1,5 КБ/с"},   {5 * std::pow(1024.0, 5), false, "5120 ТБ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemStats::bytes(c.value, c.perSecond), QString::fromUtf8(c.text)) << c.value;
    QLocale::setDefault(before);
}

} // namespace
