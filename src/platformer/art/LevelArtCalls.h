#pragma once

#include "games/pixel/PixelSprite.h"
#include "platform/core/NamedEnum.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// What each level asks of the art generators when it starts: its tile set,
// its sky and its two parallax strips, with every size, period, seed and
// colour. Level set-up, the tests and the art's contact sheet all read this
// one table, so they see the same pictures.

NAMED_ENUM(SkyArt, flat, sky, sunsetSky, highSky, stormSky, harborSky, witchSky, winterSky, volcanoSky)
NAMED_ENUM(StripArt, skyline, siteSkyline, harborSkyline, towers, cityLights, metroWall, metroPillars,
           factoryWall, factoryNear, museumWall, clockWall, clockBeams, witchHills, witchTrees, cloudBank,
           snowMountains, snowPines, iceFalls, caveWall, caveNear, volcanoRidge, ashRocks)
NAMED_ENUM(TileArt, brick, concrete, siteBlock, metroFloor, deck, containerTile, factoryFloor, rivetSteel,
           roofSlab, glassPanel, cobble, marble, girder, grate, conveyor, pierLeg, awning, column, glassCase,
           soil, fieldStone, woodFloor, stormCloud, snowGround, frozenRock, basalt, fenceRail, crate,
           iceLedge, iceBlock, crackedIce, slickIce, iceGate, stove)
// The lightning-lit sky a level keeps beside its own: none, the storm sky's
// flash variant, or its own sky brightened.
NAMED_ENUM(FlashSky, none, storm, brightened)

// A 400 × 240 sky; `flat` is one opaque colour, `flash` the storm sky's variant.
struct SkyCall {
    SkyArt art;
    std::uint32_t color = 0;
    bool flash = false;
};

struct StripCall {
    StripArt art;
    int period;
    int h = 240;
    bool far = false; // the skylines' back layer
    // cloudBank only.
    int seed = 0;
    std::uint32_t color = 0;
    int base = 0;
};

struct TileCall {
    TileArt art;
    bool top = false; // the surface variant, for the tiles that have one
};

struct LevelTileSet {
    int level;
    TileArt solid;     // '#': images 0 (surface) and 1
    TileArt block;     // 'X': images 2 and 3
    bool blockTop;     // false: image 2 is the fill variant too
    TileArt bridge;    // image 4
    TileArt breakable; // image 5, the grate, or the crate on witch levels

    // Images 0 to 13 in the order level set-up keeps them: '#' with and without
    // its top, 'X' likewise, the bridge, the breakable block, two conveyors, the
    // pier post, ice block, cracked ice, the stove, slick ice, the frozen gate.
    std::array<TileCall, 14> images() const;
};

struct LevelBackdrop {
    int level; // -1 is the map hub
    SkyCall sky;
    FlashSky flash;
    StripCall far;
    StripCall near;
    double farK; // the strips' parallax factors
    double nearK;
};

// The pictures one level start makes.
struct BackdropArt {
    PixelSprite sky;
    PixelSprite flashSky; // 1 × 1 and clear on a level that never flashes
    PixelSprite far;
    PixelSprite near;
};

namespace LevelArtCalls {

inline constexpr int levelCount = 28;
inline constexpr int hub = -1;

std::span<const LevelTileSet> tileSets();   // levels 0 to 27
std::span<const LevelBackdrop> backdrops(); // the hub, then levels 0 to 27
// A level outside the table gets level 0's art.
const LevelTileSet& tileSet(int level);
const LevelBackdrop& backdrop(int level);

PixelSprite make(const SkyCall& call);
PixelSprite make(const StripCall& call);
PixelSprite make(const TileCall& call);
std::vector<PixelSprite> makeTiles(const LevelTileSet& set);
BackdropArt makeBackdrop(const LevelBackdrop& backdrop);

} // namespace LevelArtCalls
