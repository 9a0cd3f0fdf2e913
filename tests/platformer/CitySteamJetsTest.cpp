// Steam and geyser jets: idle, a warning, then a blow that kills up to three
// and a half tiles above their vent.

#include "CityFixture.h"

#include "platform/input/KeyCodes.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace {

constexpr double tick = 1.0 / 60;

// A vent on the floor at column 18 (x 288; its first blow at 2.3 s), with a
// ledge over it on `ledgeRow` (none at 0).
MapSections ventMap(int ledgeRow)
{
    static std::array<std::string, 12> rows;
    for (std::string& row : rows)
        row = std::string(60, '.');
    rows[10] = ".S................J........................................E.";
    rows[11] = std::string(60, '#');
    if (ledgeRow > 0)
        rows[std::size_t(ledgeRow)].replace(17, 3, "===");
    return {MapSection(rows.begin(), rows.end())};
}

// Runs the level for `seconds`; the time of the hero's first death.
std::optional<double> firstDeath(CityGame& game, double seconds, const GameInput& input = {})
{
    for (int frame = 1; frame <= int(seconds * 60); ++frame) {
        game.update(tick, input);
        if (game.hero.dead > 0)
            return game.time;
    }
    return std::nullopt;
}

TEST(CitySteamJets, TheBlowKillsInItsColumnUpToThreeAndAHalfTilesHigh)
{
    const struct {
        const char* where;
        double dx; // the hero's left side from the vent's
        int ledgeRow;
        bool dies;
    } cases[] = {
        {"over the vent", 2, 0, true},
        {"on a ledge three tiles up", 2, 8, true},
        {"on a ledge four tiles up", 2, 7, false},
        {"a tile beside the vent", 16, 0, false},
        {"a tile before the vent", -16, 0, false},
    };
    for (const auto& c : cases) {
        auto game = cityLevel(14, ventMap(c.ledgeRow));
        ASSERT_EQ(game->jets.size(), 1u);
        const double bottom = c.ledgeRow > 0 ? 16.0 * c.ledgeRow : 176;
        standAt(*game, game->jets[0].x + c.dx, bottom);
        const std::optional<double> died = firstDeath(*game, 6);
        EXPECT_EQ(died.has_value(), c.dies) << c.where;
        if (died) {
            EXPECT_NEAR(*died, 1.8 + 0.5, 2 * tick) << c.where << ": idle 1.8 s, warned 0.5 s";
        }
    }
}

TEST(CitySteamJets, RunningPastTheVentIsSafeOnlyWhileItRests)
{
    const struct {
        double setOff; // seconds into the level the hero starts running right
        bool dies;
    } cases[] = {
        {1.0, false},  // through before the warning ends
        {1.9, true},   // in the column as the blow starts at 2.3 s
        {3.35, false}, // the blow has stopped (3.3 s); the next is at 5.6 s
    };
    for (const auto& c : cases) {
        auto game = cityLevel(14, ventMap(0));
        const double vent = game->jets[0].x;
        standAt(*game, vent - 40);
        ASSERT_FALSE(firstDeath(*game, c.setOff - tick / 2));
        GameInput right;
        right.held = {KeyCode::rightArrow};
        const std::optional<double> died = firstDeath(*game, 1.5, right);
        EXPECT_EQ(died.has_value(), c.dies) << c.setOff;
        if (!c.dies) {
            EXPECT_GT(game->hero.x, vent + 16) << c.setOff << ": past the vent";
        }
    }
}

TEST(CitySteamJets, TheHintNamesSteamInTheCityAndAGeyserInTheDragonsLand)
{
    for (const int level : {14, 22}) {
        auto game = cityLevel(level, ventMap(0));
        standAt(*game, 20);
        game->update(tick, {});
        ASSERT_TRUE(game->jetHint);
        const bool steam = std::ranges::any_of(popupsInTurn(*game), [](const Popup& p) {
            return p.text == QStringLiteral("Пар! Жди, пока клапан закроется");
        });
        EXPECT_EQ(steam, level == 14) << level;
    }
}

} // namespace
