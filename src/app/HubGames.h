#pragma once

class AppDelegate;
class GameController;
class GameStats;
class Training;

// The hub's wiring of the mini-games: the game's cat is drawn from the cat's
// sprite sheet, the cat leaves the notch while a game holds the screen, and
// what games earn the cat reaches its training.
namespace HubGames {

// The platformer sits above the games' library: the controller gets its
// maker with the hub itself, before the menus ask which games the build offers.
void wireMaker(GameController& games);
void wire(AppDelegate& hub);
// Games' training points go to `training`, the ones kept while nothing took them first.
void wireTraining(GameStats& stats, Training& training);
// A game took the screen (the game blocker began): the cat and the cursor
// tracker rest, the cat hides.
void started(AppDelegate& hub);
// The game is gone: the cat comes back, and wakes unless the screens sleep.
void ended(AppDelegate& hub);

} // namespace HubGames
