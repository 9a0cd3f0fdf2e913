#pragma once

#include <memory>

class CatBrain;
class CatSpriteSheet;
class Clock;
class SoundPlayer;
class Speech;

// The hub's wiring of the cat and its companions: its sprites, its wardrobe
// at start, and what it says and sounds when something happens to it.
namespace HubCat {

// The sprite sheet, or nothing (logged): the views then draw a stand-in.
std::unique_ptr<CatSpriteSheet> loadSprites();
// Dresses the cat as the settings say and lets it start resting.
void dressAndRest(CatBrain& brain, const Clock& clock);
// The cat's moods play its sounds.
void wireSounds(CatBrain& brain, SoundPlayer& sounds);
// The cat's events (Caps Lock, a poke) are answered with a line and a sound.
void wireEvents(CatBrain& brain, Speech& speech, SoundPlayer& sounds);

} // namespace HubCat
