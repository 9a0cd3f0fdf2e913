#pragma once

class AppDelegate;

// The hub's wiring of the mini-games: the game's cat is drawn from the cat's
// sprite sheet, and the cat leaves the notch while a game holds the screen.
namespace HubGames {

void wire(AppDelegate& hub);
// A game took the screen: the cat and the cursor tracker rest, the cat hides.
void started(AppDelegate& hub);
// The game is gone: the cat comes back, and wakes unless the screens sleep.
void ended(AppDelegate& hub);

} // namespace HubGames
