// The stored timer state: the engine restores it (setting aside what it
// cannot read), shows and runs what it restored, and what it saves reads back
// the same.

#include "FuzzSupport.h"

#include "platform/storage/Defaults.h"
#include "platform/time/VirtualTime.h"
#include "tabs/timers/CatTimer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = FuzzSupport::bytesOf(data, size);
    // The first read may skip entries, but the second reads what toJson() wrote and so must skip
    // none. Timers, favorites and recent ones are compared apart, so a loss in one list shows.
    if (const std::optional<CatTimer::SavedRead> read = CatTimer::readSaved(bytes)) {
        const CatTimer::Saved& saved = read->saved;
        const std::optional<CatTimer::SavedRead> again = CatTimer::readSaved(saved.toJson());
        if (!again || again->skipped > 0 || again->saved.timers != saved.timers
            || again->saved.favorites != saved.favorites || again->saved.recent != saved.recent)
            FuzzSupport::broken("the timer state changed across a save");
    }

    VirtualTime time;
    Defaults defaults;
    defaults.set(QStringLiteral("timer.state"), bytes);
    CatTimer engine(time, time, defaults);
    // Set before the clock runs what is due, so that timers reported as missed from there find a
    // listener.
    engine.onMissed = [](const QList<RunningTimer>& missed) {
        for (const RunningTimer& t : missed)
            (void)CatTimer::label(t.seconds);
    };
    time.runDue();
    for (const RunningTimer& t : engine.timers()) {
        (void)CatTimer::text(t.timeLeft(time.now()));
        (void)t.progress(time.now());
        (void)CatTimer::color(t.color);
        (void)CatTimer::label(t.seconds);
    }
    // Empty when no timer was restored. The optional holds a copy, so its id stays good while the
    // calls below change the engine's own timers.
    if (const std::optional<RunningTimer> first = engine.nearest()) {
        engine.add(first->id, 60);
        engine.pause(first->id);
        engine.resume(first->id);
    }
    for (const TimerPreset& preset : engine.favorites())
        (void)engine.start(preset);
    // An hour passes at once on the virtual clock, letting shorter timers run out before
    // silence(). Nothing is compared after this: the run just has to get through.
    time.advance(3600);
    engine.silence();
    return 0;
}
