#pragma once

#include "games/pixel/PixelSprite.h"

#include <array>
#include <cstdint>
#include <string_view>

// The platformer's art, all made in code: the fixed drawings (character rows,
// outlined in 0x1A1428 unless a palette says otherwise), each made once on
// first use and kept, and the generators of the world's tiles, skies, strips
// and moving platforms, which make a new sprite on every call, the same
// pixels for the same arguments. Main thread only.
namespace CityArt {

inline constexpr std::uint32_t outline = 0x1A1428;
inline constexpr int tileSize = 16;

// Fixed drawings.
const PixelSprite& hook();    // 9 × 7, a silver ring a rope hooks to
const PixelSprite& hookLit(); // the same ring in gold
const PixelSprite& fish();    // 10 × 6, the mini-game's fish
const PixelSprite& vacuum();  // 16 × 10, a robot vacuum with one eye

// clang-format off
inline constexpr std::array<std::string_view, 10> pigeonRows{
    "...KKKKKKKK.....",
    ".......K........",
    "...KKKKKK.......",
    "..KgKKgggK......",
    ".KoKKgggggKKKK..",
    "..KKggggggggggK.",
    "....KGGGGGGGGgKK",
    ".....KKGGGGGKKK.",
    ".......K..K.....",
    ".......K..K.....",
};
// clang-format on
inline constexpr std::array<PixelInk, 4> pigeonPalette{
    {{'K', outline}, {'g', 0xA8A8B8}, {'G', 0x787890}, {'o', 0xF0A030}}};
// Walking left; the second frame flaps its wing in the top row.
const std::array<PixelSprite, 2>& pigeon();

const PixelSprite& cucumber();                // 8 × 11, the mini-game's cucumber
const PixelSprite& cageBars();                // 16 × 16, a cage front
const PixelSprite& kitten();                  // 8 × 9, the mini-game's cat head in a kitten's colours
const PixelSprite& chaser();                  // 64 × 50, the hooded rider on a huge vacuum, facing right
const PixelSprite& heart();                   // 7 × 7
const std::array<PixelSprite, 2>& coin();     // 8 × 8: face-on, edge-on
const PixelSprite& kittenIce();               // 16 × 16, a clear ice block, open inside
const PixelSprite& snowvac();                 // 16 × 12, the vacuum in icy blue under a snow cap
const PixelSprite& icicle();                  // 6 × 14
const std::array<PixelSprite, 2>& snowman();  // 16 × 20; the second raises a stick
const std::array<PixelSprite, 2>& frostBat(); // 16 × 8: wings up, wings down
const PixelSprite& brazier();                 // 16 × 16, the top six rows left for the flame
const PixelSprite& golem();                   // 20 × 22
const PixelSprite& buoy();                    // 32 × 10
const std::array<PixelSprite, 2>& gull();     // 16 × 10, flying left: wings up, wings down
const PixelSprite& bolt();                    // 4 × 5
const PixelSprite& plank();                   // 16 × 6
const PixelSprite& driller();                 // 16 × 15
const PixelSprite& pumpkin();                 // 12 × 10, carved and glowing
const PixelSprite& pumpkinPlain();            // 9 × 7
const PixelSprite& star();                    // 11 × 7
const std::array<PixelSprite, 2>& bat();      // 16 × 10: wings up, wings down
const PixelSprite& thorns();                  // 8 × 11
const std::array<PixelSprite, 2>& spark();    // 3 × 3, no outline
const std::array<PixelSprite, 2>& soot();     // 16 × 10
const PixelSprite& stove();                   // 16 × 16, the stove tile under an updraft

// Yellow, pink, green, sky blue, lilac, cream.
inline constexpr std::array<std::uint32_t, 6> fireworkColors{0xF8D848, 0xF05090, 0x8CF070,
                                                             0x70C8F8, 0xC890F8, 0xFFFCE0};

// Skies: fully opaque, w × h (the levels ask for 400 × 240).
PixelSprite sky(int w, int h);
PixelSprite sunsetSky(int w, int h);
PixelSprite highSky(int w, int h);
PixelSprite stormSky(int w, int h, bool flash);
PixelSprite harborSky(int w, int h);
PixelSprite witchSky(int w, int h);
PixelSprite winterSky(int w, int h);
PixelSprite volcanoSky(int w, int h);

// Strips: period × h, clear between their shapes, repeated side by side.
// `far` asks for the back layer.
PixelSprite skyline(int period, int h, bool far);
PixelSprite siteSkyline(int period, int h, bool far);
PixelSprite harborSkyline(int period, int h, bool far);
PixelSprite towers(int period, int h);
PixelSprite cityLights(int period, int h);
PixelSprite metroWall(int period, int h);
PixelSprite metroPillars(int period, int h);
PixelSprite factoryWall(int period, int h);
PixelSprite factoryNear(int period, int h);
PixelSprite museumWall(int period, int h);
PixelSprite clockWall(int period, int h);
PixelSprite clockBeams(int period, int h);
PixelSprite snowMountains(int period, int h);
PixelSprite snowPines(int period, int h);
PixelSprite caveWall(int period, int h);
PixelSprite caveNear(int period, int h);
PixelSprite iceFalls(int period, int h);
PixelSprite volcanoRidge(int period, int h);
PixelSprite ashRocks(int period, int h);
PixelSprite witchHills(int period, int h);
PixelSprite witchTrees(int period, int h);
// Puffs of radius 14 to 30 on a solid band `base` rows high, all in `color`.
PixelSprite cloudBank(int period, int h, int seed, std::uint32_t color, int base);

// Tiles, 16 × 16. `top` asks for the surface variant, with its upper face.
PixelSprite brick(bool top);
PixelSprite concrete(bool top);
PixelSprite siteBlock(bool top);
PixelSprite metroFloor(bool top);
PixelSprite deck(bool top);
PixelSprite containerTile(bool top);
PixelSprite factoryFloor(bool top);
PixelSprite rivetSteel(bool top);
PixelSprite roofSlab(bool top);
PixelSprite glassPanel(bool top);
PixelSprite cobble(bool top);
PixelSprite marble(bool top);
PixelSprite girder(); // a bridge: clear below row 5
PixelSprite grate();  // breakable, clear between the bars
PixelSprite conveyor();
PixelSprite pierLeg(); // a post, clear beside it
PixelSprite awning();  // a bridge: clear below the hem
PixelSprite column();
PixelSprite glassCase(); // a bridge on a stand
PixelSprite soil(bool top);
PixelSprite fieldStone(bool top);
PixelSprite woodFloor(bool top);
PixelSprite stormCloud(bool top); // the surface's lumps leave row 0 partly clear
PixelSprite snowGround(bool top);
PixelSprite frozenRock(bool top);
PixelSprite basalt(bool top);
PixelSprite fenceRail(); // a bridge: clear beside the post
PixelSprite crate();
PixelSprite iceLedge(); // a bridge: clear below but for drips
PixelSprite iceBlock();
PixelSprite crackedIce();
PixelSprite slickIce();
PixelSprite iceGate();

// Moving platforms, 48 wide.
PixelSprite beam();           // 48 × 6, three girders
PixelSprite craneContainer(); // 48 × 12
PixelSprite cradle();         // 48 × 12, clear between the rail posts
PixelSprite neon(bool on);    // 48 × 12

} // namespace CityArt
