#pragma once

#include "platform/input/HotKeys.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class AlertSounds;
class AppDelegate;
class CatTimer;
struct RunningTimer;

// The hub's wiring of the timers: the ring's sound and Space key, and how a
// ring or a timer missed while the app was closed reaches the user.
namespace HubTimers {

// At the hub's creation, so a ring sounds with or without a notch panel.
// `spaceKey` is held while a timer rings; it and `alerts` outlive `timers`.
void wireRing(CatTimer& timers, AlertSounds& alerts, HotKeys& hotKeys, std::optional<HotKey>& spaceKey);
// At launch: a ring and the missed timers are told through the cat.
void wireReactions(AppDelegate& hub);
// The three ticks a ring is felt by, seconds from its end.
inline constexpr std::array<double, 3> ringPulses{0, 0.3, 0.6};
// What speech knows the rings' bubbles by: rings that wait share one.
inline const QString ringKind = QStringLiteral("ring");
// «дзынь! Чай», «дзынь! Чай, Кофе и ещё 3», «дзынь! 5 мин ×2»: as many
// names as one bubble shows.
QString ringText(const QStringList& names);
// Timers rang: three ticks, then the cat is glad at home and names them in
// one bubble (one that nobody named gets a line of the timer topic). While
// something hides the cat (a game, the open panel, a full-screen window,
// the screen saver) the bubble waits for it to end; rings that wait join it.
void done(AppDelegate& hub, const QList<RunningTimer>& timers);
// Timers that ended while the app was closed, told once in one bubble, as
// a ring's is.
void missed(AppDelegate& hub, const QList<RunningTimer>& timers);

} // namespace HubTimers
