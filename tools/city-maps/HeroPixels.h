#pragma once

class CityGame;

// How much of the hero a drawn frame shows: the opaque pixels of his sprite
// that fall inside the frame, and how many of them the frame holds as he is
// drawn (his own colours, or the colour he blinks in while dead or
// charging). Read after render(), on a frame without shake (the shake moves
// the world by a drawn amount).
struct HeroPixels {
    bool sprite = false; // his dress has a sprite for his state
    int inFrame = 0;
    int shown = 0;

    static HeroPixels of(CityGame& game);
    // Drawn: a sprite, and at least a quarter of what of it lies in the
    // frame seen there (the dark levels' night dims him at the edge of his light).
    bool drawn() const { return sprite && (inFrame == 0 || 4 * shown >= inFrame); }
};
