#include "app/HubCommands.h"

#include "app/AppDelegate.h"
#include "cat/brain/CatBrain.h"
#include "cat/brain/CatEvent.h"
#include "cat/training/Training.h"

#include <QPointer>

namespace HubCommands {

namespace {

// How long a cat called home gets before the trick is asked again.
constexpr double trickRetryDelay = 1.5;

} // namespace

bool outOfReach(const AppDelegate& hub)
{
    return hub.gameRuns() || hub.screenAsleep() || hub.tongueHidden();
}

void performTrick(AppDelegate& hub, Trick trick, int tries)
{
    if (outOfReach(hub))
        return;
    if (hub.training().level() < unlockLevel(trick)) {
        hub.bubble(QStringLiteral("ещё не умею «%1» — с %2 уровня").arg(title(trick)).arg(unlockLevel(trick)),
                   BubbleStyle::think);
        return;
    }
    CatBrain& brain = hub.brain();
    if (brain.canTrickOutside()) {
        brain.roamTrick(trick);
        return;
    }
    if (brain.place() == CatPlace::out) {
        if (hub.roamer())
            brain.roamComeHome();
        if (tries >= 1) {
            QPointer<AppDelegate> guard(&hub);
            hub.after(trickRetryDelay, [guard, trick, tries] {
                if (guard)
                    performTrick(*guard, trick, tries - 1);
            });
        }
        return;
    }
    QPointer<CatBrain> cat(&brain);
    hub.tongueFirst([cat, trick] {
        if (cat)
            cat->send(CatEvent::trick(trick));
    });
}

} // namespace HubCommands
