#pragma once

#include "app/HubServices.h"
#include "settings/window/SettingsActions.h"

#include <memory>

class AppDelegate;
class GameStats;
class SettingsWindow;

// The cat window the hub makes on its first `showCat`: the pages this build
// has (the wardrobe over the ledger and the sprite sheet, the games page over
// the games' records) with the actions the hub fills.
namespace HubCatWindow {

std::unique_ptr<SettingsWindow> make(AppDelegate& hub, HubServices& services, GameStats& games,
                                     SettingsActions actions);

} // namespace HubCatWindow
