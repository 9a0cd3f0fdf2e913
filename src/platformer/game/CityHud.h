#pragma once

#include <array>

// Where the heads-up display covers the 400 × 240 frame: bands of frame
// pixels (top inclusive, bottom exclusive) across its whole width. The texts
// are set in points, so they take the most frame pixels at the smallest
// scale a laptop's screen gives the frame, two points a pixel; there, on
// their plates, the status line covers pixels 2-16, the boss's name 16-30
// (the doctor's, set lower, to 33) and the chase's countdown 14-32. The map
// checker keeps the play out from under these bands, which stay put while
// they show (MapChecker); a yellow message, which comes and goes, is placed
// by the drawing clear of the hero instead.
namespace CityHud {

enum class Shows {
    always,    // the status line, the heat, mana and boss bars
    bossFight, // the boss's name, while it fights
    chase,     // the chase's countdown, from the broken fish machine on
};

struct Band {
    const char* what;
    Shows shows;
    int top;
    int bottom;
};

inline constexpr std::array<Band, 3> bands{{
    {"the status line", Shows::always, 0, 16},
    {"the boss's name", Shows::bossFight, 16, 32},
    {"the chase's countdown", Shows::chase, 16, 32},
}};

// The boss's health bar, every boss's, the doctor's too: in the frame's top
// right corner, as the heat and mana bars keep its top left, clear of the
// status line (which reaches pixel 264 across at two points a pixel). Its
// fill is `fill` pixels long for `hp` of `most` hit points.
struct Bar {
    int x;
    int y;
    int w;
    int h;

    constexpr int fill(int hp, int most) const { return (hp > 0 ? hp : 0) * (w - 2) / most; }
};
inline constexpr Bar bossBar{273, 3, 122, 6};

} // namespace CityHud
