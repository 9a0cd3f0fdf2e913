// Bosses: waking, patterns, hurting, defeat and the music around a fight.

#include "CityFixture.h"

#include "expression/sound/SoundBank.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Puts a boss into a chosen moment of its fight, runs one step or a few seconds, and checks the
// fields the game exposes. arena() supplies the map; Fight builds the game on it and records the
// events it sends. Tests mostly wake the boss by setting on, write the state, timers and hit
// points they need, place the hero, then call one part of the game such as updateBoss or collide
// rather than a whole frame. State numbers depend on the boss: 2 is a charge for the ones that run
// at the hero but a volley for the vacuum.
constexpr double tick = 1.0 / 60;

// A boss character at column 25 of row 10 (c 400), floor on row 11, a grate
// column at 34 from row 5 to 10.
MapSections arena(char boss)
{
    // The rows are views: each boss's row lives as long as the tests.
    static std::array<std::string, 128> bossRows;
    // One string per character code, so a second boss in the same test, as 'a' and then 'x' in the
    // fire test, leaves the first one's row alone. The code is the index, so it has to be below
    // 128.
    std::string& row = bossRows[std::size_t(boss)];
    row = ".S.......................B........G...E.";
    row[25] = boss;
    return {{
        "........................................", "........................................",
        "........................................", "........................................",
        "........................................", "..................................G.....",
        "..................................G.....", "..................................G.....",
        "..................................G.....", "..................................G.....",
        row, "########################################",
    }};
}

struct Fight {
    std::unique_ptr<CityGame> game;
    QStringList events;

    Fight(int level, char boss)
        : game(cityLevel(level, arena(boss)))
    {
        // The callback holds this Fight's address, so a Fight has to stay where it was built. It
        // is attached after the level is made, so events sent while building are not recorded.
        game->onEvent = [this](const QString& e) { events << e; };
    }
    Boss& boss() { return *game->boss; }
    void heroAt(double x, double y = 163)
    {
        // A fresh Hero drops any death, speed or freeze left from earlier steps. The default y of
        // 163 puts the feet of a hero 13 px tall at 176, the top of the floor.
        game->hero = Hero{};
        game->hero.x = x;
        game->hero.y = y;
    }
    int count(const QString& event) const { return int(events.count(event)); }
};

TEST(CityBoss, WakesWhenTheHeroNearsTheArenaAndStartsTheMusicOnce)
{
    Fight f(2, 'B');
    ASSERT_TRUE(f.game->boss);
    EXPECT_EQ(f.boss().minX, 250);
    f.heroAt(233); // centre 239, the arena's left end less 10 is 240
    f.game->updateBoss(tick);
    EXPECT_FALSE(f.boss().on);
    f.heroAt(235);
    f.game->updateBoss(tick);
    EXPECT_TRUE(f.boss().on);
    EXPECT_EQ(f.game->popups.back().text, QStringLiteral("Бурмашина!"));
    // The respawn lets the hero wake the boss a second time, so the count at the end covers two
    // wakings and still has to be one.
    f.game->respawn();
    EXPECT_FALSE(f.boss().on);
    f.heroAt(300);
    f.game->updateBoss(tick);
    EXPECT_TRUE(f.boss().on);
    EXPECT_EQ(f.count(QStringLiteral("music music_city_boss")), 1);
}

TEST(CityBoss, ARespawnPutsItToSleepWithoutHealing)
{
    Fight f(2, 'B');
    f.boss().on = true;
    f.boss().hp = 5;
    f.boss().x = 300;
    f.boss().state = 3;
    f.game->respawn();
    EXPECT_FALSE(f.boss().on);
    EXPECT_EQ(f.boss().x, f.boss().startX);
    EXPECT_EQ(f.boss().state, 0);
    EXPECT_EQ(f.boss().hp, 5);
}

TEST(CityBoss, WhileTheHeroDiesTheBossOnlyLetsItsFlashRunDown)
{
    Fight f(2, 'B');
    f.boss().on = true;
    f.boss().flash = 0.3;
    f.heroAt(100);
    f.game->hero.dead = 0.5;
    // A copy, since boss() returns a reference that would change with the update and make the
    // comparisons pass whatever happened.
    const Boss before = f.boss();
    f.game->updateBoss(0.1);
    EXPECT_EQ(f.boss().x, before.x);
    EXPECT_EQ(f.boss().timer, before.timer);
    EXPECT_NEAR(f.boss().flash, 0.2, 1e-12);
}

TEST(CityBoss, AChargeIntoTheWallSticksAtOnceAndPhaseTwoCallsAMinionOnItsFirstFrame)
{
    Fight f(2, 'B');
    Boss& b = f.boss();
    b.on = true;
    b.state = 2;
    b.dir = -1;
    // It already stands at the wall it charges towards, so the first step has no room to move and
    // has to go straight to the stuck state 3.
    b.x = b.minX;
    f.heroAt(100);
    f.game->updateBoss(tick);
    EXPECT_EQ(b.state, 3);
    EXPECT_EQ(b.x, b.minX);

    // A second of frames takes this half-second timer below zero without a minion in phase 1. It
    // stays overdue, so when 4 hit points bring phase 2, the same update changes the phase and
    // calls the driller.
    b.spawnT = 0.5;
    for (int frame = 0; frame < 60; ++frame)
        f.game->updateBoss(tick);
    EXPECT_EQ(f.game->enemies.size(), 0u) << "no minions in phase 1";
    EXPECT_LT(b.spawnT, 0);
    b.hp = 4;
    f.game->updateBoss(tick);
    EXPECT_EQ(b.phase, 2);
    ASSERT_EQ(f.game->enemies.size(), 1u);
    EXPECT_EQ(f.game->enemies[0].kind, EnemyKind::driller);
    EXPECT_TRUE(f.game->enemies[0].spawned);
}

// A hero at an end of the arena: a charging boss no longer walks into the
// wall beside him to stick there at once. Over the end (on a wall, within
// its reach) it backs off to its arena's middle and charges from there;
// beyond the end, out of its reach, it waits in the middle until he comes in.
TEST(CityBoss, AChargingBossHeldAtItsArenasEndBacksOffToChargeFromTheMiddle)
{
    const struct {
        int level;
        char boss;
    } kinds[] = {{2, 'B'}, {9, 'W'}, {16, 'N'}, {23, 'x'}};
    for (const auto& k : kinds)
        for (const bool left : {true, false}) {
            const std::string where = std::string(1, k.boss) + (left ? " left" : " right");
            Fight f(k.level, k.boss);
            Boss& b = f.boss();
            const double middle = (b.minX + b.maxX) / 2;
            b.on = true;
            f.heroAt(left ? b.minX - 30 : b.maxX + 60);
            // Counts frames in state 3 over the whole 8 s, as a boss that stuck and recovered
            // would not show in the final state.
            int opened = 0;
            for (int frame = 0; frame < 8 * 60; ++frame) {
                f.game->updateBoss(tick);
                opened += b.state == 3;
            }
            EXPECT_EQ(opened, 0) << where << ": it stuck beside a hero out of its reach";
            EXPECT_EQ(b.state, 4) << where;
            EXPECT_DOUBLE_EQ(b.x, middle) << where;

            // Within its reach at the end (over the wall's edge, or just in
            // front of it): each time it sticks, it has charged across.
            for (const double in : {2.0, 30.0}) {
                // The hero's centre is 6 px right of his x, so 2 puts it at minX + 2 on the left
                // and at maxX + 46 on the right. maxX limits the boss's left side, so the right
                // end lies a boss's width, 48 px, beyond it.
                f.heroAt(left ? b.minX - 6 + in : b.maxX + 42 - in);
                double from = b.x;
                int charges = 0;
                for (int frame = 0; frame < 20 * 60; ++frame) {
                    const int state = b.state;
                    f.game->updateBoss(tick);
                    if (state != 2 && b.state == 2)
                        from = b.x;
                    if (state == 2 && b.state == 3) {
                        ++charges;
                        EXPECT_GE(std::abs(b.x - from), 96)
                            << where << " " << in << ": it stuck without a charge";
                    }
                }
                // Without this the distance check above could pass simply by not being reached.
                EXPECT_GE(charges, 2) << where << " " << in;
            }
        }
}

TEST(CityBoss, AStompHurtsOnlyInTheOpeningAndOnlyItsSideKills)
{
    // feet: the hero's feet the frame before, below the boss's y (its lip is
    // 12). A hero rising on its top, or out of its body after a bounce while
    // it flashes (a ceiling may hold him there), is safe.
    const struct {
        char ch;
        int state;
        // Matters for 'x', whose opening is its lost armour and not state 3: with armour 1 a stomp
        // kills the hero even in state 3, with armour 0 it costs the boss a hit point in state 0,
        // or two with a slam.
        double armor;
        bool slam;
        double vy;
        double feet;
        double flash;
        int hp; // after, or -1 when the hero dies
    } cases[] = {
        {'B', 0, 1, false, 100, 6, 0, -1},   {'B', 3, 1, false, 100, 6, 0, 7},   {'x', 3, 1, false, 100, 6, 0, -1},
        {'x', 0, 0, false, 100, 6, 0, 7},    {'x', 0, 0, true, 100, 6, 0, 6},    {'B', 3, 1, false, -250, 6, 0, 8},
        {'B', 3, 1, false, 0, 20, 0.3, 8},   {'B', 3, 1, false, -250, 20, 0, -1}, {'B', 3, 1, false, 100, 20, 0, -1},
        {'B', 0, 1, false, -250, 6, 0.3, -1},
    };
    for (const auto& c : cases) {
        Fight f(c.ch == 'x' ? 23 : 2, c.ch);
        Boss& b = f.boss();
        b.on = true;
        b.state = c.state;
        b.armor = c.armor;
        b.flash = c.flash;
        // The hero is 13 px tall, so his feet are now at b.y + feet + 1, one pixel below the
        // earlier height that collide is given. With feet at 6 he came from within the 12 px lip,
        // with 20 from inside the body.
        f.heroAt(b.x + 10, b.y + c.feet - 12);
        f.game->hero.vy = c.vy;
        f.game->hero.slam = c.slam;
        f.game->collide(b.y + c.feet, {});
        if (c.hp < 0) {
            EXPECT_GT(f.game->hero.dead, 0) << c.ch << c.state << " vy " << c.vy << " feet " << c.feet;
        } else {
            EXPECT_LE(f.game->hero.dead, 0) << c.ch << c.state << " vy " << c.vy << " feet " << c.feet;
            EXPECT_EQ(b.hp, c.hp) << c.ch << c.state << c.slam;
        }
    }
}

TEST(CityBoss, ADefeatBurstsRemovesOnlyTheMinionsAndTheRocksAndGivesTheLevelItsMusicBack)
{
    const struct {
        int level;
        char ch;
        std::size_t sparks;
        // The number is the level index plus one, so 6 gives music_city7, but index 0 has the
        // plain name without a 1.
        const char* music;
    } cases[] = {{6, 'D', 112, "music_city7"}, {2, 'B', 56, "music_city3"}, {0, 'B', 56, "music_city"}};
    for (const auto& c : cases) {
        Fight f(c.level, c.ch);
        // One enemy of the level's own and one spawned in the fight. Defeat clears the alive flag
        // and leaves the entry in the list, so both can still be read by index.
        f.game->enemies = {Enemy{.x = 10}, Enemy{.x = 20, .spawned = true}};
        f.game->balls = {Ball{}};
        f.game->zaps = {Zap{}};
        f.game->rocks = {Rock{.x = 300, .t = 0.5}};
        f.game->sparks.clear();
        f.boss().on = true;
        f.game->bossDefeat();
        EXPECT_EQ(f.game->sparks.size(), c.sparks) << c.level;
        EXPECT_TRUE(f.game->enemies[0].alive);
        EXPECT_FALSE(f.game->enemies[1].alive);
        EXPECT_TRUE(f.game->balls.empty());
        EXPECT_TRUE(f.game->zaps.empty());
        // One second is longer than the 0.5 s the rock had left, so a rock that outlived the
        // defeat would land within this step and show up as a ball.
        f.game->updateRocks(1);
        EXPECT_TRUE(f.game->balls.empty()) << "a rock still to fall came down after the defeat";
        EXPECT_TRUE(f.events.contains(QStringLiteral("music ") + c.music)) << c.level;
    }
}

TEST(CityBoss, EveryTrackAFightAsksForIsInTheSoundSet)
{
    // Mended: the first level's own track was asked for as "music_city1".
    const QStringList folders = SoundBank::bundledFolders();
    const auto exists = [&folders](const QString& name) {
        for (const QString& folder : folders)
            for (const char* ext : {"wav", "m4a", "mp3", "caf"})
                if (QFileInfo::exists(folder + '/' + name + '.' + ext))
                    return true;
        return false;
    };
    for (int level = 0; level < 28; ++level) {
        CityGame game(level);
        EXPECT_TRUE(exists(game.levelMusic())) << level << " " << game.levelMusic().toStdString();
    }
    for (int kind = 0; kind < 10; ++kind)
        EXPECT_TRUE(exists(CityGame::bossMusicName(kind))) << kind;
    EXPECT_TRUE(exists(QStringLiteral("music_city_chase")));
}

TEST(CityBoss, TheVacuumBossThrowsVolleysOfThreeThenFour)
{
    for (const int hp : {8, 4}) {
        Fight f(4, 'M');
        Boss& b = f.boss();
        b.on = true;
        b.hp = hp;
        b.phase = hp >= 5 ? 1 : 2;
        b.cycle = 1; // odd: a volley
        // A timer that has run out makes the next update choose an attack, and the odd cycle makes
        // that attack the volley.
        b.timer = 0;
        f.heroAt(200);
        f.game->updateBoss(tick);
        ASSERT_EQ(b.state, 2);
        while (b.state == 2)
            f.game->updateBoss(tick);
        EXPECT_EQ(f.game->balls.size(), hp >= 5 ? 3u : 4u) << hp;
    }
}

TEST(CityBoss, TheStarVacuumsBeamOnlyReachesLeftOfIt)
{
    for (const bool left : {true, false}) {
        Fight f(13, 'K');
        Boss& b = f.boss();
        b.on = true;
        b.hp = 8;
        b.phase = 2;
        b.beamPhase = 2;
        b.beamT = 0.3;
        f.heroAt(left ? b.x - 40 : b.x + 10, 100);
        // The beam is set to the hero's own height, so the side he stands on is what decides
        // whether it hits.
        b.beamY = f.game->hero.cy();
        f.game->updateBoss(tick);
        EXPECT_EQ(f.game->hero.dead > 0, left);
    }
}

TEST(CityBoss, AStormBossSwingsOnWithoutAJumpWhenItsPhaseChanges)
{
    // Overheated one hit short of its next phase, half-way into its swing;
    // the hit, then its round starts over: faster, from where it stopped.
    const struct {
        int level;
        char boss;
        int hp; // before the hit
    } cases[] = {{11, 'Q', 5}, {13, 'K', 9}, {13, 'K', 5}};
    for (const auto& c : cases) {
        Fight f(c.level, c.boss);
        Boss& b = f.boss();
        b.on = true;
        b.hp = c.hp;
        // The phase that fits the hit points before the hit. 'K' has three phases and goes from 1
        // to 2 at 8 and from 2 to 3 at 4, while 'Q' starting from 5 is still in phase 1.
        b.phase = c.hp == 5 && c.level == 13 ? 2 : 1;
        b.beamT = 99;
        f.heroAt(b.x - 200, 20);
        for (int frame = 0; frame < 170; ++frame)
            f.game->updateBoss(tick);
        b.state = 3;
        // Half a tick is used up by the next update, so the overheated state ends right after the
        // hit. A swing worked out anew from the faster phase would make y leap between the two
        // updates; 2 px allows for ordinary movement.
        b.timer = tick / 2;
        b.hp -= 1;
        const double before = b.y;
        f.game->updateBoss(tick);
        f.game->updateBoss(tick);
        ASSERT_EQ(b.state, 0) << c.boss << c.hp;
        EXPECT_LT(std::abs(b.y - before), 2.0) << c.boss << c.hp;
    }
}

TEST(CityBoss, TheDoctorDropsRocksInPhaseTwoButNeverInPhaseThree)
{
    for (const int hp : {6, 3}) {
        Fight f(6, 'D');
        Boss& b = f.boss();
        b.on = true;
        b.hp = hp;
        b.phase = hp >= 5 ? 2 : 3;
        f.heroAt(100);
        bool rocks = false;
        for (int attack = 0; attack < 12; ++attack) {
            // A shot timer at zero forces an attack on the next update, while state 0 and 5 s on
            // the timer keep the boss from moving on. Twelve rounds are run because no single
            // attack has to be the rocks.
            b.shot = 0;
            b.timer = 5;
            b.state = 0;
            f.game->updateBoss(tick);
            rocks = rocks || !f.game->rocks.empty();
            f.game->enemies.clear();
        }
        EXPECT_EQ(rocks, hp >= 5) << hp;
    }
}

TEST(CityBoss, TheDoctorsLaserKillsButTheGoldOneFreezesForOnePointThree)
{
    for (const int level : {6, 27}) {
        Fight f(level, 'D');
        Boss& b = f.boss();
        ASSERT_EQ(b.gold, level == 27);
        b.on = true;
        f.heroAt(200);
        b.laserX = f.game->hero.cx() + 9;
        b.laserT = 0.4;
        f.game->updateBoss(tick);
        if (b.gold) {
            EXPECT_EQ(f.game->hero.dead, 0);
            EXPECT_EQ(f.game->hero.frozen, 1.3);
            // Lowered by hand so that a second freeze would show as 1.3 again. The laser is still
            // on the hero in this step.
            f.game->hero.frozen = 0.5;
            f.game->updateBoss(tick);
            EXPECT_EQ(f.game->hero.frozen, 0.5) << "not again while frozen";
        } else {
            EXPECT_GT(f.game->hero.dead, 0);
        }
    }
}

TEST(CityBoss, ABlockedBigShotHintsAtTheArmourButNotOnTheDoctor)
{
    for (const char ch : {'B', 'D'}) {
        Fight f(ch == 'D' ? 6 : 2, ch);
        Boss& b = f.boss();
        b.on = true;
        b.flash = 0.2; // the doctor's only armour
        // The doctor's hit box is 54 by 30 and lies lower than the 44 by 34 of the other boss. The
        // shot starts 10 px inside either one, so it surely meets the boss.
        const WorldRect box = ch == 'D' ? WorldRect{b.x + 4, b.y + 12, 54, 30} : WorldRect{b.x + 2, b.y + 6, 44, 34};
        EXPECT_TRUE(f.game->updateBig(Web{box.x + 10, box.y + 10, 300, 0.5, true}));
        EXPECT_EQ(b.hp, b.maxHP());
        EXPECT_EQ(f.game->armorHint, ch != 'D');
    }
}

TEST(CityBoss, FireWearsTheIceArmourDownAndMeltsThePloughsArmour)
{
    const auto breathe = [](CityGame& game) {
        game.fireEnd = game.fireReach();
        game.fireHit();
    };
    Fight ice(23, 'a');
    Boss& b = ice.boss();
    b.on = true;
    b.state = 3;
    standAt(*ice.game, b.x - 16); // the mouth at the hit box's left edge
    const int hp = b.hp;
    int hits = 0;
    while (b.hp == hp && hits < 10) {
        breathe(*ice.game);
        ++hits;
    }
    EXPECT_EQ(b.hp, hp - 1);
    // Five hits of 0.2 add up to 1, but in floating point a tiny rest can remain after the fifth,
    // so a sixth is allowed.
    EXPECT_GE(hits, 5) << "0.2 of armour a hit";
    EXPECT_LE(hits, 6);
    EXPECT_EQ(b.armor, 1);
    EXPECT_EQ(b.flash, 0.25);
    breathe(*ice.game);
    EXPECT_EQ(b.armor, 1) << "not while it flashes";

    Fight plough(23, 'x');
    Boss& p = plough.boss();
    p.on = true;
    standAt(*plough.game, p.x - 16);
    breathe(*plough.game);
    EXPECT_NEAR(p.armor, 0.88, 1e-12);
    EXPECT_EQ(p.armorT, 1.5);
    EXPECT_EQ(p.hp, p.maxHP());
}

TEST(CityBoss, AnExplosionBreaksTheWholeConnectedGrate)
{
    Fight f(9, 'W');
    // The blast is level with row 10 and 14 px left of the column. Row 5 ends at y 96, 72 px above
    // it and well outside the 34, so the upper cells can break only through their connection to
    // the lower ones.
    f.game->explode(530, 168); // within 34 of the grate's column (544 ... 560) near its foot
    for (int row = 5; row <= 10; ++row)
        EXPECT_EQ(f.game->tile(34, row), 0) << row;
    EXPECT_EQ(f.game->levelSpans, f.game->levelArt.makeSpans());
    EXPECT_EQ(f.game->booms.size(), 1u);
}

} // namespace
