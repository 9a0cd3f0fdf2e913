#pragma once

#include "cat/brain/Trick.h"

class AppDelegate;

// The hub's commands, which the menus, voice and the cat window end in.
namespace HubCommands {

// The cat is out of reach of a command: a game runs, the screens sleep or
// the tongue is hidden.
// How often the menus' tricks are asked again for a cat on its way home.
inline constexpr int menuTries = 3;

bool outOfReach(const AppDelegate& hub);

// A trick up to the cat's training level: done where the cat stands when it
// can, at home behind the tongue, or after calling a hanging or hopping cat
// home, asked again 1.5 s later up to `tries` more times.
void performTrick(AppDelegate& hub, Trick trick, int tries);

} // namespace HubCommands
