#pragma once

class AppDelegate;
class Screens;
class SessionEvents;

// The hub's wiring of the screens and the session: the notch panel follows
// the home screen, and the cat pauses while the screens sleep or the session
// is locked or not in front.
namespace HubSession {

void observe(AppDelegate& hub, Screens& screens, SessionEvents& session);
void pauseCat(AppDelegate& hub);
void resumeCat(AppDelegate& hub);

} // namespace HubSession
