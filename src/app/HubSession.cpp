#include "app/HubSession.h"

#include "app/AppDelegate.h"
#include "app/HubGames.h"
#include "app/TongueController.h"
#include "cat/brain/CatBrain.h"
#include "cat/cursor/CursorTracker.h"
#include "cat/roam/Roamer.h"
#include "cat/yarn/YarnToss.h"
#include "expression/speech/Speech.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/SessionEvents.h"
#include "platform/log/DebugLog.h"
#include "shelf/panel/ShelfController.h"
#include "shell/NotchPanel.h"
#include "system/watchers/FullScreenWatcher.h"

namespace HubSession {

void observe(AppDelegate& hub, Screens& screens, SessionEvents& session)
{
    // Each connection dies with the hub, its context.
    AppDelegate* context = &hub;
    QObject::connect(&screens, &Screens::changed, context, [context] { context->showPanel(); });
    const auto blocking = [context](Blocker blocker, bool holds) {
        return [context, blocker, holds] { context->block(blocker, holds); };
    };
    QObject::connect(&session, &SessionEvents::screensDidSleep, context, blocking(Blocker::asleep, true));
    QObject::connect(&session, &SessionEvents::screensDidWake, context, blocking(Blocker::asleep, false));
    QObject::connect(&session, &SessionEvents::sessionDidResignActive, context,
                     blocking(Blocker::locked, true));
    QObject::connect(&session, &SessionEvents::sessionDidBecomeActive, context,
                     blocking(Blocker::locked, false));
}

void blocked(AppDelegate& hub, Blocker blocker, bool holds)
{
    switch (blocker) {
    case Blocker::asleep:
    case Blocker::locked: {
        // One pause for both: speech stops with it and starts with its end.
        const Blocker other = blocker == Blocker::asleep ? Blocker::locked : Blocker::asleep;
        const bool still = hub.blockers().holds(other);
        if (holds)
            DebugLog::write("session", "пауза:", blocker);
        else if (still)
            DebugLog::write("session", "конец паузы:", blocker, "ещё держит:", other);
        else
            DebugLog::write("session", "конец паузы:", blocker);
        if (!still)
            holds ? pauseCat(hub) : resumeCat(hub);
        return;
    }
    case Blocker::fullScreen:
        tongueHiddenChanged(hub);
        break;
    case Blocker::game:
        holds ? HubGames::started(hub) : HubGames::ended(hub);
        break;
    case Blocker::panel:
        break;
    }
    Speech* speech = hub.speech();
    if (!speech)
        return;
    if (holds)
        speech->cutShort();
    else if (!hub.blockers().any())
        speech->gateOpened();
}

void pauseCat(AppDelegate& hub)
{
    if (hub.speech())
        hub.speech()->locked();
    hub.fullScreenWatcher().stop();
    // The yarn toss keeps going: a ball in flight lands, and the paused cat
    // refuses to fetch it.
    if (hub.tracker())
        hub.tracker()->stop();
    if (hub.roamer())
        hub.roamer()->stop();
    if (hub.shelf())
        hub.shelf()->stop();
    hub.brain().pause();
}

void resumeCat(AppDelegate& hub)
{
    if (hub.speech())
        hub.speech()->unlocked();
    if (hub.shelf())
        hub.shelf()->start();
    if (hub.panel())
        hub.fullScreenWatcher().start();
    // The cat stays hidden over a game: the game's end brings back the rest.
    if (hub.gameRuns())
        return;
    if (!hub.tongueHidden())
        resumeUnlessTongueHolds(hub);
    // The yarn toss too, which a game that ended in sleep left stopped.
    startCompanions(hub);
}

void tongueHiddenChanged(AppDelegate& hub)
{
    if (hub.tongueHidden()) {
        if (hub.shelf())
            hub.shelf()->close();
        hub.brain().pause();
        if (hub.panel())
            hub.panel()->hide();
        return;
    }
    if (hub.panel())
        hub.panel()->orderFrontRegardless();
    // Over a game (a switch away from its full-screen window shows the
    // tongue) the cat stays paused and hidden: the game's end resumes it.
    if (!hub.gameRuns())
        resumeUnlessTongueHolds(hub);
}

void stopCompanions(AppDelegate& hub)
{
    if (hub.tracker())
        hub.tracker()->stop();
    if (hub.roamer())
        hub.roamer()->stop();
    if (hub.yarnToss())
        hub.yarnToss()->stop();
}

void startCompanions(AppDelegate& hub)
{
    if (hub.tracker())
        hub.tracker()->start();
    if (hub.roamer())
        hub.roamer()->start();
    if (hub.yarnToss())
        hub.yarnToss()->start();
}

void resumeUnlessTongueHolds(AppDelegate& hub)
{
    // A cat the tucked-away tongue holds waits for the tongue.
    if (!hub.tongue() || !hub.tongue()->pausedBrain())
        hub.brain().resume();
}

} // namespace HubSession
