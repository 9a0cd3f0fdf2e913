#pragma once

class AppDelegate;
class Screens;
class SessionEvents;

// The hub's wiring of the screens and the session: the notch panel follows
// the home screen, and the cat pauses while the screens sleep or the session
// is locked or not in front, while a full-screen application hides the
// tongue, and while a game runs.
namespace HubSession {

void observe(AppDelegate& hub, Screens& screens, SessionEvents& session);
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
