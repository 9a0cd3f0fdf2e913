#pragma once

#include "cat/brain/Trick.h"
#include "shell/TongueMode.h"

#include <functional>

// What the cat window's pages ask of the rest of the application, filled by
// the hub when it builds the window; a page calls one after writing the
// setting it concerns. An unset callback does nothing. The games page is
// handed in ready-made (the games sit above this layer), with its `play`.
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
    std::function<void()> photo;
    std::function<void()> callHome;
    std::function<void()> openNote;
    std::function<void()> onboarding;
    std::function<void(Trick)> trick;

    // Runs a callback when it is set.
    template <class F, class... Args>
    static void call(const F& callback, Args&&... args)
    {
        if (callback)
            callback(std::forward<Args>(args)...);
    }
};
