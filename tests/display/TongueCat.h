#pragma once

#include "app/HubCat.h"
#include "app/NotchTongueView.h"
#include "cat/brain/CatBrain.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "shell/CatHostingView.h"
#include "shell/NotchGeometry.h"
#include "shell/NotchPanel.h"
#include "shell/TongueState.h"

#include <memory>

// The cat on its tongue in the notch panel at the top centre of `home`,
// dressed from the settings and at rest, as the app shows it, for a probe
// that hosts one subsystem beside it.
struct TongueCat {
    TongueCat(const ScreenInfo& home, Clock& clock, Scheduler& scheduler, Random& random)
        : frame(NotchGeometry::panelRect(NotchGeometry::notchRect(home)))
        , brain(clock, scheduler, random)
        , panel(frame)
    {
        brain.setHomeOrigin(frame.origin());
        panel.setContentView(new CatHostingView(new NotchTongueView(brain, tongue, sheet.get(), std::nullopt)));
        panel.orderFrontRegardless();
        HubCat::dressAndRest(brain, clock);
    }

    const Rect frame;
    CatBrain brain;
    const std::unique_ptr<CatSpriteSheet> sheet = CatSpriteSheet::load();
    TongueState tongue;
    NotchPanel panel;
};
