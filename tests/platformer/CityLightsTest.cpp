// Searchlights, the alarm and capture, lasers, fireflies and the light list.

#include "CityFixture.h"
#include "StoredRun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double tick = 1.0 / 60;

// Floor on row 11 with a gap at columns 3-4; an awning ('=') at column 20 of
// row 6.
MapSections yard()
{
    return {{
        "........................................", "........................................",
        "........................................", "........................................",
        "........................................", "........................................",
        "....................=...................", "........................................",
        "........................................", "........................................",
        ".S....................................E.", "###..###################################",
    }};
}

std::unique_ptr<CityGame> guarded(double heroCx)
{
    auto game = cityLevel(18, yard());
    game->lights = {Searchlight{.x = heroCx, .y = 24}};
    game->lasers.clear();
    game->enemies.clear();
    game->enemyStart.clear();
    standAt(*game, heroCx - 6);
    return game;
}

TEST(CityLights, ContinuousLightCatchesTheHeroAfter1Point19Seconds)
{
    auto game = guarded(200);
    for (int frame = 0; frame < 71; ++frame)
        game->update(tick, {});
    EXPECT_GT(game->alarmT, 0);
    EXPECT_EQ(game->hero.dead, 0);
    EXPECT_NEAR(game->seen, 0.15 + 71 * tick / 1.4, 1e-9);
    game->update(tick, {});
    EXPECT_GT(game->hero.dead, 0);
    EXPECT_EQ(game->popups.back().text, QStringLiteral("Поймали!"));
}

TEST(CityLights, AnAwningShadesAndNoLampSeesFromBelowOrFromAfar)
{
    auto game = guarded(20 * 16 + 8);
    EXPECT_FALSE(game->litByLight(game->lights[0])) << "under the awning";
    auto open = guarded(200);
    EXPECT_TRUE(open->litByLight(open->lights[0]));
    open->lights[0].y = 200;
    EXPECT_FALSE(open->litByLight(open->lights[0])) << "the lamp is below him";

    auto far = guarded(200);
    far->hero.x = 200 + 270 - 6;
    far->lights[0].a = std::atan2(270.0, far->hero.cy() - 24);
    for (int frame = 0; frame < 30; ++frame)
        far->update(tick, {});
    EXPECT_EQ(far->alarmT, 0);
}

TEST(CityLights, AfterAnAlarmEndsNoNewOneForFourSeconds)
{
    auto game = guarded(200);
    game->update(tick, {});
    ASSERT_GT(game->alarmT, 0);
    game->enemies.clear(); // the guards would catch him meanwhile
    game->hero.x = 500; // out of the lamp's 260, short of the exit
    for (int frame = 0; frame < 125 && game->alarmT > 0; ++frame)
        game->update(tick, {});
    ASSERT_EQ(game->alarmT, 0);
    EXPECT_EQ(game->alarmCD, 4);
    game->hero.x = 194;
    const auto litFor = [&game](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            game->lights[0].a = 0; // the beam held on him
            game->update(tick, {});
        }
    };
    litFor(234); // 3.9 s
    EXPECT_EQ(game->alarmT, 0);
    litFor(12);
    EXPECT_GT(game->alarmT, 0);
}

TEST(CityLights, GuardsComeOnlyWhereThereIsFloor)
{
    auto game = guarded(250); // 190 to the left is the gap at columns 3-4
    game->raiseAlarm(CityHints::Topic::lightAlarm);
    ASSERT_EQ(game->enemies.size(), 2u);
    for (const Enemy& e : game->enemies) {
        EXPECT_TRUE(e.spawned);
        EXPECT_EQ(e.y, 166);
        EXPECT_LT(e.vx * (e.x - 250), 0) << "toward the hero";
    }
}

TEST(CityLasers, AnOffLaserDoesNothingAndTouchesCountEightTenthsApart)
{
    auto game = guarded(200);
    game->lights.clear();
    game->lasers = {Laser{.x0 = 150, .x1 = 250, .y0 = 170, .y1 = 170, .phase = 0}};
    game->time = 1.0;
    game->updateLasers(tick);
    EXPECT_EQ(game->alarmT, 0) << "off for the first 2 s of 3.6";
    game->time = 2.5;
    game->updateLasers(tick);
    EXPECT_NEAR(game->seen, 0.75, 1e-12);
    game->updateLasers(0.5);
    EXPECT_NEAR(game->seen, 0.75, 1e-12) << "cooling";
    game->updateLasers(0.31);
    EXPECT_GT(game->hero.dead, 0) << "a second touch in one alarm catches him";
}

// What an alarm says, and the message it leaves, by the alarms raised in turn.
struct Said {
    QString message; // empty: none
    bool shortCry = false;
};

Said alarmBy(CityGame& game, bool laser)
{
    game.popups.clear();
    game.alarmT = game.alarmCD = game.laserCD = game.seen = 0;
    game.enemies.clear();
    if (laser) {
        const std::vector<Searchlight> lamps = std::exchange(game.lights, {});
        game.lasers = {Laser{.x0 = 150, .x1 = 250, .y0 = 170, .y1 = 170, .phase = 0}};
        game.time = 2.5; // on
        game.updateLasers(tick);
        game.lights = lamps;
        game.lasers.clear();
    } else {
        game.lights[0].a = 0; // on him
        game.update(tick, {});
    }
    EXPECT_GT(game.alarmT, 0);
    Said said;
    for (const Popup& p : game.popups) {
        if (p.isMessage())
            said.message = p.text;
        said.shortCry = said.shortCry || p.text == QStringLiteral("Тревога!");
    }
    return said;
}

// An alarm speaks of what raised it, and each cause's way out is told once,
// later alarms a short cry: a laser's touch told of searchlights and awnings
// (level 20, its one lamp 580 px off; against a laser an awning does nothing).
TEST(CityAlarm, AnAlarmSpeaksOfWhatRaisedIt)
{
    const QString lamp = QStringLiteral("Тревога! Прожекторы ведут тебя — прячься под навесами, иначе поймают");
    const QString laser = QStringLiteral("Тревога! Лазер тебя засёк — каждое касание ближе к поимке");
    const struct {
        std::vector<bool> byLaser; // the alarms in turn
        std::vector<QString> says; // the message of each; empty: the short cry
    } cases[] = {
        {{true}, {laser}},
        {{false}, {lamp}},
        {{true, false, true}, {laser, lamp, {}}},
        {{false, false, true}, {lamp, {}, laser}},
    };
    for (const auto& c : cases) {
        auto game = guarded(200);
        for (std::size_t i = 0; i < c.byLaser.size(); ++i) {
            const Said said = alarmBy(*game, c.byLaser[i]);
            EXPECT_EQ(said.message.toStdString(), c.says[i].toStdString()) << "alarm " << i;
            EXPECT_EQ(said.shortCry, c.says[i].isEmpty()) << "alarm " << i;
        }
    }
}

// Level 20 as its stored run plays it: the hero touches the laser at 2.4 s
// with the lamp far out of reach, and hears of the laser.
TEST(CityAlarm, TheLairsLaserAlarmSpeaksOfTheLaser)
{
    StoredRun stored(20);
    ASSERT_TRUE(stored.script) << stored.error.toStdString();
    SimRun& run = stored.run;
    CityGame& g = run.game;
    std::optional<QString> said;
    double nearestLamp = 1e9;
    g.onEvent = [&](const QString& event) {
        if (said || event != QStringLiteral("alarm"))
            return;
        said = QString();
        for (const Popup& p : g.popups)
            if (p.isMessage() && p.text.startsWith(QStringLiteral("Тревога!")))
                said = p.text;
        for (const Searchlight& l : g.lights)
            nearestLamp = std::min(nearestLamp, std::abs(l.x - g.hero.cx()));
    };
    run.play(*stored.script, [&] { return !said && run.ticks < 20 * 60; });
    ASSERT_TRUE(said) << "no alarm in the first 20 s";
    EXPECT_GT(nearestLamp, 260) << "a lamp could see him";
    EXPECT_TRUE(said->contains(QStringLiteral("Лазер"))) << said->toStdString();
    EXPECT_FALSE(said->contains(QStringLiteral("Прожектор"))) << said->toStdString();
}

TEST(CityFireflies, ATouchGivesFullManaAndTheFireflyReturnsAfterFiveSeconds)
{
    auto game = guarded(200);
    game->lights.clear();
    game->fireflies = {Firefly{.x = 200, .y = 170}};
    game->hero.mana = 0.2;
    game->updateFireflies(tick);
    EXPECT_EQ(game->hero.mana, 1);
    EXPECT_EQ(game->fireflies[0].t, 5);
    game->hero.mana = 0.2;
    game->updateFireflies(4.9);
    game->updateFireflies(tick);
    EXPECT_EQ(game->hero.mana, 0.2);
    game->updateFireflies(0.2);
    game->updateFireflies(tick);
    EXPECT_EQ(game->hero.mana, 1);
}

TEST(CityLights, TheThirtyThirdLightAndLightsOffTheFrameAreDropped)
{
    auto game = guarded(200);
    game->lightN = 0;
    game->addLight(-30, 10, 20);
    game->addLight(430, 10, 20);
    EXPECT_EQ(game->lightN, 0);
    for (int i = 0; i < 33; ++i)
        game->addLight(i * 10, 10, 20);
    EXPECT_EQ(game->lightN, 32);
    EXPECT_EQ(game->lightX[31], 310);
}

} // namespace
