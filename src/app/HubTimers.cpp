#include "app/HubTimers.h"

#include "app/AppDelegate.h"
#include "app/HubReactions.h"
#include "cat/brain/CatBrain.h"
#include "expression/sound/AlertSounds.h"
#include "expression/speech/Speech.h"
#include "platform/input/KeyCodes.h"
#include "tabs/timers/CatTimer.h"

#include <QPointer>

namespace HubTimers {

void wireRing(CatTimer& timers, AlertSounds& alerts, HotKeys& hotKeys, std::optional<HotKey>& spaceKey)
{
    // The hub's parts die in reverse order: these closures go with the
    // timers, before the key and the sounds they hold.
    timers.playSound = [&alerts](const QString& name) { alerts.play(name); };
    timers.holdSpaceKey = [&hotKeys, &spaceKey](std::function<void()> pressed) {
        spaceKey = hotKeys.add(KeyCode::space, 0, std::move(pressed));
        return spaceKey.has_value();
    };
    timers.releaseSpaceKey = [&spaceKey] { spaceKey.reset(); };
}

void wireReactions(AppDelegate& hub)
{
    QPointer<AppDelegate> guard(&hub);
    hub.timers().onFinish = [guard](const RunningTimer& timer) {
        if (guard)
            done(*guard, timer);
    };
    // Handed over on the launch's first turn, before the cat can speak.
    hub.timers().onMissed = [guard](const QList<RunningTimer>& timers) {
        if (guard)
            guard->afterFirstPaint([guard, timers] {
                if (guard)
                    missed(*guard, timers);
            });
    };
}

void done(AppDelegate& hub, const RunningTimer& timer)
{
    // Felt whatever the cat may show.
    for (double at : ringPulses)
        hub.after(at, [guard = QPointer<AppDelegate>(&hub)] {
            if (guard)
                HubReactions::pulse(*guard);
        });
    if (hub.screenAsleep() || hub.gameRuns() || hub.tongueHidden())
        return;
    hub.tongueFirst([guard = QPointer<AppDelegate>(&hub), name = timer.name, seconds = timer.seconds] {
        if (!guard)
            return;
        if (guard->brain().place() == CatPlace::home)
            guard->brain().send(CatEvent::plain(CatEventKind::happy));
        if (name != CatTimer::label(seconds))
            guard->tell(QStringLiteral("дзынь! ") + name, BubbleStyle::happy);
        else if (guard->speech())
            guard->speech()->tell(SpeechTopic::timerDone);
    });
}

void missed(AppDelegate& hub, const QList<RunningTimer>& timers)
{
    // The engine has logged them; the user hears of them once, like a ring.
    if (timers.isEmpty() || hub.screenAsleep() || hub.gameRuns())
        return;
    QStringList names;
    for (const RunningTimer& timer : timers)
        names.append(QStringLiteral("«") + timer.name + QStringLiteral("»"));
    const QString text =
        QStringLiteral("пока меня не было, вышло время: ") + names.join(QStringLiteral(", "));
    hub.tongueFirst([guard = QPointer<AppDelegate>(&hub), text] {
        if (guard)
            guard->tell(text, BubbleStyle::think);
    });
}

} // namespace HubTimers
