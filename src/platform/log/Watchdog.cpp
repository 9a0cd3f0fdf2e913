/*
 * Turns the main loop's events into timed turns for the stall meter. The event filters stamp a
 * turn's beginning, and the dispatcher's signal before it blocks closes the turn and passes on
 * both durations.
 */
#include "platform/log/Watchdog.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <chrono>

namespace {

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

// Only a reference to systemClock_ is passed on here; being declared first, it is constructed
// before watchFrom_ reads its uptime.
Watchdog::Watchdog()
    : Watchdog(systemClock_, steadySeconds)
{
}

Watchdog::Watchdog(const Clock& clock, AwakeClock awake)
    : clock_(clock)
    , awake_(std::move(awake))
    , meter_(clock)
    , watchFrom_(clock.uptime() + firstWatch)
{
    // Direct, so the turn is closed before the loop sleeps.
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
        connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, &Watchdog::turnEnded, Qt::DirectConnection);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        app->installNativeEventFilter(this);
    }
}

Watchdog::Stamp Watchdog::stamp() const
{
    return {clock_.uptime(), awake_()};
}

bool Watchdog::eventFilter(QObject*, QEvent*)
{
    working();
    return false;
}

bool Watchdog::nativeEventFilter(const QByteArray&, void*, qintptr*)
{
    working();
    return false;
}

void Watchdog::working()
{
    // Later events of the same turn keep the first stamp.
    if (!busySince_)
        busySince_ = stamp();
}

void Watchdog::turnEnded()
{
    if (!busySince_)
        return;
    const Stamp start = *busySince_;
    busySince_.reset();
    // The start's own turns: it is slow by nature, and was never watched.
    if (start.uptime < watchFrom_)
        return;
    const Stamp end = stamp();
    meter_.measured(end.uptime - start.uptime, end.awake - start.awake);
}
