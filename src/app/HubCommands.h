#pragma once

#include "cat/brain/Trick.h"

class AppDelegate;
struct SettingsActions;

// The hub's commands, which the menus, voice and the cat window end in.
// Each refuses silently while the cat is out of reach.
namespace HubCommands {

// How often the menus' tricks are asked again for a cat on its way home.
inline constexpr int menuTries = 3;

// The cat is out of reach of a command: a game runs, the screens sleep or
// the tongue is hidden.
bool outOfReach(const AppDelegate& hub);

// The cat's pose takes the photo.
void wire(AppDelegate& hub);

// A trick up to the cat's training level: done where the cat stands when it
// can, at home behind the tongue, or after calling a hanging or hopping cat
// home, asked again 1.5 s later up to `tries` more times.
void performTrick(AppDelegate& hub, Trick trick, int tries);

// A photo of the cat: the folded tongue comes out first, and a calm cat at
// home strikes a pose for it.
void takePhoto(AppDelegate& hub);
// The photo itself: onto the shelf with the shutter's sound and a bubble;
// nothing at all when no file could be made.
void snap(AppDelegate& hub);

// The shelf panel in its typing mode, on a new empty note.
void openNote(AppDelegate& hub);
// Calls a roaming cat home.
void callHome(AppDelegate& hub);
// What the cat window's pages ask of the hub.
SettingsActions settingsActions(AppDelegate& hub);

} // namespace HubCommands
