#pragma once

#include "app/HubServices.h"

#include <memory>

class AppDelegate;
class Onboarding;

// The first-run introduction: made with the hub, its callbacks filled at
// launch, shown a second after it while "onboarded" is not set.
namespace HubOnboarding {

// How long after launch a new user's introduction comes up.
inline constexpr double showDelay = 1.0;

std::unique_ptr<Onboarding> make(AppDelegate& hub, const HubServices& services);
// `onWeather` starts the weather watcher the first time and refreshes it
// later; `onName` shows the new name wherever the name shows; `onFinish`
// opens the cat window on its home page. Then the introduction is shown
// `showDelay` seconds later unless the user has been through it.
void wire(AppDelegate& hub);
// Shows the introduction (see `Onboarding::show`), the menu's settings and
// quit keys working in it.
void show(AppDelegate& hub);

} // namespace HubOnboarding
