/*
 * Builds small levels from text maps and checks what they become, first as joined rows, then as
 * objects, and last as tile images, gates, frame, camera and hints. A map cell is 16 units on a
 * side, so the expected positions are a column or row number times 16, plus an offset for some
 * objects. Except for the row joining, which is called directly, the tests read the game as its
 * setup left it, without running a tick. The level number passed beside a map matters too: it
 * decides flight, the boss's gold and the opening hints.
 */
#include "CityFixture.h"

#include "platformer/maps/CityLevelData.h"
#include "platformer/maps/MapLegend.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CityMapRows, SectionsJoinIntoFifteenRowsWithPitsToTheBottom)
{
    const MapSections sections{
        {"ab", "cd", "ef", "gh", "ij", "kl", "mn", "op", "qr", "st", "uv", "####..##"},
        {"xyz", "x", "xyz"}, // row 1 is short: padded, so the next section stays aligned
        {},
        {"Q"},
    };
    const QStringList rows = CityLevelData::rows(sections);
    ASSERT_EQ(rows.size(), 15);
    // The eight characters of the first section's last row do not widen its other rows, so "xyz"
    // follows "ab" at once. Padding brings a short row up to its section's first row, not its
    // longest.
    EXPECT_EQ(rows[0], QStringLiteral("abxyzQ"));
    EXPECT_EQ(rows[1], QStringLiteral("cdx..Q"));
    // A section's last row repeats down to row 14, so a gap in the floor stays open to the bottom.
    // The three-row section fills these rows with "xyz" in the same way, and the empty one adds
    // nothing.
    for (int i = 11; i < 15; ++i)
        EXPECT_EQ(rows[i], QStringLiteral("####..##xyzQ")) << i;
    // Even with no sections there are fifteen rows, each empty.
    EXPECT_EQ(CityLevelData::rows({}), QStringList(15, QString()));
}

// One row of objects over a floor: what the scan makes of it.
std::unique_ptr<CityGame> scan(const char* row, int level = 0)
{
    // The floor is row 1, so whatever reaches down to it ends at y 16.
    return cityLevel(level, {{row, "################################"}});
}

// An 'R' opens a rail and the next 'r' closes it, the closing cell included: columns 5 to 9 give
// 80 to (9 + 1) * 16 = 160. An 'r' with no rail open is ignored, and a second 'R' before the close
// moves the start to itself.
TEST(CityMapScan, RailsMakeTrainsOnlyFromAnOpenRail)
{
    const struct {
        const char* row;
        std::vector<std::pair<double, double>> trains;
    } cases[] = {
        {"r....R...r", {{80, 160}}},
        {"R..r..r", {{0, 64}}},
        {"R..R..r", {{48, 112}}},
    };
    for (const auto& c : cases) {
        auto game = scan(c.row);
        ASSERT_EQ(game->trains.size(), c.trains.size()) << c.row;
        for (std::size_t i = 0; i < c.trains.size(); ++i) {
            EXPECT_DOUBLE_EQ(game->trains[i].x0, c.trains[i].first) << c.row;
            EXPECT_DOUBLE_EQ(game->trains[i].x1, c.trains[i].second) << c.row;
            EXPECT_DOUBLE_EQ(game->trains[i].y, -18);
            EXPECT_DOUBLE_EQ(game->trains[i].t, 4);
        }
    }
}

TEST(CityMapScan, RunsOfDashesAreOneLaser)
{
    auto game = scan(".---.--|-");
    ASSERT_EQ(game->lasers.size(), 4u);
    EXPECT_DOUBLE_EQ(game->lasers[0].x0, 16);
    EXPECT_DOUBLE_EQ(game->lasers[0].x1, 64);
    EXPECT_DOUBLE_EQ(game->lasers[1].x0, 80);
    EXPECT_DOUBLE_EQ(game->lasers[1].x1, 112);
    EXPECT_TRUE(game->lasers[2].vertical);
    EXPECT_DOUBLE_EQ(game->lasers[2].y1, 16) << "down to the floor below";
    EXPECT_FALSE(game->lasers[3].vertical) << "a dash after a vertical beam starts anew";
    // The phase goes by the laser's place in the list, not by its column, so adding a beam to a
    // map shifts the timing of those scanned after it.
    EXPECT_DOUBLE_EQ(game->lasers[3].phase, 3 * 0.9);
}

TEST(CityMapScan, SearchlightsNozzlesOrbitsAndEnemies)
{
    auto game = cityLevel(0, {{"!.!.+.O.m.j.Dz", "..............", "#############."}});
    ASSERT_EQ(game->lights.size(), 2u);
    EXPECT_DOUBLE_EQ(game->lights[0].phase, 0);
    EXPECT_DOUBLE_EQ(game->lights[0].a, 0);
    EXPECT_DOUBLE_EQ(game->lights[1].phase, 1.7);
    // This equals 0.75 * sin(1.7); the first lamp's phase of 0 gives the angle 0 in the same way.
    EXPECT_NEAR(game->lights[1].a, 0.7437, 1e-4);
    ASSERT_EQ(game->nozzles.size(), 1u);
    EXPECT_DOUBLE_EQ(game->nozzles[0].bottom, 32);
    ASSERT_EQ(game->plats.size(), 2u);
    EXPECT_DOUBLE_EQ(game->plats[0].phase, 0);
    // One 'O' makes two platforms half a turn apart around the same centre.
    EXPECT_DOUBLE_EQ(game->plats[1].phase, std::numbers::pi);
    EXPECT_DOUBLE_EQ(game->plats[0].baseX, 6 * 16 + 8);
    ASSERT_EQ(game->enemies.size(), 3u);
    EXPECT_EQ(game->enemies[0].kind, EnemyKind::snowman);
    EXPECT_DOUBLE_EQ(game->enemies[0].y, -3);
    // Here the column sets the timing: 8 % 3 is 2, so the wait is 2 * 0.4 + 1.5 = 2.3.
    EXPECT_DOUBLE_EQ(game->enemies[0].cd, (8 % 3) * 0.4 + 1.5);
    EXPECT_DOUBLE_EQ(game->enemies[1].phase, 10 * 0.7);
    EXPECT_EQ(game->enemies[2].kind, EnemyKind::golem);
    EXPECT_EQ(game->enemies[2].hp, 10);
    EXPECT_EQ(game->enemyStart.size(), 3u);

    // A nozzle in the last row or over nothing solid reaches the map's bottom.
    auto open = cityLevel(0, {{"..+", "..."}});
    // The two rows given are filled up to fifteen, and 15 * 16 is 240.
    EXPECT_DOUBLE_EQ(open->nozzles[0].bottom, 240);
}

TEST(CityMapScan, TheDoctorsLowPointIsFortyFourAboveTheFloor)
{
    // Column (x + 32) / 16 of a 'D' at column 10 is 10 + 0.5: column 10.
    auto floored = cityLevel(6, {{"..........D...", "..............", "..............", "..............",
                                  "..............", "..............", "..............", "..............",
                                  "..............", "..............", "..............", "##############"}});
    ASSERT_TRUE(floored->boss);
    EXPECT_EQ(floored->boss->kind, 2);
    EXPECT_DOUBLE_EQ(floored->boss->lowY, 11 * 16 - 44);
    EXPECT_DOUBLE_EQ(floored->boss->y, 40);
    EXPECT_FALSE(floored->boss->gold);
    auto open = cityLevel(27, {{"..........D...", ".............."}});
    // With no floor under him the map's bottom stands in for it: 240 - 44 = 196, against 176 - 44
    // = 132 above.
    EXPECT_DOUBLE_EQ(open->boss->lowY, 16 * 15 - 44);
    EXPECT_TRUE(open->boss->gold);
}

TEST(CitySetup, FishMachineCountsFiveAndItsAbsenceOpensTheExit)
{
    std::string fishRow(33, 'f');
    fishRow += "T.";
    auto withTrap = cityLevel(0, {{fishRow, std::string(35, '#')}});
    // 33 fish in the row and five for the machine.
    EXPECT_EQ(withTrap->totalFish, 38);
    EXPECT_FALSE(withTrap->trapBroken);
    auto without = cityLevel(0, {{fishRow.substr(0, 33), std::string(33, '#')}});
    EXPECT_EQ(without->totalFish, 33);
    EXPECT_TRUE(without->trapBroken);
}

TEST(CitySetup, TilesTakeTheirTopImageUnlessTheSameTileIsAbove)
{
    auto game = cityLevel(0, {{"#X=", "#XG", "X#%"}});
    // Takes the column first, then the row; the images lie row by row.
    const auto art = [&game](int c, int r) { return game->tileArt[std::size_t(r * game->colsN + c)]; };
    EXPECT_EQ(art(0, 0), 0) << "row 0 is always a top";
    EXPECT_EQ(art(0, 1), 1);
    EXPECT_EQ(art(1, 2), 0) << "'#' under an 'X'";
    EXPECT_EQ(art(1, 0), 2);
    EXPECT_EQ(art(1, 1), 3);
    // An 'X' under a '#' is a top as well: only the same character above makes a tile an inner
    // one.
    EXPECT_EQ(art(0, 2), 2);
    EXPECT_EQ(art(2, 0), 4);
    EXPECT_EQ(art(2, 1), 5);
    EXPECT_EQ(art(2, 2), 9);
    EXPECT_EQ(game->tileSprites.size(), 14u);
    EXPECT_EQ(game->levelArt.w, 3 * 16);
    EXPECT_EQ(game->levelArt.h, 15 * 16);
}

TEST(CitySetup, GatesGatherAdjacentColumnsAndTheirBraziers)
{
    // Level 24's gates at columns 16, 68 and 140 with braziers at 10 / 38, 58
    // / 112, 122, 135.
    std::string top(182, '.');
    std::string mid(182, '.');
    for (const int c : {10, 38, 58, 112, 122, 135})
        top[std::size_t(c)] = '&';
    for (const int c : {16, 17, 68, 140})
        top[std::size_t(c)] = mid[std::size_t(c)] = '@';
    auto game = cityLevel(24, {{top, mid, std::string(182, '#')}});
    ASSERT_EQ(game->gates.size(), 3u);
    const struct {
        double x;
        int lo;
        int hi;
        // Both bounds are brazier indices and inclusive. A gate takes the braziers between the
        // gate before it and itself: those at 38 and 58, indices 1 and 2, belong to the gate at
        // 68. Columns 16 and 17 touch, so they make one gate of 2 * 2 cells.
        std::size_t cells;
    } want[] = {{256, 0, 0, 4}, {1088, 1, 2, 2}, {2240, 3, 5, 2}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(game->gates[i].x, want[i].x) << i;
        EXPECT_EQ(game->gates[i].lo, want[i].lo) << i;
        EXPECT_EQ(game->gates[i].hi, want[i].hi) << i;
        EXPECT_EQ(game->gates[i].tiles.size(), want[i].cells) << i;
    }
    EXPECT_EQ(game->iceHeat.size(), game->tiles.size());
}

TEST(CitySetup, TheFrameSitsUnderTheTongueAtAWholeScale)
{
    auto game = cityLevel(0, {{".S", "##"}});
    EXPECT_DOUBLE_EQ(game->pxScale, 3);
    EXPECT_EQ(game->frame, QRectF(156, 188, 1200, 720));
    EXPECT_EQ(game->pixelRect, game->frame);
    EXPECT_FALSE(game->lives.has_value());
    EXPECT_DOUBLE_EQ(game->backdrop, 0.9);

    // Made by hand, since the screen and the notch have to be in place before setup() lays out the
    // frame.
    CityGame small(0, MapSections{{".S", "##"}});
    small.screen = QSizeF(640, 300);
    small.notch = QRectF(220, 0, 200, 32);
    small.setup();
    // The scale stays at 1 although the frame, 240 high at that scale, is taller than the room
    // left under its top at 114 on a screen of 300.
    EXPECT_DOUBLE_EQ(small.pxScale, 1);
    EXPECT_DOUBLE_EQ(small.frame.top(), 32 + 82);
}

TEST(CitySetup, CameraFramesTheHeroAndFliesAhead)
{
    const std::string wide(100, '#');
    auto walking = cityLevel(0, {{wide}});
    walking->hero.x = 1000;
    walking->hero.facing = -1;
    // Facing left the hero stands 178 into the frame, facing right 130, so the longer view is on
    // the side he looks to. In flight it is 70 whichever way he faces.
    EXPECT_DOUBLE_EQ(walking->targetCam(), 822);
    walking->hero.facing = 1;
    EXPECT_DOUBLE_EQ(walking->targetCam(), 870);
    auto flying = cityLevel(8, {{wide}});
    ASSERT_TRUE(flying->flying);
    flying->hero.x = 1000;
    for (const double facing : {1.0, -1.0}) {
        flying->hero.facing = facing;
        EXPECT_DOUBLE_EQ(flying->targetCam(), 930);
    }
    walking->hero.x = 5000;
    // The camera stops where the frame's right edge meets the map's: 1600 - 400 = 1200.
    EXPECT_DOUBLE_EQ(walking->targetCam(), 100 * 16 - 400);
}

TEST(CitySetup, IntroHintsByLevel)
{
    // The fireflies' hint where the map has fireflies for the witch's broom,
    // not in the guard's dark sewers.
    const struct {
        int level;
        MapSection map;
        // Only the beginning of each hint is compared; an empty list means that the level opens
        // with none.
        std::vector<QString> starts;
        double dx;
    } cases[] = {
        {7, {".S..", "####"}, {QStringLiteral("Прыгни и держи пробел")}, 70},
        {10, {".Sy.", "####"}, {QStringLiteral("Темно! Светлячки")}, 90},
        {10, {".S..", "####"}, {}, 90},
        {17, {".Sy.", "####"}, {QStringLiteral("Темно! Фонарик")}, 90},
        {27, {".S..", "####"}, {}, 90},
    };
    for (const auto& c : cases) {
        auto game = cityLevel(c.level, {c.map});
        const std::vector<Popup> hints = popupsInTurn(*game);
        ASSERT_EQ(hints.size(), c.starts.size()) << c.level;
        for (std::size_t i = 0; i < c.starts.size(); ++i) {
            EXPECT_TRUE(hints[i].text.startsWith(c.starts[i])) << c.level;
            EXPECT_DOUBLE_EQ(hints[i].x, game->spawn.x + c.dx);
            EXPECT_DOUBLE_EQ(hints[i].y, game->spawn.y - 60);
            EXPECT_DOUBLE_EQ(hints[i].t, -3);
        }
    }
    auto dark = cityLevel(17, {{".S..", "####"}});
    // One entry for each pixel of the 400 by 240 frame.
    EXPECT_EQ(dark->nightOrig.size(), 96000u);
    EXPECT_EQ(dark->waterY, 208);
}

TEST(CitySetup, TheHeroStandsOnTheSpawnWithTheCameraOnIt)
{
    auto game = cityLevel(0, {{"........................................", ".S......................................",
                               "########################################"}});
    // The spawn is the middle of the cell's foot: 16 + 8 across and 2 * 16 down. The hero's own
    // position is his box's top left corner, hence 6 less across and 13 less down.
    EXPECT_DOUBLE_EQ(game->spawn.x, 24);
    EXPECT_DOUBLE_EQ(game->spawn.y, 32);
    EXPECT_DOUBLE_EQ(game->hero.x, 18);
    EXPECT_DOUBLE_EQ(game->hero.y, 19);
    EXPECT_DOUBLE_EQ(game->cam, 0);
    EXPECT_EQ(game->hero.flaps, 2);
    EXPECT_TRUE(game->hero.jumpCut);
}

} // namespace
