#include "app/HubSession.h"

#include "app/AppDelegate.h"
#include "app/TongueController.h"
#include "cat/brain/CatBrain.h"
#include "cat/cursor/CursorTracker.h"
#include "cat/roam/Roamer.h"
#include "cat/yarn/YarnToss.h"
#include "expression/speech/Speech.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/SessionEvents.h"
#include "shelf/panel/ShelfController.h"
#include "shell/NotchPanel.h"
#include "system/watchers/FullScreenWatcher.h"

namespace HubSession {

void observe(AppDelegate& hub, Screens& screens, SessionEvents& session)
{
    // Each connection dies with the hub, its context.
    AppDelegate* context = &hub;
    QObject::connect(&screens, &Screens::changed, context, [context] { context->showPanel(); });
    const auto pause = [context] { pauseCat(*context); };
    const auto resume = [context] { resumeCat(*context); };
    QObject::connect(&session, &SessionEvents::screensDidSleep, context, pause);
    QObject::connect(&session, &SessionEvents::sessionDidResignActive, context, pause);
    QObject::connect(&session, &SessionEvents::screensDidWake, context, resume);
    QObject::connect(&session, &SessionEvents::sessionDidBecomeActive, context, resume);
}

void pauseCat(AppDelegate& hub)
{
    hub.setScreenAsleep(true);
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
    hub.setScreenAsleep(false);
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
    // What the user had to see behind the full-screen window comes now.
    if (hub.speech())
        hub.speech()->gateOpened();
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
