#pragma once

#include "cat/brain/Trick.h"
#include "games/kinds/GameKind.h"
#include "shell/TongueMode.h"

#include <functional>

// What the cat window's pages ask of the rest of the app, filled by the hub
// when it makes the window: each is called after the page changed the stored
// setting it names (or when the user asks for the thing), and the hub
// carries it out. A member whose feature this build lacks is empty, so a
// page calls it only when set (`call`).
struct SettingsActions {
    std::function<void(TongueMode)> tongueMode;
    std::function<void()> scarf;
    std::function<void()> cleanup;
    std::function<void()> name;
    std::function<void()> skin;
    std::function<void()> hat;
    std::function<void()> neck;
    std::function<void()> bed;
    std::function<void()> yarn;
    std::function<void(GameKind)> play;
    std::function<void()> photo;
    std::function<void()> callHome;
    std::function<void()> openNote;
    std::function<void()> onboarding;
    std::function<void()> openAbout;
    std::function<void(Trick)> trick;

    // Runs a callback when it is set.
    template <class F, class... Args>
    static void call(const F& callback, Args&&... args)
    {
        if (callback)
            callback(std::forward<Args>(args)...);
    }
};
