#pragma once

#include "app/Blockers.h"

class AppDelegate;
class Screens;
class SessionEvents;

// The hub's wiring of the screens and the session, and the one place where
// what hides the cat is counted: the screens asleep, the session locked, a
// full-screen window over the tongue, a game and the open shelf panel each
// begin and end through `AppDelegate::block`, which lands in `blocked`. The
// notch panel follows the home screen.
namespace HubSession {

void observe(AppDelegate& hub, Screens& screens, SessionEvents& session);
// A blocker began or ended (the hub's set holds it already). The cat pauses
// and resumes by its cause: the screens and the session as one, the first to
// begin pausing and the last to end resuming (a lid closed on a locked
// session wakes at the lock screen, and the cat waits for the unlock). What
// must be seen follows one rule: shown only when no blocker holds, and one
// on screen as a blocker begins is cut short and told again once the last
// has ended (`Speech::cutShort`, `Speech::gateOpened`).
void blocked(AppDelegate& hub, Blocker blocker, bool holds);
// The tracker, roaming and the shelf rest with the cat; the yarn toss keeps going.
void pauseCat(AppDelegate& hub);
// While a game runs the wake restarts only speech, the shelf and the
// full-screen watcher; the game's end brings back the cat and the rest.
void resumeCat(AppDelegate& hub);
// Follows the hub's `tongueHidden`: hiding closes the shelf, pauses the cat
// and orders the notch panel out; showing orders it in and resumes the cat
// unless the tongue holds it or a game runs, whatever the screens.
void tongueHiddenChanged(AppDelegate& hub);
// The cursor tracker, roaming and the yarn toss, each where it exists.
void stopCompanions(AppDelegate& hub);
void startCompanions(AppDelegate& hub);
void resumeUnlessTongueHolds(AppDelegate& hub);

} // namespace HubSession
