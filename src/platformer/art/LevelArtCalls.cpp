/*
 * Maps a level number to its tile images and its backdrop, and draws them on request. Two constant
 * tables hold small call records, each an art name plus its arguments, and lookups return
 * references into them. The make overloads turn one record into a sprite by switching on the art
 * name and calling the matching CityArt painter. makeTiles and makeBackdrop use them to build a
 * level's whole set. Nothing is cached here, so each call paints again, while the table references
 * stay valid for the whole run.
 */
#include "platformer/art/LevelArtCalls.h"

#include "platformer/art/ArtPaint.h"
#include "platformer/art/CityArt.h"

#include <algorithm>

namespace {

using T = TileArt;

// Builds one row; blockTop false makes the block's surface image the same as its fill image.
// Levels 7 and 13 are both inside the crate range, so 6 and 14 get grates.
constexpr LevelTileSet set(int level, T solid, T block, T bridge, bool blockTop = true)
{
    // The witch levels break crates instead of grates.
    const T breakable = level >= 7 && level <= 13 ? T::crate : T::grate;
    return {level, solid, block, blockTop, bridge, breakable};
}

// Rows are found by their level number, not by position, but the first row doubles as the fallback
// for unknown levels and so should stay level 0.
constexpr LevelTileSet tileTable[]{
    set(0, T::brick, T::concrete, T::girder),
    set(1, T::siteBlock, T::concrete, T::girder),
    set(2, T::metroFloor, T::concrete, T::girder),
    set(3, T::deck, T::containerTile, T::girder),
    set(4, T::factoryFloor, T::rivetSteel, T::girder),
    set(5, T::roofSlab, T::glassPanel, T::girder),
    set(6, T::roofSlab, T::glassPanel, T::girder),
    set(7, T::soil, T::fieldStone, T::fenceRail),
    set(8, T::brick, T::concrete, T::fenceRail),
    set(9, T::brick, T::concrete, T::fenceRail),
    set(10, T::soil, T::fieldStone, T::fenceRail),
    set(11, T::stormCloud, T::stormCloud, T::fenceRail),
    set(12, T::woodFloor, T::fieldStone, T::girder, false),
    set(13, T::stormCloud, T::rivetSteel, T::girder),
    set(14, T::brick, T::concrete, T::girder),
    set(15, T::cobble, T::brick, T::awning),
    set(16, T::deck, T::concrete, T::girder),
    set(17, T::metroFloor, T::concrete, T::girder, false),
    set(18, T::marble, T::column, T::glassCase, false),
    set(19, T::siteBlock, T::concrete, T::girder),
    set(20, T::factoryFloor, T::rivetSteel, T::girder),
    set(21, T::snowGround, T::frozenRock, T::iceLedge),
    set(22, T::snowGround, T::frozenRock, T::iceLedge),
    set(23, T::snowGround, T::frozenRock, T::iceLedge),
    set(24, T::basalt, T::basalt, T::iceLedge),
    set(25, T::factoryFloor, T::rivetSteel, T::iceLedge),
    set(26, T::deck, T::rivetSteel, T::girder),
    set(27, T::snowGround, T::frozenRock, T::iceLedge),
};

using S = StripArt;

constexpr SkyCall flat(std::uint32_t color)
{
    return {SkyArt::flat, color};
}
// Fields not listed take SkyCall's own defaults; the painters behind these skies read neither
// color nor, except for the storm, flash.
constexpr SkyCall sky(SkyArt art)
{
    return {art};
}
// Sets only art and period, so height and the rest come from StripCall's defaults. It suits
// painters that take no far flag, seed, colour or base.
constexpr StripCall strip(S art, int period)
{
    return {art, period};
}
// Marks the strip as the far version. The flag matters only to the three skyline painters, which
// draw both layers of a backdrop from one function.
constexpr StripCall back(S art, int period, int h = 240)
{
    return {art, period, h, true};
}
constexpr StripCall front(S art, int period, int h = 240)
{
    return {art, period, h, false};
}
// The far flag is only a filler here, because cloudBank is not given it. Seed, colour and base are
// what tell two banks apart.
constexpr StripCall clouds(int period, int seed, std::uint32_t color, int base)
{
    return {S::cloudBank, period, 240, false, seed, color, base};
}

// The ordinary storm sky, with flash off; makeBackdrop paints the lit version separately when a
// row asks for FlashSky::storm.
constexpr SkyCall storm{SkyArt::stormSky, 0, false};
constexpr FlashSky none = FlashSky::none;

constexpr LevelBackdrop city(int level)
{
    // Field order is level, sky, flash, far strip, near strip, then the far and near factors. The
    // far factor is the smaller one in every row of the table.
    return {level, sky(SkyArt::sky), none, back(S::skyline, 480), front(S::skyline, 640), 0.2, 0.45};
}
constexpr LevelBackdrop site(int level, SkyArt art)
{
    return {level, sky(art), none, back(S::siteSkyline, 520), front(S::siteSkyline, 700), 0.2, 0.45};
}
constexpr LevelBackdrop harbor(int level)
{
    // The harbour strips are 208 high rather than the 240 that back and front use by default.
    return {level,
            sky(SkyArt::harborSky),
            none,
            back(S::harborSkyline, 600, 208),
            front(S::harborSkyline, 520, 208),
            0.2,
            0.45};
}
constexpr LevelBackdrop metro(int level, std::uint32_t fill)
{
    // Metro and factory rows use a flat fill as the sky and the largest factors in the table, 0.5
    // and 0.8.
    return {level, flat(fill), none, strip(S::metroWall, 320), strip(S::metroPillars, 380), 0.5, 0.8};
}
constexpr LevelBackdrop factory(int level, std::uint32_t fill)
{
    return {level, flat(fill), none, strip(S::factoryWall, 360), strip(S::factoryNear, 400), 0.5, 0.8};
}
constexpr LevelBackdrop rooftops(int level, SkyCall art, FlashSky flash)
{
    // Sky and flash are passed separately and must agree: FlashSky::storm always paints a lit
    // storm sky, whatever sky the row names.
    return {level, art, flash, strip(S::cityLights, 520), strip(S::towers, 460), 0.15, 0.35};
}
constexpr LevelBackdrop witch(int level)
{
    return {level, sky(SkyArt::witchSky), none, strip(S::witchHills, 520), strip(S::witchTrees, 600), 0.2,
            0.45};
}
constexpr LevelBackdrop snow(int level, StripCall near, double nearK)
{
    // Snow rows share sky, mountains and far factor; just the near strip and its factor vary.
    return {level, sky(SkyArt::winterSky), none, strip(S::snowMountains, 560), near, 0.2, nearK};
}

// Helpers cover the recurring looks, and a row is spelled out where it departs from them: level 9
// is the city row with a sunset sky. A level needs at most one row, since the search stops at the
// first match.
constexpr LevelBackdrop backdropTable[]{
    // The hub has a backdrop row of its own, but the tile table names no hub row; a level number
    // absent there gets the first tile set.
    city(LevelArtCalls::hub),
    city(0),
    site(1, SkyArt::sunsetSky),
    metro(2, 0x0C0E16),
    harbor(3),
    factory(4, 0x140C0C),
    rooftops(5, sky(SkyArt::highSky), none),
    rooftops(6, storm, FlashSky::storm),
    witch(7),
    city(8),
    {9, sky(SkyArt::sunsetSky), none, back(S::skyline, 480), front(S::skyline, 640), 0.2, 0.45},
    witch(10),
    {11, storm, FlashSky::storm, clouds(520, 81, 0x2E2A48, 40), clouds(640, 83, 0x3A3658, 16), 0.2, 0.5},
    {12, flat(0x140C14), none, strip(S::clockWall, 480), strip(S::clockBeams, 540), 0.3, 0.6},
    {13, sky(SkyArt::highSky), FlashSky::brightened, clouds(520, 87, 0x241E3C, 30),
     clouds(640, 89, 0x302A4C, 12), 0.2, 0.5},
    city(14),
    city(15),
    harbor(16),
    metro(17, 0x0C100E),
    {18, flat(0x1C1018), none, strip(S::museumWall, 520), strip(S::clockBeams, 600), 0.4, 0.7},
    site(19, SkyArt::sky),
    factory(20, 0x140C0C),
    snow(21, strip(S::snowPines, 480), 0.45),
    {22, flat(0x0A0E18), none, strip(S::caveWall, 360), strip(S::caveNear, 420), 0.4, 0.7},
    snow(23, strip(S::iceFalls, 520), 0.5),
    {24, sky(SkyArt::volcanoSky), none, strip(S::volcanoRidge, 640), strip(S::ashRocks, 420), 0.2, 0.45},
    factory(25, 0x0C1420),
    {26, sky(SkyArt::winterSky), none, clouds(520, 151, 0x2A3A5C, 40), clouds(640, 157, 0x3C4C70, 8), 0.2,
     0.5},
    snow(27, strip(S::iceFalls, 480), 0.5),
};

// Every sky is painted at this size, and the strip helpers' default height of 240 matches skyH.
constexpr int skyW = 400, skyH = 240;

// The sky at half brightness raised by 0x50 in every channel.
PixelSprite brightened(PixelSprite sprite)
{
    // The shift halves all channels at once, and the mask drops the bit each one would leak into
    // its neighbour. A channel of 0x40 becomes 0x20 + 0x50 = 0x70, and 0xFF becomes 0xCF, so the
    // sum never carries. Values above 0xA0 come out darker, which flattens contrast. The top byte
    // is forced to 0xFF. The sprite is a copy, so the caller's sky is unchanged.
    for (PixelWord& p : sprite.data)
        p = ((p >> 1 & 0x7F7F7Fu) + 0x505050u) | 0xFF000000u;
    return sprite;
}

} // namespace

std::array<TileCall, 14> LevelTileSet::images() const
{
    // Position is the tile's index in the result of makeTiles, so reordering entries reorders the
    // images. Solid and block come as a surface and fill pair; conveyor fills both 6 and 7 with
    // the same picture. Entries without a second value leave top at its default, which is harmless
    // because the painters chosen for them in the tables take no top.
    return {{{solid, true},
             {solid, false},
             {block, blockTop},
             {block, false},
             {bridge},
             {breakable},
             {T::conveyor},
             {T::conveyor},
             {T::pierLeg},
             {T::iceBlock},
             {T::crackedIce},
             {T::stove},
             {T::slickIce},
             {T::iceGate}}};
}

namespace LevelArtCalls {

std::span<const LevelTileSet> tileSets()
{
    return tileTable;
}
std::span<const LevelBackdrop> backdrops()
{
    return backdropTable;
}

const LevelTileSet& tileSet(int level)
{
    // A linear search over a few dozen rows; an unknown level gets the first row rather than an
    // error.
    const auto found = std::find_if(std::begin(tileTable), std::end(tileTable),
                                    [level](const LevelTileSet& s) { return s.level == level; });
    return found != std::end(tileTable) ? *found : tileTable[0];
}

const LevelBackdrop& backdrop(int level)
{
    const auto found = std::find_if(std::begin(backdropTable), std::end(backdropTable),
                                    [level](const LevelBackdrop& b) { return b.level == level; });
    // An unknown level falls back by looking up level 0. That row must stay in the table, because
    // finding it is what ends the recursion.
    return found != std::end(backdropTable) ? *found : backdrop(0);
}

PixelSprite make(const SkyCall& call)
{
    // Only flat reads color and only stormSky reads flash. The switch has no default label, so
    // compilers that warn about unhandled enumerators can point out a new SkyArt without a case.
    switch (call.art) {
    case SkyArt::flat: {
        PixelSprite s(skyW, skyH);
        ArtPaint::whole(s, call.color);
        return s;
    }
    case SkyArt::sky:
        return CityArt::sky(skyW, skyH);
    case SkyArt::sunsetSky:
        return CityArt::sunsetSky(skyW, skyH);
    case SkyArt::highSky:
        return CityArt::highSky(skyW, skyH);
    case SkyArt::stormSky:
        return CityArt::stormSky(skyW, skyH, call.flash);
    case SkyArt::harborSky:
        return CityArt::harborSky(skyW, skyH);
    case SkyArt::witchSky:
        return CityArt::witchSky(skyW, skyH);
    case SkyArt::winterSky:
        return CityArt::winterSky(skyW, skyH);
    case SkyArt::volcanoSky:
        return CityArt::volcanoSky(skyW, skyH);
    }
    // Reached only by a value that matches no case; the result is a default-constructed sprite.
    return {};
}

PixelSprite make(const StripCall& c)
{
    using namespace CityArt;
    // Enumerators and painters share names, so the S:: prefix keeps them apart from the CityArt
    // functions. The skylines also take far, cloudBank also takes seed, color and base, and the
    // rest need just period and height.
    switch (c.art) {
    case S::skyline:
        return skyline(c.period, c.h, c.far);
    case S::siteSkyline:
        return siteSkyline(c.period, c.h, c.far);
    case S::harborSkyline:
        return harborSkyline(c.period, c.h, c.far);
    case S::towers:
        return towers(c.period, c.h);
    case S::cityLights:
        return cityLights(c.period, c.h);
    case S::metroWall:
        return metroWall(c.period, c.h);
    case S::metroPillars:
        return metroPillars(c.period, c.h);
    case S::factoryWall:
        return factoryWall(c.period, c.h);
    case S::factoryNear:
        return factoryNear(c.period, c.h);
    case S::museumWall:
        return museumWall(c.period, c.h);
    case S::clockWall:
        return clockWall(c.period, c.h);
    case S::clockBeams:
        return clockBeams(c.period, c.h);
    case S::witchHills:
        return witchHills(c.period, c.h);
    case S::witchTrees:
        return witchTrees(c.period, c.h);
    case S::cloudBank:
        return cloudBank(c.period, c.h, c.seed, c.color, c.base);
    case S::snowMountains:
        return snowMountains(c.period, c.h);
    case S::snowPines:
        return snowPines(c.period, c.h);
    case S::iceFalls:
        return iceFalls(c.period, c.h);
    case S::caveWall:
        return caveWall(c.period, c.h);
    case S::caveNear:
        return caveNear(c.period, c.h);
    case S::volcanoRidge:
        return volcanoRidge(c.period, c.h);
    case S::ashRocks:
        return ashRocks(c.period, c.h);
    }
    return {};
}

PixelSprite make(const TileCall& c)
{
    using namespace CityArt;
    // Painters called with c.top have a surface and a fill version; those called without it look
    // the same in either position. That is why level 18's column block gives two equal images.
    switch (c.art) {
    case T::brick:
        return brick(c.top);
    case T::concrete:
        return concrete(c.top);
    case T::siteBlock:
        return siteBlock(c.top);
    case T::metroFloor:
        return metroFloor(c.top);
    case T::deck:
        return deck(c.top);
    case T::containerTile:
        return containerTile(c.top);
    case T::factoryFloor:
        return factoryFloor(c.top);
    case T::rivetSteel:
        return rivetSteel(c.top);
    case T::roofSlab:
        return roofSlab(c.top);
    case T::glassPanel:
        return glassPanel(c.top);
    case T::cobble:
        return cobble(c.top);
    case T::marble:
        return marble(c.top);
    case T::girder:
        return girder();
    case T::grate:
        return grate();
    case T::conveyor:
        return conveyor();
    case T::pierLeg:
        return pierLeg();
    case T::awning:
        return awning();
    case T::column:
        return column();
    case T::glassCase:
        return glassCase();
    case T::soil:
        return soil(c.top);
    case T::fieldStone:
        return fieldStone(c.top);
    case T::woodFloor:
        return woodFloor(c.top);
    case T::stormCloud:
        return stormCloud(c.top);
    case T::snowGround:
        return snowGround(c.top);
    case T::frozenRock:
        return frozenRock(c.top);
    case T::basalt:
        return basalt(c.top);
    case T::fenceRail:
        return fenceRail();
    case T::crate:
        return crate();
    case T::iceLedge:
        return iceLedge();
    case T::iceBlock:
        return iceBlock();
    case T::crackedIce:
        return crackedIce();
    case T::slickIce:
        return slickIce();
    case T::iceGate:
        return iceGate();
    case T::stove:
        return stove();
    }
    return {};
}

std::vector<PixelSprite> makeTiles(const LevelTileSet& set)
{
    std::vector<PixelSprite> tiles;
    // Matches the length of the array from images(), so the vector is filled without reallocating.
    // A longer array would still work.
    tiles.reserve(14);
    // The array is a temporary, but binding it to the loop's range keeps it alive until the loop
    // ends.
    for (const TileCall& call : set.images())
        tiles.push_back(make(call));
    return tiles;
}

BackdropArt makeBackdrop(const LevelBackdrop& b)
{
    // The members are sky, flash sky, far strip and near strip. The flash sky starts as a 1 by 1
    // sprite, and levels with FlashSky::none keep it, which avoids painting a second full sky.
    BackdropArt art{make(b.sky), PixelSprite(1, 1), make(b.far), make(b.near)};
    switch (b.flash) {
    case FlashSky::none:
        break;
    case FlashSky::storm:
        // Paints a second storm sky with flash on, instead of deriving it from the one already
        // made.
        art.flashSky = make(SkyCall{SkyArt::stormSky, 0, true});
        break;
    case FlashSky::brightened:
        // Works from the finished sky, so art.sky must be painted before this point.
        art.flashSky = brightened(art.sky);
        break;
    }
    return art;
}

} // namespace LevelArtCalls
