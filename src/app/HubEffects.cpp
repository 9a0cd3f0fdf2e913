/*
 * Carries the points of the cat's tricks from the brain to the effects that draw them, and sends a
 * firework's burst back to the brain as a haptic. The callbacks stay stored in the brain and the
 * fireworks, so they hold the hub weakly and do nothing once it has gone.
 */
#include "app/HubEffects.h"

#include "app/AppDelegate.h"
#include "cat/brain/CatBrain.h"
#include "expression/effects/CornerWeb.h"
#include "expression/effects/FireBreath.h"
#include "expression/effects/FireColors.h"
#include "expression/effects/Fireworks.h"
#include "expression/effects/PawSignal.h"
#include "shell/NotchPanel.h"

#include <QPointer>

namespace HubEffects {

void wire(AppDelegate& hub)
{
    QPointer<AppDelegate> guard(&hub);
    CatBrain& brain = hub.brain();
    brain.onFirework = [guard](Point from, Point to) {
        if (guard)
            guard->fireworks().launch(from, to);
    };
    // The brain's `onHaptic` is looked up at each burst and may be empty; calling an empty
    // function would throw.
    hub.fireworks().onBurst = [guard] {
        if (guard && guard->brain().onHaptic)
            guard->brain().onHaptic(CatHaptic::tap);
    };
    // The colours are settled once, when the breath starts, but the mouth is given as a function,
    // so its place can be asked again while the fire lasts. No value comes back once the brain has
    // gone.
    brain.onFire = [guard, cat = QPointer<CatBrain>(&brain)](Point mouth, Point target) {
        const FireColors colors = cat ? FireColors::of(cat->skin()) : FireColors{};
        if (!guard)
            return;
        guard->fireBreath().breathe(mouth, target, colors, [cat]() -> std::optional<CatBrain::Mouth> {
            return cat ? cat->fireMouth() : std::nullopt;
        });
    };
    brain.onWebShot = [guard, cat = QPointer<CatBrain>(&brain)](Point from, bool facingRight) {
        if (!guard)
            return;
        // The screen is looked up at each shot, so a panel that has moved to another screen takes
        // the web with it. Without a screen nothing is drawn.
        const std::optional<ScreenInfo> screen = guard->panelScreen();
        if (!screen)
            return;
        if (cat && cat->skin() == CatSkin::guardian)
            guard->pawSignal().show(from, facingRight, screen->visibleFrame);
        else
            guard->cornerWeb().shoot(from, facingRight, screen->visibleFrame);
    };
}

void wake(AppDelegate& hub)
{
    hub.cornerWeb().clear();
    hub.pawSignal().clear();
}

} // namespace HubEffects
