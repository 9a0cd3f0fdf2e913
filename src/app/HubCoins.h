#pragma once

#include "app/HubServices.h"

#include <memory>

class AppDelegate;
class Coins;
class GameStats;
class Training;

// The hub's wiring of the coin ledger: made with the hub, its credits ring
// the coin sound and show in a bubble (the tongue out first, credits that
// come together one after the other), the hide quest is drawn only while
// the cat may hide, the note quest names the note key of the layout, and the
// games' medals and plays reach it (what they kept meanwhile is paid).
namespace HubCoins {

std::unique_ptr<Coins> makeCoins(HubServices& services, Training& training);
void wire(AppDelegate& hub, GameStats& games, HubServices& services);

} // namespace HubCoins
