#pragma once

#include "cat/brain/Trick.h"
#include "cat/sprites/CatWear.h"
#include "system/watchers/InstallerWatcher.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class AppDelegate;
struct SystemEvent;

// How the cat answers what happens on the computer and among its companions:
// each reaction asks its gates in its own order over the hub's questions,
// brings the tongue out first where the cat answers at home, and then sends
// the cat an event and speaks. The watchers' callbacks that lead here are set
// where each is started (`HubWatchers`, `wireCompanions`).
namespace HubReactions {

// Seconds.
inline constexpr double downloadLead = 0.1;
inline constexpr double removedLineDelay = 2.5;
inline constexpr double removeFailedDelay = 0.3;
// A meeting closer than this has begun for the warning.
inline constexpr double meetingStartsWithin = 45;
// A warning the cat could not say yet is still said this long after its
// meeting began: the join button helps whoever is a little late.
inline constexpr double meetingGrace = 120;
// «открываю…» waits this long for the desktop to answer a join; past it the
// browser is taken to be on its way.
inline constexpr double openingWait = 5;

// The calendar's meeting warning and the training's level-up.
void wireCompanions(AppDelegate& hub);

// A screenshot or recording goes onto the shelf before any gate.
void systemEvent(AppDelegate& hub, const SystemEvent& event);
void cameraOn(AppDelegate& hub);
// The file goes onto the shelf whatever the cat is doing; only the bubble waits for it.
void downloaded(AppDelegate& hub, const QString& path);
void networkChanged(AppDelegate& hub, bool online);
void volumeReaction(AppDelegate& hub, bool max);
// Asks before removing; the tongue is not brought out for the offer.
void offerRemoval(AppDelegate& hub, const InstallerWatcher::Installer& installer);
// What the cat says to the removal's outcome: only the first word counts,
// so a removal that reports twice is answered once.
std::function<void(bool)> removalAnswer(AppDelegate& hub);
// The scarf rule applied to the weather's wear; the cat says something only about what it put on.
void wearChanged(AppDelegate& hub, CatWear wear);
// The scarf rule changed: a fixed rule applies to the weather's last wear at
// once, following the weather asks for it.
void scarfRuleChanged(AppDelegate& hub);

// "начинается: …" under 45 s, else "через N мин: …" (1 under two minutes, halves up).
QString meetingText(const QString& title, double secondsLeft);
// "пропущена встреча: …", for a warning never seen.
QString missedMeetingText(const QString& title);
// A meeting about to begin: an offer to join when it has a link, else a
// bubble in the minutes of its telling, however long speech kept it waiting.
// A tucked tongue is brought out first; while the cat is out or cannot be
// heard (a blocker holds, a video in front) it looks again
// (`Speech::whenOpen`: as the last blocker ends, else within 2 s) until the
// meeting is `meetingGrace` under way; then the give-up is logged and the
// user told once that the meeting was missed. An offer a blocker cuts short
// (answered none while one holds) looks again the same way.
void meetingSoon(AppDelegate& hub, const QString& title, const QDateTime& start,
                 const std::optional<QUrl>& link);
// Only web links are opened: the link comes from someone's invitation. The
// cat says it is opening until the desktop answers; when nothing opens it
// (no browser), the cat says so and the log says why.
void openMeetingLink(AppDelegate& hub, const QUrl& link);
// What the cat says meanwhile and then (one line of a bubble each).
inline const QString linkOpening = QStringLiteral("открываю…");
inline const QString linkNotOpened = QStringLiteral("не открыть встречу — браузера нет");
// "уровень N!", with " выучил «…»" for the tricks it unlocked.
QString levelText(int level, const QList<Trick>& tricks);
void levelUp(AppDelegate& hub, int level, const QList<Trick>& tricks);

// Gates the reactions share.
bool catOut(const AppDelegate& hub);
// True, with the "quiet" line naming the reaction, when the cat keeps quiet.
bool quietSkip(AppDelegate& hub, const char* reaction);
// One tactile tick of the level-change pattern, with its switch on.
void pulse(AppDelegate& hub);

} // namespace HubReactions
