// The level frame: layers, the shake, lights and their stops, the hero's
// cells and sprites, the bars, the texts and the overlay's signature.

#include "CityFixture.h"
#include "HeroPixels.h"
#include "SheetCats.h"

#include "cat/sprites/CatSpriteSheet.h"
#include "games/engine/GameCat.h"
#include "games/kinds/GameStats.h"
#include "platform/storage/Defaults.h"
#include "platformer/maps/MapLegend.h"
#include "platform/input/KeyCodes.h"
#include "support/ScopedDefaults.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>

#include <map>

namespace {

// Opaque black, used as a blank sheet: tests that call drawFire or drawChaser directly fill the
// raster with it first, so whatever is no longer this value was drawn by that one call.
constexpr PixelWord black = 0xFF000000u;

// The buffer is row-major and the index is not checked, so x and y must lie inside the raster.
// Tests that index a saved copy write 400 for the row length and so depend on Raster::w being 400.
PixelWord at(const CityGame& g, int x, int y)
{
    return g.raster.buf[std::size_t(y * Raster::w + x)];
}

MapSections plain()
{
    return {plainSection()};
}

// Takes the first part of each text, in the order render left them. A text without parts yields an
// empty string instead of being skipped, so the indexes match g.texts.
std::vector<QString> textsOf(const CityGame& g)
{
    std::vector<QString> out;
    for (const GameText& t : g.texts)
        out.push_back(t.parts.value(0).first);
    return out;
}

// Matches by prefix and returns the first hit, or null. The pointer goes into g.texts, so use it
// before the next render changes that list.
const GameText* findText(const CityGame& g, const QString& start)
{
    for (const GameText& t : g.texts)
        if (t.parts.value(0).first.startsWith(start))
            return &t;
    return nullptr;
}

} // namespace

TEST(CityRender, TheSkyFlashesOnlyWhereAStormSkyIsKept)
{
    auto calm = cityLevel(0, plain());
    // A flash sky one pixel wide means the level keeps none. The strike added next must then leave
    // the sky's corner pixel as it was.
    ASSERT_EQ(calm->flashSky.w, 1);
    calm->strikes.push_back({200, 0.3, 2});
    calm->render();
    EXPECT_EQ(at(*calm, 0, 0), calm->sky.data[0]);

    auto storm = cityLevel(6, plain());
    ASSERT_EQ(storm->flashSky.data.size(), storm->sky.data.size());
    // The two skies must differ at the very pixel sampled below, or the loop could not tell a
    // flash from a calm frame.
    ASSERT_NE(storm->flashSky.data[0], storm->sky.data[0]);
    // Two short flashes near the start, at 0.03 and 0.17, with dark samples after each; 7.35 s
    // must be lit again, while 3.0 s is dark.
    for (const auto& [t, flashed] : std::vector<std::pair<double, bool>>{
             {0.03, true}, {0.1, false}, {0.17, true}, {0.2, false}, {7.3 + 0.05, true}, {3.0, false}}) {
        // The clock is set by hand and update is never called, so the flash has to follow from the
        // time alone.
        storm->time = t;
        storm->render();
        EXPECT_EQ(at(*storm, 0, 0), flashed ? storm->flashSky.data[0] : storm->sky.data[0]) << t;
    }
}

TEST(CityRender, WithoutShakeTheFrameRepeatsAndTheShakeMovesOnlyTheWorld)
{
    auto g = cityLevel(0, plain());
    g->render();
    const std::vector<PixelWord> still = g->raster.buf;
    // A second render with nothing changed must give the same pixels, which shows that drawing
    // carries nothing over from frame to frame. The shake check below leans on this.
    g->render();
    EXPECT_EQ(g->raster.buf, still);

    // Shaken until the draw moves sideways: the sky's top row and the strips
    // stay, the floor moves.
    g->shake = 1;
    // One shaken frame may come out equal to the still one, so up to 50 are drawn. The loop stops
    // at the first that differs and leaves it in the raster for the checks.
    for (int i = 0; i < 50; ++i) {
        g->render();
        if (g->raster.buf != still)
            break;
    }
    // Without this the row check below would pass even if the shake had never moved anything.
    ASSERT_NE(g->raster.buf, still);
    for (int x = 0; x < Raster::w; ++x)
        ASSERT_EQ(at(*g, x, 0), still[std::size_t(x)]) << x;
}

TEST(CityRender, AGoneNeonIsDrawnDarkAndAGonePlankNotAtAll)
{
    auto g = cityLevel(0, plain());
    Plat neon{Plat::Kind::neon, 100, 100, 48};
    neon.gone = 1;
    Plat plank{Plat::Kind::plank, 200, 100, 16};
    plank.gone = 1;
    g->plats = {neon, plank};
    g->render();
    const std::vector<PixelWord> drawn = g->raster.buf;
    // With no platforms the same view gives the bare background. A pixel of the saved frame that
    // differs from it belongs to a platform.
    g->plats.clear();
    g->render();
    // Platforms stand in world coordinates, so the rounded camera position is taken off to find
    // their column in the frame.
    const int X = 100 - int(std::round(g->cam));
    bool neonShown = false;
    for (int y = 100; y < 112; ++y)
        for (int x = X; x < X + 48; ++x)
            neonShown = neonShown || drawn[std::size_t(y * 400 + x)] != at(*g, x, y);
    EXPECT_TRUE(neonShown);
    // The plank's whole box, 16 by 6 pixels, must equal the background, whereas a single differing
    // pixel is enough for the neon.
    for (int y = 100; y < 106; ++y)
        for (int x = 200; x < 216; ++x)
            EXPECT_EQ(drawn[std::size_t(y * 400 + x - int(std::round(g->cam)))],
                      at(*g, x - int(std::round(g->cam)), y));
    // The same sign standing: lit, so the gone one was drawn otherwise.
    neon.gone = 0;
    g->plats = {neon};
    g->render();
    bool unlike = false;
    for (int y = 100; y < 112; ++y)
        for (int x = X; x < X + 48; ++x)
            unlike = unlike || drawn[std::size_t(y * 400 + x)] != at(*g, x, y);
    EXPECT_TRUE(unlike) << "a gone sign is drawn dark, not lit";
}

TEST(CityRender, ASearchlightStopsAtABridgeAndPassesAPierPost)
{
    for (const auto& [code, passes] : {std::pair{MapLegend::Tile::bridge, false}, {MapLegend::Tile::pierPost, true}}) {
        auto g = cityLevel(0, plain());
        // With the camera at 0, world x and frame x are the same number, so the light, the tile
        // and the samples share one column.
        g->cam = 0;
        const int col = 10, row = 8;
        // Column 10, row 8 covers x 160 to 175 and y 128 to 143. The light is put above its
        // middle, at x 168, y 40.
        g->tiles[std::size_t(row * g->colsN + col)] = code;
        g->render();
        // The reference frame already holds the tile but not the light, so later differences come
        // from the beam and not from the tile.
        const std::vector<PixelWord> dark = g->raster.buf;
        g->lights = {{col * 16.0 + 8, 40, 0, 0}};
        g->render();
        const int x = col * 16 + 8;
        // At y 124, just above the tile, the beam must show for both codes. This proves it gets
        // that far, so a dark pixel further down means it was stopped.
        EXPECT_NE(at(*g, x, row * 16 - 4), dark[std::size_t((row * 16 - 4) * 400 + x)]);
        // y 148 is four pixels below the tile's bottom edge at 144: lit behind the pier post,
        // unchanged behind the bridge.
        EXPECT_EQ(at(*g, x, row * 16 + 20) != dark[std::size_t((row * 16 + 20) * 400 + x)], passes) << int(code);
    }
}

TEST(CityRender, TheHerosCellFollowsHisState)
{
    auto g = cityLevel(7, plain());
    g->hero.onGround = false;
    g->hero.hovering = true;
    g->time = 0.95;
    EXPECT_EQ(g->heroFrame(), (SpriteFrame{54, 1}));
    g->hero.hovering = false;
    // The limit between the two rising poses: -120 still gives the slow one, and only a faster
    // rise, here -121, gives the other.
    g->hero.vy = -120;
    EXPECT_EQ(g->heroFrame(), frames(CatAnim::jumpUp)[3]);
    g->hero.vy = -121;
    EXPECT_EQ(g->heroFrame(), frames(CatAnim::jumpUp)[1]);
    g->hero.vy = 60;
    EXPECT_EQ(g->heroFrame(), frames(CatAnim::jumpDown)[1]);
    // The hero is still falling at 60, so this also checks that the shot pose wins over the
    // falling one.
    g->hero.shootT = 0.1;
    EXPECT_EQ(g->heroFrame(), (SpriteFrame{52, 0}));
    // Anchor is an index, so 0 means the first anchor and not none. The shot timer is still
    // running, which shows that hanging wins over shooting.
    g->hero.anchor = 0;
    EXPECT_EQ(g->heroFrame(), (SpriteFrame{52, 1}));
    // Dead and clinging to nothing: the death animation, not a jump pose.
    g->hero = Hero{};
    g->hero.dead = 0.5;
    g->hero.vy = -300;
    // No updateAnim runs in this test, so the death animation is set by hand for heroFrame to
    // read.
    g->anim.set(CatAnim::hurt);
    EXPECT_EQ(g->heroFrame(), frames(CatAnim::hurt)[0]);
}

TEST(CityRender, EveryCellTheHeroCanShowComesInEachChaptersDress)
{
    const std::unique_ptr<CatSpriteSheet> sheet = CatSpriteSheet::load();
    ASSERT_TRUE(sheet);
    GameCat cats;
    // The callback holds the sheet by reference, so the sheet has to be declared before cats and
    // outlive every game that asks for a cell.
    cats.sheetFrame = [&](SpriteFrame f, CatSkin skin, CatHat hat) { return sheet->image(f, skin, hat); };
    // The cells every chapter shows, then each chapter's own: the web's and
    // the hook's hang, the broom, the glide. The dragon has only the first.
    std::vector<SpriteFrame> common{frames(CatAnim::jumpUp)[1], frames(CatAnim::jumpUp)[3],
                                    frames(CatAnim::jumpDown)[1]};
    for (const CatAnim a : {CatAnim::stand, CatAnim::hurt, CatAnim::pawsUp, CatAnim::swipe, CatAnim::run, CatAnim::walk})
        for (const SpriteFrame f : frames(a))
            common.push_back(f);
    // The keys are the level numbers of the loop below. A level added there needs an entry here,
    // or own[level] quietly adds an empty list.
    std::map<int, std::vector<SpriteFrame>> own{
        {0, {{52, 0}, {52, 1}}}, {7, {{52, 0}}}, {14, {{52, 1}, {55, 0}, {55, 1}}}, {21, {}}};
    for (int c = 0; c < 8; ++c)
        own[7].push_back({54, c});
    // Three coats on four levels, twelve games sharing one GameCat. The dragon coats are tried on
    // the other chapters' levels too.
    for (const CatSkin coat : {CatSkin::ginger, CatSkin::dragonEmerald, CatSkin::dragonAzure}) {
        for (const int level : {0, 7, 14, 21}) {
            CityGame g(level);
            g.cats = &cats;
            g.chosenSkin = coat;
            std::vector<SpriteFrame> cells = common;
            cells.insert(cells.end(), own[level].begin(), own[level].end());
            for (const SpriteFrame f : cells) {
                const PixelSprite* s = g.heroSprite(f);
                ASSERT_TRUE(s) << level << " " << f.row << "," << f.col;
                EXPECT_EQ(s->w, 32);
                // A blank cell would still give a sprite of the right size, so at least one pixel
                // must be other than zero.
                EXPECT_TRUE(std::any_of(s->data.begin(), s->data.end(), [](PixelWord p) { return p != 0; }))
                    << level << " " << f.row << "," << f.col;
            }
        }
    }
}

// Every state the hero's cell tells apart, in every dress: a sprite for it,
// and his pixels in the frame drawn; the dragon's flame with him. (Breathing
// fire in a jump the dragon asked for the web's shot pose, a cell its sheet
// has not: neither he nor his flame was drawn.)
TEST(CityRender, TheHeroIsDrawnInEveryStateInEveryDress)
{
    SheetCats cats;
    ASSERT_TRUE(cats.sheet);
    const struct {
        const char* name;
        int level;
        CatSkin coat;
        std::uint32_t flame; // the flame's outer colour on dragon levels
    } dresses[] = {
        {"hero", 0, CatSkin::ginger, 0},
        {"witch", 7, CatSkin::ginger, 0},
        {"guardian", 14, CatSkin::ginger, 0},
        {"ruby dragon", 21, CatSkin::ginger, 0xF07820},
        {"azure dragon", 21, CatSkin::dragonAzure, 0x4890F0},
        {"emerald dragon", 21, CatSkin::dragonEmerald, 0x58C838},
    };
    // Both fields are needed for an airborne pose. The speeds used below fall on either side of
    // the -120 limit: -200 is the fast rise, -50 the slow one.
    const auto air = [](CityGame& g, double vy) {
        g.hero.onGround = false;
        g.hero.vy = vy;
    };
    // Each state is written straight into the fields, so every dress meets all 18 of them, even
    // the broom on a dragon level: 108 fresh games in all.
    const struct {
        const char* name;
        std::function<void(CityGame&)> set;
    } states[] = {
        {"standing", [](CityGame&) {}},
        {"running", [](CityGame& g) { g.hero.vx = 100; }},
        {"shooting on the ground", [](CityGame& g) { g.hero.shootT = 0.2; }},
        {"rising fast", [&](CityGame& g) { air(g, -200); }},
        {"at the top of a jump", [&](CityGame& g) { air(g, -50); }},
        {"falling", [&](CityGame& g) { air(g, 100); }},
        {"shooting in the air", [&](CityGame& g) { air(g, -50), g.hero.shootT = 0.2; }},
        {"breathing fire in the air",
         [&](CityGame& g) {
             air(g, -50);
             g.hero.breathing = true, g.hero.shootT = 0.12, g.fireEnd = 44;
         }},
        {"breathing fire on the ground",
         [](CityGame& g) { g.hero.breathing = true, g.hero.shootT = 0.12, g.fireEnd = 44; }},
        {"on the broom", [&](CityGame& g) { air(g, 10), g.hero.hovering = true; }},
        {"gliding", [&](CityGame& g) { air(g, 40), g.hero.gliding = true; }},
        {"hanging from the web", [&](CityGame& g) { air(g, 0), g.hero.anchor = 0; }},
        {"pulled by the hook", [&](CityGame& g) { air(g, -100), g.hero.hook = 0; }},
        {"sliding down a wall", [&](CityGame& g) { air(g, 40), g.hero.wallDir = 1; }},
        {"diving", [&](CityGame& g) { air(g, 430), g.hero.slam = true; }},
        {"charging a shot", [](CityGame& g) { g.hero.charging = true, g.hero.charge = 0.3; }},
        {"frozen", [](CityGame& g) { g.hero.frozen = 0.5; }},
        {"dead", [](CityGame& g) { g.hero.dead = 0.5; }},
    };
    for (const auto& dress : dresses)
        for (const auto& state : states) {
            auto g = cityLevel(dress.level, plain());
            g->cats = &cats.cats;
            g->chosenSkin = dress.coat;
            g->popups.clear();
            g->waitingMessages.clear();
            // The web state sets anchor to 0, an index, so the list needs a first entry to hang
            // from.
            g->anchors = {{150, 60}};
            standAt(*g, 100, 120);
            state.set(*g);
            // Must follow state.set: it lets the animation take up the new state, and the zero
            // step lets no time pass.
            g->updateAnim(0);
            g->cam = 0;
            g->time = 20;
            g->render();
            const HeroPixels p = HeroPixels::of(*g);
            EXPECT_TRUE(p.sprite) << dress.name << ", " << state.name;
            EXPECT_GT(p.inFrame, 60) << dress.name << ", " << state.name;
            // At least half of the counted pixels must show. Doubling avoids integer division: of
            // 61, 30 fail (60 is less than 61) and 31 pass.
            EXPECT_GE(2 * p.shown, p.inFrame) << dress.name << ", " << state.name;
            // A flame colour of 0 marks the dresses without fire. They go through the breathing
            // states too, but only the hero himself is checked there.
            if (dress.flame && g->hero.breathing) {
                EXPECT_TRUE(std::ranges::count(g->raster.buf, Pixel::fromRgb(dress.flame)) > 0)
                    << dress.name << ", " << state.name << ": no flame";
            }
        }
}

TEST(CityRender, ADragonCellSmallerThanTheDragonsGivesNoSprite)
{
    GameCat cats;
    // The callback reads this by reference, so changing it later changes the size of the cells
    // handed out from then on.
    int side = 32;
    cats.sheetFrame = [&](SpriteFrame, CatSkin, CatHat) {
        QImage cell(side, side, QImage::Format_RGBA8888_Premultiplied);
        cell.fill(Qt::red);
        return cell;
    };
    CityGame small(21);
    small.cats = &cats;
    EXPECT_EQ(small.heroSprite({0, 0}), nullptr);
    side = 64;
    // Both games share cats, so it is cleared after the size changes, lest the second game be
    // given a cell of the old size.
    cats.clear();
    CityGame big(21);
    big.cats = &cats;
    const PixelSprite* s = big.heroSprite({0, 0});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 32);
    EXPECT_EQ(s->h, 32);
}

TEST(CityRender, TheFlameTakesAUsersDragonCoatElseRuby)
{
    // Returns the set of colours drawn. Calling drawFire alone on a black raster keeps the sky and
    // the hero out of that set; reach goes in as fireEnd.
    const auto flame = [](CatSkin coat, double reach) {
        auto g = cityLevel(21, plain());
        g->chosenSkin = coat;
        g->fireEnd = reach;
        std::fill(g->raster.buf.begin(), g->raster.buf.end(), black);
        g->drawFire(100, 100);
        QSet<PixelWord> seen;
        for (const PixelWord p : g->raster.buf)
            if (p != black)
                seen.insert(p);
        return seen;
    };
    EXPECT_TRUE(flame(CatSkin::dragonEmerald, 44).contains(Pixel::fromRgb(0x58C838)));
    // Ginger is no dragon coat, so the flame falls back to the ruby colours; the next line makes
    // sure no emerald slips in.
    EXPECT_TRUE(flame(CatSkin::ginger, 44).contains(Pixel::fromRgb(0xF07820)));
    EXPECT_FALSE(flame(CatSkin::ginger, 44).contains(Pixel::fromRgb(0x58C838)));
    // Blocked at once: the puff's inner colour at the mouth.
    EXPECT_TRUE(flame(CatSkin::dragonRuby, 0).contains(Pixel::fromRgb(0xF8D048)));
}

TEST(CityRender, TheChaserShowsWhileItsFrontEdgeIsInTheFrame)
{
    auto g = cityLevel(0, plain());
    std::fill(g->raster.buf.begin(), g->raster.buf.end(), black);
    // The drawing's last column lies 43 pixels right of the x given. From -44 it ends at -1,
    // outside the frame; from -43 it just touches column 0.
    g->drawChaser(-44, 0);
    EXPECT_TRUE(std::all_of(g->raster.buf.begin(), g->raster.buf.end(), [](PixelWord p) { return p == black; }));
    g->drawChaser(-43, 0);
    bool lastColumn = false;
    for (int y = 0; y < Raster::h; ++y)
        lastColumn = lastColumn || at(*g, 0, y) != black;
    EXPECT_TRUE(lastColumn);
}

// One bar for every boss, the doctor's in its own colours.
TEST(CityRender, TheBossBarMeasuresHitPoints)
{
    struct Case {
        int kind, hp, length;
    };
    // The full bar is 120 pixels for each kind, whatever its hit points: kinds 5 and 2 fill it
    // with 12, kind 0 with 8. Half of them gives 60.
    for (const Case c : {Case{5, 12, 120}, Case{5, 6, 60}, Case{0, 8, 120}, Case{0, 4, 60}, Case{2, 12, 120},
                         Case{2, 6, 60}}) {
        auto g = cityLevel(0, plain());
        Boss b;
        b.kind = c.kind;
        b.hp = c.hp;
        b.on = true;
        b.x = -500; // off the frame: only the bar shows
        g->boss = b;
        g->render();
        int length = 0;
        // Counts the pixels of the fill colour along the whole of row 5, so nothing else in that
        // row may use this colour.
        for (int x = 0; x < Raster::w; ++x)
            length += at(*g, x, 5) == Pixel::fromRgb(0xF8C830);
        EXPECT_EQ(length, c.length) << c.kind << " " << c.hp;
        EXPECT_EQ(at(*g, 274, 5), Pixel::fromRgb(0xF8C830)) << c.kind << ": the fill's start";
        // A full fill takes x 274 to 393, so 394 is the first pixel after it and must keep the
        // edge colour at any number of hit points.
        EXPECT_EQ(at(*g, 394, 5), Pixel::fromRgb(0x1A1428)) << c.kind << ": the bar's right edge";
    }
}

TEST(CityRender, AtMost32LightsHeroAndLanternsFirst)
{
    auto g = cityLevel(10, plain());
    g->dark = true;
    g->lanterns = {{100, 170}};
    // Hero, lantern and 40 fireflies make 42 lights, ten over the limit. Were the fireflies
    // gathered first, the lantern would be among those dropped.
    g->fireflies.assign(40, Firefly{200, 100, 0});
    g->render();
    EXPECT_EQ(g->lightN, 32);
    EXPECT_EQ(g->lightR[1], 50); // the lantern right after the hero
}

TEST(CityRender, TheGuardsDarknessIsDeeperThanTheWitchs)
{
    // Returns the sum of the three colour channels, so a larger result means a brighter pixel.
    // That is why the deeper darkness is expected to be the smaller number.
    const auto darkness = [](int level) {
        auto g = cityLevel(level, plain());
        g->dark = true;
        g->hero.dead = 1; // no light of his own
        g->render();
        // A bright pixel darkened: the sky's top corner.
        return int(at(*g, 0, 0) & 0xFF) + int(at(*g, 0, 0) >> 8 & 0xFF) + int(at(*g, 0, 0) >> 16 & 0xFF);
    };
    EXPECT_LT(darkness(17), darkness(10));
}

TEST(CityRender, WaterLavaAndSewerColours)
{
    for (const auto& [level, deep] : std::vector<std::pair<int, std::uint32_t>>{
             {4, 0xA8300C}, {17, 0x1E3A22}, {3, 0x16305A}, {16, 0x16305A}}) {
        auto g = cityLevel(level, plain());
        g->waterY = 200;
        // Darkness would tint the water, and the sample 30 pixels below the surface is compared
        // with an exact colour.
        g->dark = false;
        g->render();
        EXPECT_EQ(at(*g, 200, 230), Pixel::fromRgb(deep)) << level;
    }
}

TEST(CityRender, StatusLineHintsAndBossName)
{
    auto g = cityLevel(0, plain());
    g->render();
    const std::vector<QString> t = textsOf(*g);
    ASSERT_GE(t.size(), 2u);
    // The status line comes first in the list and the hint second; the checks by index depend on
    // that order. The clock reads 0:00 because update never ran.
    EXPECT_EQ(t[0], QStringLiteral("🐟 0/0     🐱 0/0     ⏱ 0:00"));
    EXPECT_TRUE(t[1].startsWith(QStringLiteral("←→ бег · Пробел прыжок (у стены")));
    // Levels count from 0, so 2 is the third. Its hint shows at time 0 and must be gone by 10 s.
    auto third = cityLevel(2, plain());
    third->render();
    EXPECT_TRUE(findText(*third, QStringLiteral("Новое: держи X")));
    third->time = 10;
    third->render();
    EXPECT_FALSE(findText(*third, QStringLiteral("Новое: держи X")));
    auto witch = cityLevel(7, plain());
    witch->render();
    EXPECT_TRUE(textsOf(*witch)[0].startsWith(QStringLiteral("⭐ ")));
}

TEST(CityRender, YellowMessagesStackAndFloatingPopupsFade)
{
    auto g = cityLevel(0, plain());
    g->time = 20;
    // Messages stack from the top, so any left from the level's start would push these three out
    // of the places checked below.
    g->popups.clear();
    for (const char* text : {"раз", "два", "три"})
        g->popups.push_back({QString::fromUtf8(text), 100, 100, 0, Qt::yellow, Popup::Kind::message});
    // A floating popup in yellow stays a floating one.
    g->popups.push_back({QStringLiteral("плывёт"), 100, 100, -2, Qt::yellow});
    // The fourth number is the popup's age, and opacity fits 1 - age / 1.3: 0.65 gives a half and
    // 1.3 gives 0. An age of -2 stays at full opacity.
    g->popups.push_back({QStringLiteral("полупрозрачный"), 100, 100, 0.65, Qt::white});
    g->popups.push_back({QStringLiteral("погас"), 100, 100, 1.3, Qt::white});
    g->render();
    const double top = g->frame.top(), s = g->pxScale;
    // Messages ignore their own y of 100 and take rows 40, 54 and 68, 14 raster pixels apart.
    // pxScale turns those into overlay units below the frame's top.
    EXPECT_DOUBLE_EQ(findText(*g, QStringLiteral("раз"))->center.y(), top + s * 40);
    EXPECT_DOUBLE_EQ(findText(*g, QStringLiteral("два"))->center.y(), top + s * 54);
    EXPECT_DOUBLE_EQ(findText(*g, QStringLiteral("три"))->center.y(), top + s * 68);
    EXPECT_DOUBLE_EQ(findText(*g, QStringLiteral("плывёт"))->center.y(), top + 100 * s);
    EXPECT_NEAR(findText(*g, QStringLiteral("плывёт"))->parts[0].second.alphaF(), 1.0, 0.01);
    EXPECT_NEAR(findText(*g, QStringLiteral("полупрозрачный"))->parts[0].second.alphaF(), 0.5, 0.01);
    EXPECT_NEAR(findText(*g, QStringLiteral("погас"))->parts[0].second.alphaF(), 0.0, 0.01);
}

TEST(CityRender, TheOverlayIsMarkedOnlyWhenATextOrItsPlaceChanges)
{
    auto g = cityLevel(0, plain());
    g->time = 20;
    g->render();
    // Lowered by hand, so that a raised flag can only come from the render that follows.
    g->overlayDirty = false;
    g->render();
    EXPECT_FALSE(g->overlayDirty);
    g->popups.push_back({QStringLiteral("Чекпойнт"), 100, 100, 0, Qt::white});
    g->render();
    EXPECT_TRUE(g->overlayDirty);
    g->overlayDirty = false;
    // Text and place make up what is compared, and colour does not, so a recoloured popup must not
    // mark the overlay.
    g->popups.back().color = Qt::red; // colour alone
    g->render();
    EXPECT_FALSE(g->overlayDirty);
    g->popups.back().x += 10;
    g->render();
    EXPECT_TRUE(g->overlayDirty);
}

TEST(CityRender, ComicPagesTitlesAndTheOutroOverTheIntro)
{
    auto witch3 = cityLevel(9, plain(), false);
    witch3->render();
    // The page has exactly four texts, the title first and the key prompt last. The size is
    // asserted because index 3 is read below.
    ASSERT_EQ(witch3->texts.size(), 4u);
    EXPECT_EQ(textsOf(*witch3)[0], QStringLiteral("Ведьма, уровень 3: Дымовые трубы"));
    EXPECT_EQ(textsOf(*witch3)[3], QStringLiteral("Пробел — дальше"));

    auto both = cityLevel(6, plain(), false);
    // The intro page is still up, so this checks which of the two is drawn when both are on.
    both->outroOn = true;
    both->render();
    EXPECT_EQ(textsOf(*both)[0], QStringLiteral("Город спасён!"));
    EXPECT_EQ(at(*both, 100, 100), Pixel::fromRgb(0x3A6EA8)); // the daylight panel
}

TEST(CityRender, TheHubWithoutRecordsAndTheRankLetters)
{
    // Declared before stats, which works on its store, so that it is also destroyed after it.
    ScopedDefaults defaults;
    GameStats stats(defaults.store());
    CityGame hub(-1);
    hub.stats = &stats;
    // The hub is built without the fixture's helper, so screen and notch are filled in here before
    // setup runs.
    hub.screen = QSizeF(1512, 982);
    hub.notch = QRectF(656, 0, 200, 32);
    hub.setup();
    hub.render();
    EXPECT_TRUE(findText(hub, QStringLiteral("Ещё не пройден")));
    EXPECT_FALSE(findText(hub, QStringLiteral("S")));
    // Node 1 in its colour, node 2 grey with a padlock, the paths grey.
    EXPECT_EQ(at(hub, 40, 150 - 10), Pixel::fromRgb(0x9C3A4A));
    // Node 2 is centred at 92, 118. This sample, 8 pixels right and up, hits its disc, and the
    // next, 2 pixels below the centre, hits the padlock.
    EXPECT_EQ(at(hub, 92 + 8, 118 - 8), Pixel::fromRgb(0x3A3A48));
    EXPECT_EQ(at(hub, 92, 118 + 2), Pixel::fromRgb(0x8C8C9C));
    // Halfway between node 1 at 40, 150 and node 2 at 92, 118, so the point lies on the path
    // joining them.
    EXPECT_EQ(at(hub, 66, 134), Pixel::fromRgb(0x6C6C8C));

    // The lower limits belong to the better rank: 1250 is already S and 800 already B, one point
    // less drops a letter.
    EXPECT_EQ(CityGame::rankLetter(1250), QStringLiteral("S"));
    EXPECT_EQ(CityGame::rankLetter(1249), QStringLiteral("A"));
    EXPECT_EQ(CityGame::rankLetter(800), QStringLiteral("B"));
    EXPECT_EQ(CityGame::rankLetter(799), QStringLiteral("C"));
}

TEST(CityRender, DrawingLeavesTheRunAsItWas)
{
    const auto play = [](bool drawn) {
        // The same seed in both runs gives the same sequence, so the runs can part only if drawing
        // takes a number from it or changes the game.
        SeededRandom chance(3);
        auto g = cityLevel(0, plain());
        g->random = &chance;
        g->shake = 5;
        GameInput input;
        input.held = {KeyCode::rightArrow};
        for (int i = 0; i < 120; ++i) {
            g->update(1.0 / 60, input);
            if (drawn)
                g->render();
            // Set again each tick, in both runs, so that every frame drawn is a shaken one and the
            // two runs differ in nothing but the call to render.
            g->shake = 5;
        }
        // The next random number shows how far the sequence has gone: one extra draw during a
        // render would change it even if the hero ended in the same place.
        return std::tuple{g->hero.x, g->hero.y, chance.unit()};
    };
    EXPECT_EQ(play(true), play(false));
}
