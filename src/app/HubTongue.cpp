#include "app/HubTongue.h"

#include "app/AppDelegate.h"
#include "app/HubCommands.h"
#include "app/HubEffects.h"
#include "app/NotchTongueView.h"
#include "app/TongueController.h"
#include "cat/brain/CatBrain.h"
#include "cat/cursor/CursorTracker.h"
#include "cat/roam/Roamer.h"
#include "cat/training/Training.h"
#include "expression/pranks/Prankster.h"
#include "expression/speech/Speech.h"
#include "shelf/panel/ShelfController.h"
#include "shell/CatSettings.h"
#include "shell/NotchGeometry.h"
#include "system/watchers/FullScreenWatcher.h"
#include "tabs/timers/CatTimer.h"

#include <QPointer>

namespace HubTongue {

void layOut(TongueController& tongue, const ScreenInfo& home)
{
    const Rect notch = NotchGeometry::notchRect(home);
    const bool fake = CatSettings::debugNoNotch() || home.safeAreaTopInset <= 0;
    tongue.setFrames(NotchGeometry::panelRect(notch), notch, fake);
}

void wire(AppDelegate& hub)
{
    QPointer<AppDelegate> guard(&hub);
    QPointer<TongueController> tongue(hub.tongue());
    tongue->canRun = [guard] { return guard && !guard->tongueHidden() && !guard->screenAsleep(); };
    if (NotchTongueView* view = hub.tongueView()) {
        view->trainingLevel = [guard] { return guard ? guard->training().level() : 1; };
        view->onTrick = [guard](Trick trick) {
            if (guard)
                HubCommands::performTrick(*guard, trick, HubCommands::menuTries);
        };
    }
    if (ShelfController* shelf = hub.shelf()) {
        tongue->shelfOpen = [shelf = QPointer<ShelfController>(shelf)] { return shelf && shelf->isOpen(); };
        // A ringing timer is silenced also without a tongue.
        shelf->onOpen = [guard, tongue] {
            if (guard) {
                guard->timers().silence();
                guard->block(Blocker::panel, true);
            }
            if (tongue)
                tongue->expand();
        };
        shelf->onClose = [guard, tongue] {
            // What waited for the panel comes as it closes.
            if (guard)
                guard->block(Blocker::panel, false);
            if (tongue)
                tongue->evaluate();
        };
    }
    hub.brain().onSleepChange = [guard, tongue](bool asleep) {
        if (tongue) {
            tongue->setAsleep(asleep);
            if (asleep || tongue->mode() != TongueMode::whenAsleep)
                tongue->evaluate();
            else
                tongue->expand();
        }
        if (!asleep && guard)
            HubEffects::wake(*guard);
    };
    hub.brain().onRest = [tongue] {
        if (tongue)
            tongue->evaluate();
    };
    // Laid out again now that its gates are set: the layout made with the
    // panel asked a tongue that had none yet.
    if (const std::optional<ScreenInfo> screen = hub.panelScreen())
        layOut(*tongue, *screen);
}

std::unique_ptr<CursorTracker> makeCursorTracker(AppDelegate& hub, const HubServices& services)
{
    auto tracker = std::make_unique<CursorTracker>(hub.brain(), hub.panel(), services.input, services.clock,
                                                   services.scheduler);
    // Speech and the prankster are made after the tracker starts, so they are looked up on each move.
    tracker->onMove = [guard = QPointer<AppDelegate>(&hub)](Point point) {
        if (!guard)
            return;
        if (guard->roamer())
            guard->roamer()->cursorMoved(point);
        // The top edge may reveal a hidden tongue before the tongue itself looks.
        guard->fullScreenWatcher().cursorMoved(point);
        if (guard->tongue())
            guard->tongue()->cursorMoved(point);
        if (guard->speech())
            guard->speech()->cursorMoved();
        if (guard->prankster())
            guard->prankster()->cursorMoved(point);
    };
    return tracker;
}

} // namespace HubTongue
