#include "app/HubSession.h"

#include "app/AppDelegate.h"
#include "app/TongueController.h"
#include "cat/brain/CatBrain.h"
#include "cat/cursor/CursorTracker.h"
#include "cat/roam/Roamer.h"
#include "cat/yarn/YarnToss.h"
#include "expression/speech/Speech.h"
#include "shelf/panel/ShelfController.h"
#include "system/watchers/FullScreenWatcher.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/SessionEvents.h"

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
    if (hub.tracker())
        hub.tracker()->stop();
    if (hub.shelf())
        hub.shelf()->stop();
    if (hub.roamer())
        hub.roamer()->stop();
    if (hub.yarnToss())
        hub.yarnToss()->stop();
    hub.fullScreenWatcher().stop();
    hub.brain().pause();
}

void resumeCat(AppDelegate& hub)
{
    hub.setScreenAsleep(false);
    if (hub.speech())
        hub.speech()->unlocked();
    if (hub.tracker())
        hub.tracker()->start();
    if (hub.shelf())
        hub.shelf()->start();
    if (hub.roamer())
        hub.roamer()->start();
    if (hub.yarnToss())
        hub.yarnToss()->start();
    if (hub.panel())
        hub.fullScreenWatcher().start();
    // A cat the tucked-away tongue holds waits for the tongue.
    if (!hub.tongue() || !hub.tongue()->pausedBrain())
        hub.brain().resume();
}

} // namespace HubSession
