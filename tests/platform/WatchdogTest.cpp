#include "platform/log/Watchdog.h"
#include "support/LogCapture.h"
#include "support/QtPrint.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QEventLoop>

#include <utility>

namespace {

// The main thread's loop, on virtual clocks: a turn works for a while (and
// may sleep through a suspend meanwhile), then the loop goes back to waiting,
// and the wait may last. The test's loop ends each time it waits.
class WatchdogTest : public ::testing::Test {
protected:
    LogCapture log;
    VirtualTime time;
    // Seconds the machine was suspended: the uptime counts them, the awake clock does not.
    double suspended = 0;
    Watchdog watchdog{time, [this] { return time.uptime() - suspended; }};
    QEventLoop loop;
    bool ending = false;
    double waiting = 0;

    WatchdogTest()
    {
        // Heard after the watchdog: the turn is over and the wait begins.
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                         [this] {
                             if (!std::exchange(ending, false))
                                 return;
                             time.advance(std::exchange(waiting, 0));
                             loop.quit();
                         });
    }

    // One turn of the loop that works `seconds`, `asleep` of them suspended.
    void turn(double seconds, double asleep = 0)
    {
        QMetaObject::invokeMethod(
            &loop,
            [this, seconds, asleep] {
                suspended += asleep;
                time.advance(seconds);
                ending = true;
            },
            Qt::QueuedConnection);
        loop.exec();
    }
    // The loop waits `seconds` with nothing to do.
    void wait(double seconds)
    {
        waiting = seconds;
        ending = true;
        loop.exec();
    }
    QStringList lags() const { return log.lines(QStringLiteral("lag")); }
};

TEST_F(WatchdogTest, ALongTurnOfTheMainLoopIsLoggedAndTheStartsAreNot)
{
    turn(0.31);
    wait(Watchdog::firstWatch);
    turn(0.01);
    EXPECT_TRUE(lags().isEmpty()) << "the start's turns are neither judged nor held for later";

    const struct {
        const char* name;
        double waitBefore;
        double seconds;
        double asleep;
        const char* line; // nullptr: nothing logged
    } turns[] = {
        // Within the meter's thresholds, whose edges its own test holds.
        {"a quarter of a second", 0, 0.25, 0, nullptr},
        {"0.3125 s", 0, 0.3125, 0, "подвисание главного потока 312 мс"},
        // Each 5 s after the line before, so written at once.
        {"30 s, 28 of them suspended", 5, 30, 28, "пауза 30 с (комп спал)"},
        {"12.5 s awake", 5, 12.5, 0, "главный поток стоял 12 с (завис или был остановлен)"},
        {"an hour's wait, then a quick turn", 3600, 0.01, 0, nullptr},
    };
    QStringList expected;
    for (const auto& t : turns) {
        SCOPED_TRACE(t.name);
        wait(t.waitBefore);
        turn(t.seconds, t.asleep);
        if (t.line)
            expected.append(QString::fromUtf8(t.line));
        EXPECT_EQ(lags(), expected);
    }
}

} // namespace
