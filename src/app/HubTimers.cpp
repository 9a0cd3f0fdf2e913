#include "app/HubTimers.h"

#include "app/AppDelegate.h"
#include "app/HubCommands.h"
#include "app/HubReactions.h"
#include "cat/brain/CatBrain.h"
#include "expression/sound/AlertSounds.h"
#include "expression/speech/Speech.h"
#include "platform/input/KeyCodes.h"
#include "tabs/timers/CatTimer.h"

#include <QPointer>

namespace HubTimers {

namespace {

// A line for the cat to tell: after the tongue is out where the cat can be
// seen, else at once, speech keeping it until the cat can be. The tongue is
// not called out for a cat nobody sees.
void tellSeen(AppDelegate& hub, bool seen, const std::function<void()>& tell)
{
    if (seen)
        hub.tongueFirst(tell);
    else
        tell();
}

} // namespace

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
    hub.timers().onFinish = [guard](const QList<RunningTimer>& timers) {
        if (guard)
            done(*guard, timers);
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

QString ringText(const QStringList& names)
{
    return Speech::naming(QStringLiteral("дзынь! "), names, BubbleStyle::happy);
}

void done(AppDelegate& hub, const QList<RunningTimer>& timers)
{
    // Felt whatever the cat may show.
    for (double at : ringPulses)
        hub.after(at, [guard = QPointer<AppDelegate>(&hub)] {
            if (guard)
                HubReactions::pulse(*guard);
        });
    if (timers.isEmpty())
        return;
    QStringList names;
    for (const RunningTimer& timer : timers)
        names.append(timer.name);
    // One timer nobody named gets a line of the timer topic.
    const bool unnamed = timers.size() == 1 && timers.first().name == CatTimer::label(timers.first().seconds);
    // Out of reach (a game, a full-screen window, the screens asleep) the cat
    // rests unseen: speech keeps the line until it can be seen.
    const bool seen = !HubCommands::outOfReach(hub);
    const auto told = [guard = QPointer<AppDelegate>(&hub), names, unnamed, seen] {
        if (!guard || !guard->speech())
            return;
        if (seen && guard->brain().place() == CatPlace::home)
            guard->brain().send(CatEvent::plain(CatEventKind::happy));
        const std::optional<QString> plain =
            unnamed ? guard->speech()->line(SpeechTopic::timerDone) : std::nullopt;
        guard->speech()->tell(ringKind, names, [plain](const QStringList& all) {
            if (all.size() == 1 && plain)
                return Speech::Line{*plain, style(SpeechTopic::timerDone)};
            return Speech::Line{ringText(all), BubbleStyle::happy};
        });
    };
    tellSeen(hub, seen, told);
}

void missed(AppDelegate& hub, const QList<RunningTimer>& timers)
{
    // The engine has logged them; the user hears of them once, like a ring,
    // in words short enough to leave the bubble room for names.
    if (timers.isEmpty())
        return;
    QStringList names;
    for (const RunningTimer& timer : timers)
        names.append(QStringLiteral("«") + timer.name + QStringLiteral("»"));
    const QString text = Speech::naming(QStringLiteral("без меня вышло время: "), names, BubbleStyle::think);
    tellSeen(hub, !HubCommands::outOfReach(hub), [guard = QPointer<AppDelegate>(&hub), text] {
        if (guard)
            guard->tell(text, BubbleStyle::think);
    });
}

} // namespace HubTimers
