#pragma once

#include "app/HubServices.h"

#include <memory>

class AppDelegate;
class CatBrain;
class Haptics;
class CatSpriteSheet;
class Clock;
class SoundPlayer;
class Speech;

// The hub's wiring of the cat and its companions: its sprites, its wardrobe
// at start, and what it says and sounds when something happens to it.
namespace HubCat {

// The sprite sheet, or nothing (logged): the views then draw a stand-in.
std::unique_ptr<CatSpriteSheet> loadSprites(const HubServices& services);
// The stored hat when it is in season today, else none.
void wearStoredHat(CatBrain& brain, const Clock& clock);
// Dresses the cat as the settings say and lets it start resting.
void dressAndRest(CatBrain& brain, const Clock& clock);
// The cat's moods play its sounds; its haptics are felt with "setting.haptics" on.
void wireSounds(CatBrain& brain, SoundPlayer& sounds);
void wireHaptics(CatBrain& brain, Haptics& haptics);
// The cat's events (Caps Lock, a poke) are answered with a line and a sound.
void wireEvents(CatBrain& brain, Speech& speech, SoundPlayer& sounds);
// Petting trains the cat; the end of hide-and-seek is remarked on 2.5 s later.
void wirePlay(AppDelegate& hub);

} // namespace HubCat
