#pragma once

#include "platform/log/StallMeter.h"
#include "platform/time/Clock.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <functional>
#include <optional>

// Watches the main thread from inside its own loop, so a resting thread
// costs it nothing: each turn of the loop that does work is timed, from the
// first event it handles (a Qt event or an X event) to the moment it goes
// back to waiting, and the meter judges it. The turns of the first 5 s, the
// start's own, are not judged. Made on the main thread, before its loop runs.
class Watchdog final : public QObject, public QAbstractNativeEventFilter {
public:
    // Seconds on a clock that stops while the machine sleeps.
    using AwakeClock = std::function<double()>;

    // On the system's clocks.
    Watchdog();
    // On the given ones: `clock`'s uptime counts a suspend, `awake` does not.
    Watchdog(const Clock& clock, AwakeClock awake);

    static constexpr double firstWatch = 5.0;

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Stamp {
        double uptime;
        double awake;
    };
    Stamp stamp() const;
    void working();
    void turnEnded();

    SystemClock systemClock_;
    const Clock& clock_;
    AwakeClock awake_;
    StallMeter meter_;
    double watchFrom_;
    // When the turn under way began to work; none while the loop waits.
    std::optional<Stamp> busySince_;
};
