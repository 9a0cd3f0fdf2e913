/*
 * Makes the roamer and the yarn toss from the hub's parts, then fills the roamer's callbacks,
 * through which it asks and tells the hub things. Both wiring steps dereference the roamer, so it
 * must exist before either runs. The callbacks hold guarded pointers and have an answer ready for
 * when their target is gone.
 */
#include "app/HubRoam.h"

#include "app/AppDelegate.h"
#include "app/HubCommands.h"
#include "app/NotchTongueView.h"
#include "app/TongueController.h"
#include "cat/brain/CatBrain.h"
#include "cat/roam/Roamer.h"
#include "cat/training/Training.h"
#include "cat/yarn/YarnToss.h"
#include "expression/sound/SoundPlayer.h"

#include <QPointer>

namespace HubRoam {

std::unique_ptr<Roamer> makeRoamer(AppDelegate& hub, const HubServices& services)
{
    return std::make_unique<Roamer>(
        hub.brain(), hub.panel(), hub.sprites(),
        Roamer::Services{services.clock, services.scheduler, services.random, services.screens, services.windowList,
                         services.windows, services.applications, services.input, services.mover});
}

std::unique_ptr<YarnToss> makeYarnToss(AppDelegate& hub, const HubServices& services)
{
    return std::make_unique<YarnToss>(hub.brain(), hub.panel(),
                                      YarnToss::Services{services.clock, services.scheduler, services.random,
                                                         services.screens, services.windowList, services.input});
}

void wire(AppDelegate& hub)
{
    Roamer& roamer = *hub.roamer();
    // The toss is looked up now, not at each press: without one at this point, no point counts as
    // over the ball.
    roamer.overBall = [toss = QPointer<YarnToss>(hub.yarnToss())](Point p) { return toss && toss->isOver(p); };
    roamer.onClick = [guard = QPointer<AppDelegate>(&hub)] {
        if (!guard)
            return;
        guard->sounds().meow();
        guard->brain().roamPoke();
    };
    roamer.onSwat = [guard = QPointer<AppDelegate>(&hub)] {
        if (guard)
            guard->sounds().play(CatSound::swat);
    };
    // Level 1 stands in once the hub is gone.
    roamer.trainingLevel = [guard = QPointer<AppDelegate>(&hub)] { return guard ? guard->training().level() : 1; };
    roamer.trickAction = [guard = QPointer<AppDelegate>(&hub)](Trick trick) {
        if (guard)
            HubCommands::performTrick(*guard, trick, HubCommands::menuTries);
    };
    if (NotchTongueView* tongue = hub.tongueView())
        // The release of a carry reaches the tongue before the roamer's next tick has seen it.
        tongue->justLetGo = [roamer = QPointer<Roamer>(hub.roamer())] {
            // Both states count: still grabbing covers a release the roamer has not noticed yet,
            // just let go covers the moment after it has.
            return roamer && (roamer->grabbing() || roamer->justLetGo());
        };
}

void wireTongue(AppDelegate& hub)
{
    Roamer& roamer = *hub.roamer();
    // Only a quiet hub forbids an outing; a hub that is gone does not.
    roamer.allowed = [guard = QPointer<AppDelegate>(&hub)] { return !guard || !guard->quiet(); };
    roamer.prepare = [tongue = QPointer<TongueController>(hub.tongue()), guard = QPointer<AppDelegate>(&hub)] {
        if (!tongue || !guard)
            return true;
        // A cat asleep in a folded tongue is left folded, and the answer is still yes. Folded but
        // awake, or asleep with the tongue out, it goes on to `expand`, whose result is the
        // answer.
        if (tongue->collapsed() && guard->brain().posture() == Posture::sleep)
            return true;
        return tongue->expand();
    };
}

} // namespace HubRoam
