/*
 * Plays the chase game one tick at a time and checks where the cats and the mouse are, what is
 * heard and what is drawn. The Chase fixture starts a game; a test then writes the state it needs
 * straight into it, moves the clock with before(), and ticks with a pointer position. still()
 * belongs before the first tick when the mouse should have no speed, since a tick derives the
 * speed from the last position. Expected figures are worked out here from the game's speeds and
 * times, so a change of those in the game has to be repeated in these tests.
 */
#include "PlayedGame.h"

#include "cat/sprites/Costume.h"
#include "cat/sprites/Wardrobe.h"
#include "games/engine/GameCat.h"
#include "games/play/ChaseGame.h"
#include "support/QtPrint.h"

#include <cmath>
#include <numbers>
#include <set>

#include <gtest/gtest.h>

namespace {

using Mode = ChaseGame::Mode;
constexpr double pi = std::numbers::pi;
// The length of one tick as the expected figures assume it, 60 to the second.
constexpr double dt = 1.0 / 60;

// The arena is (120.96, 140) to (1391.04, 942); the mouse keeps 16 inside it.
struct Chase : PlayedGame<ChaseGame> {
    // The game is already running when a test gets it. What has to be in place before the start
    // needs a bare PlayedGame, as in the first test.
    Chase() { start(); }

    static GameInput pointer(QPointF at)
    {
        GameInput input;
        input.mouse = at;
        return input;
    }
    void tickAt(QPointF at) { tick(pointer(at)); }

    // The mouse standing at `at` since the last tick, with no speed.
    void still(QPointF at)
    {
        // Both positions are set, so a tick at the same point sees no movement and the smoothed
        // speed stays at zero.
        game.lastMouse = game.mouse = at;
        game.vel = {};
    }
    // A reference into the game's own list: fetch it again after a cat has joined, as growing the
    // list may move the cats.
    ChaseGame::Chaser& cat(std::size_t i = 0) { return game.chasers[i]; }
    void addCat(QPointF at, CatSkin coat)
    {
        // All but the place and the coat keep the Chaser's defaults, so such a cat has none of the
        // mode or speed the game gives its own newcomers.
        ChaseGame::Chaser cat;
        cat.c = at;
        cat.skin = coat;
        game.chasers.push_back(cat);
    }
    // Game time about to reach `seconds` on the next tick (a hair past, so the
    // sum lands on the far side of a threshold).
    void before(double seconds) { game.t = seconds - dt + 1e-9; }
};

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// A trail of `count` points on a circle, from angle `from` through `sweep` radians.
std::vector<std::pair<QPointF, double>> arc(QPointF centre, double radius, int count, double from, double sweep)
{
    std::vector<std::pair<QPointF, double>> trail;
    for (int k = 0; k < count; ++k) {
        // Both ends are on the trail, hence `count - 1`, and `count` has to be 2 or more. 21
        // points over 1.9π are 0.095π apart. As y grows downwards, a positive sweep runs clockwise
        // on the screen.
        const double a = from + sweep * k / (count - 1);
        trail.emplace_back(centre + radius * QPointF(std::cos(a), std::sin(a)), k * dt);
    }
    return trail;
}

} // namespace

TEST(ChaseGame, SetsUpTheArenaAndOneCatInThePlayersCoat)
{
    // The bare fixture, because the coat and the queued random number must be there before start()
    // sets up the cat.
    PlayedGame<ChaseGame> p;
    p.game.skin = CatSkin::gray;
    p.random.push(0.25);
    p.start();
    EXPECT_EQ(p.game.arena, QRectF(0.08 * 1512, 140, 0.84 * 1512, 802));
    ASSERT_EQ(p.game.chasers.size(), 1u);
    const ChaseGame::Chaser& cat = p.game.chasers[0];
    // Half of the 1512 wide screen, and 80 below the arena's top at 140. The angle of π/2 looks
    // down the screen.
    EXPECT_EQ(cat.c, QPointF(756, 220));
    EXPECT_EQ(cat.skin, CatSkin::gray);
    EXPECT_EQ(cat.mode, Mode::direct);
    EXPECT_EQ(cat.speedMul, 1.0);
    EXPECT_DOUBLE_EQ(cat.angle, pi / 2);
    EXPECT_EQ(cat.nextDash, 3.5);
    EXPECT_EQ(cat.leapCD, 3);
    EXPECT_FALSE(cat.leapT);
    EXPECT_FALSE(p.game.clipRect) << "the cats may stand over the arena's edge";
    EXPECT_EQ(p.game.lives, std::nullopt);
}

TEST(ChaseGame, TheMouseFollowsThePointerInsideTheArena)
{
    // The first tick has no previous position: no speed. Later ones smooth it by 0.15.
    Chase p;
    p.tickAt({700, 600});
    EXPECT_EQ(p.game.vel, QPointF(0, 0));
    EXPECT_EQ(p.game.mouse, QPointF(700, 600));
    p.tickAt({690, 600});
    // 10 points in a tick are 600 a second, and 0.15 of that is taken up: -90.
    EXPECT_NEAR(p.game.vel.x(), -10 * 60 * 0.15, 1e-9);
    EXPECT_FALSE(p.game.mouseRight);
    p.tickAt({690.4, 600}); // too little to turn round
    EXPECT_FALSE(p.game.mouseRight);
    // -76.5 of the old speed and 3.6 of the new make -72.9: the mouse still counts as running left
    // although its last step went right.
    EXPECT_NEAR(p.game.vel.x(), -90 * 0.85 + 0.4 * 60 * 0.15, 1e-9);

    // Outside the arena the mouse keeps 16 points inside its nearest edge and a dot shows the pointer.
    struct Case {
        QPointF pointer, mouse;
        bool dot;
    };
    // The edges moved in by 16: 120.96 becomes 136.96, 1391.04 becomes 1375.04, 140 becomes 156
    // and 942 becomes 926. The fourth pointer lies in the arena but within that margin: the mouse
    // is pushed in, yet no dot appears, since the dot goes by the arena's real edge.
    const std::vector<Case> cases{{{50, 500}, {136.96, 500}, true},
                                  {{2000, 2000}, {1375.04, 926}, true},
                                  {{700, 10}, {700, 156}, true},
                                  {{130, 150}, {136.96, 156}, false}, // inside, by the corner
                                  {{700, 500}, {700, 500}, false}};
    for (const Case& c : cases) {
        // A new game for each pointer, so that its tick is the first one and no earlier position
        // plays a part.
        Chase q;
        q.tickAt(c.pointer);
        EXPECT_NEAR(q.game.mouse.x(), c.mouse.x(), 1e-9) << testing::PrintToString(c.pointer);
        EXPECT_NEAR(q.game.mouse.y(), c.mouse.y(), 1e-9) << testing::PrintToString(c.pointer);
        EXPECT_EQ(q.game.dots.size(), c.dot ? 1u : 0u) << testing::PrintToString(c.pointer);
        if (c.dot) {
            EXPECT_EQ(q.game.dots[0].center, c.pointer);
            EXPECT_EQ(q.game.dots[0].radius, 5);
        }
        ASSERT_FALSE(q.game.sprites.empty());
        EXPECT_EQ(q.game.sprites[0].center, q.game.mouse) << "the mouse is drawn first, over the arena";
        EXPECT_EQ(q.game.sprites[0].size, QSizeF(51, 30));
    }

    // The trail keeps 1.5 s.
    Chase r;
    // Two seconds of ticks, longer than the trail may be. 1.5 s are 90 steps, and rounding decides
    // whether the point right on the limit stays as the 91st.
    for (int i = 0; i < 120; ++i)
        r.tickAt({700, 600});
    EXPECT_GE(r.game.trail.size(), 90u);
    EXPECT_LE(r.game.trail.size(), 91u);
    EXPECT_GE(r.game.trail.front().second, r.game.t - 1.5 - 1e-9);
}

TEST(ChaseGame, FindsAMouseRunningInACircle)
{
    const QPointF centre(700, 500);
    struct Case {
        const char* what;
        std::vector<std::pair<QPointF, double>> trail;
        std::optional<double> dir;
    };
    // Round nearly once, then back again most of the way: it goes nowhere.
    auto back = arc(centre, 100, 30, 0, 1.9 * pi);
    // 50 points in all, so their number is no reason to refuse the trail. Going 1.9π forward and
    // 1.2π back leaves a turn of only 0.7π.
    for (const auto& point : arc(centre, 100, 20, 1.9 * pi, -1.2 * pi))
        back.push_back(point);
    std::vector<std::pair<QPointF, double>> line;
    for (int k = 0; k < 41; ++k)
        line.emplace_back(QPointF(500 + 10 * k, 500), k * dt);
    // The pairs sit close to the limits: 21 points pass where 20 do not, and the circles of radius
    // 24 and 520 have 40 points each, so it is their size that rules them out.
    const std::vector<Case> cases{
        {"21 points, the angle rising", arc(centre, 100, 21, 0, 1.9 * pi), 1},
        {"the other way round", arc(centre, 100, 21, 0, -1.9 * pi), -1},
        {"twenty points are too few", arc(centre, 100, 20, 0, 1.9 * pi), std::nullopt},
        {"round and back", back, std::nullopt},
        {"a straight line", line, std::nullopt},
        {"too small a circle", arc(centre, 24, 40, 0, 2 * pi), std::nullopt},
        {"too large a circle", arc(centre, 520, 40, 0, 1.9 * pi), std::nullopt},
    };
    for (const Case& c : cases) {
        Chase p;
        p.game.trail = c.trail;
        const auto circle = p.game.circling();
        ASSERT_EQ(circle.has_value(), c.dir.has_value()) << c.what;
        if (!circle)
            continue;
        EXPECT_EQ(circle->dir, *c.dir) << c.what;
        // Measured from the centre the game found, not from the true one: the trail stops short of
        // a full turn, so the two need not agree. For the same reason the radius is held to a band
        // around 100.
        EXPECT_NEAR(circle->angle, std::atan2(c.trail.back().first.y() - circle->center.y(),
                                              c.trail.back().first.x() - circle->center.x()),
                    1e-9);
        EXPECT_GT(circle->radius, 90) << c.what;
        EXPECT_LT(circle->radius, 110) << c.what;
    }
}

TEST(ChaseGame, ALoneCatAmbushesACirclingMouseTheFirstOfSeveralNeverDoes)
{
    // The pointer goes round once in 1.5 s; the cats are held far off so none catches it.
    const QPointF centre(700, 600);
    // Runs `check` after each tick. The cats are put back before each one, 100 points apart; the
    // nearest of three, at (1100, 900), is 500 from the centre and so at least 350 from the
    // pointer. 120 ticks make one turn and a third.
    const auto round = [&](Chase& p, int ticks, const std::function<void(int)>& check) {
        for (int k = 0; k < ticks; ++k) {
            for (std::size_t i = 0; i < p.game.chasers.size(); ++i)
                p.cat(i).c = QPointF(1300 - 100 * double(i), 900);
            const double a = 2 * pi * k / 90;
            p.tickAt(centre + 150 * QPointF(std::cos(a), std::sin(a)));
            check(k);
        }
    };

    Chase lone;
    bool ambushed = false;
    // Remembered over the whole run, because the tick on which the cat first takes an ambush is
    // not fixed here.
    round(lone, 120, [&](int) { ambushed = ambushed || lone.cat().ambush.has_value(); });
    ASSERT_TRUE(lone.game.circling());
    ASSERT_TRUE(ambushed);
    EXPECT_LT(std::abs(distance(*lone.cat().ambush, centre) - 150), 50);

    Chase three;
    three.addCat({1200, 900}, CatSkin::gray);
    three.addCat({1100, 900}, CatSkin::cream);
    bool seen = false;
    round(three, 120, [&](int) {
        EXPECT_FALSE(three.cat(0).ambush) << "the first cat chases";
        const auto circle = three.game.circling();
        if (!circle || seen)
            return;
        // The tick the circle is first found: each other cat takes its own place on it.
        seen = true;
        for (std::size_t i = 1; i < 3; ++i) {
            // Counted from the mouse's own angle in the direction it runs: the second cat waits
            // 3.3 radians ahead and the third 4.6, so they do not share a place.
            const double a = circle->angle + (double(i) * 1.3 + 2.0) * circle->dir;
            ASSERT_TRUE(three.cat(i).ambush) << i;
            const QPointF expected = circle->center + circle->radius * QPointF(std::cos(a), std::sin(a));
            EXPECT_NEAR(three.cat(i).ambush->x(), expected.x(), 1e-6) << i;
            EXPECT_NEAR(three.cat(i).ambush->y(), expected.y(), 1e-6) << i;
        }
    });
    // Without this the test would pass even if no circle was found and the places were not
    // compared at all.
    EXPECT_TRUE(seen);

    // Tired cats only chase.
    Chase tired;
    tired.game.tired = true;
    round(tired, 120, [&](int) { EXPECT_FALSE(tired.cat().ambush); });
}

TEST(ChaseGame, ACatCloseByLungesLoudlyAtMostEveryOneAndAHalfSeconds)
{
    // The mouse stands still; the cat is put back 100 points off it before every tick.
    Chase p;
    p.still({700, 600});
    std::vector<int> lunges;
    for (int k = 0; k < 180; ++k) {
        // 60 across and 80 down from the mouse, which makes the 100 points.
        p.cat().c = QPointF(760, 680);
        const auto before = p.output.plays().size();
        p.tickAt({700, 600});
        // A new sound is the sign of a lunge, and the lunge timer must then stand at its full 1.4
        // s.
        if (p.output.plays().size() > before) {
            lunges.push_back(k);
            EXPECT_NEAR(p.cat().lunge, 1.4, 1e-9);
        }
    }
    // Lunges at least 1.4 s, or 84 ticks, apart can come no earlier than ticks 0, 84 and 168, so
    // the 180 ticks have room for three.
    ASSERT_EQ(lunges.size(), 3u);
    EXPECT_EQ(lunges[0], 0);
    for (std::size_t i = 1; i < lunges.size(); ++i)
        EXPECT_GE((lunges[i] - lunges[i - 1]) * dt, 1.4 - 1e-9);
    EXPECT_EQ(p.cues().first(), QStringLiteral("g_jump 1")) << "the jump cue, loud";

    // A lunge heads for the mouse plus 0.12 s of its speed, 2.2 times as fast.
    Chase lead;
    lead.still({700, 600});
    lead.game.vel = QPointF(300, 0);
    lead.cat().c = QPointF(760, 680);
    lead.tickAt({700, 600});
    // The mouse stands still this tick, so 300 smooths down to 0.85 × 300 = 255, and the aim is
    // 30.6 points ahead of it at x = 730.6.
    const QPointF aim(700 + 255 * 0.12, 600); // the speed smoothed by this tick
    // The running speed starts at 200 and gains 6 a second. After one tick that is 200.1, and
    // times 2.2 it gives 440.22, about 7.3 points in the tick.
    const double speed = (200 + 6 * dt) * 2.2;
    const QPointF step = (aim - QPointF(760, 680)) * (speed * dt / distance(aim, {760, 680}));
    EXPECT_NEAR(lead.cat().c.x(), 760 + step.x(), 1e-9);
    EXPECT_NEAR(lead.cat().c.y(), 680 + step.y(), 1e-9);
    EXPECT_EQ(lead.cat().anim.anim, CatAnim::jump);

    // Tired cats never lunge.
    Chase tired;
    tired.game.tired = true;
    tired.still({700, 600});
    tired.cat().c = QPointF(760, 680);
    tired.tickAt({700, 600});
    EXPECT_TRUE(tired.cues().isEmpty());
    EXPECT_LE(tired.cat().lunge, 0);
}

TEST(ChaseGame, CatsRunFasterWithTimeUpToTheCapAndSlowWhenTired)
{
    struct Case {
        double t;
        bool tired, swarm;
        double speed;
    };
    // The speed is 200 + 6t up to 520: 320 at 20 s, while at 53.5 s the sum would be 521 and the
    // cap holds. Tired cats keep 0.45 of it, 234; with the swarm the full 520 is back although
    // `tired` is still set.
    const std::vector<Case> cases{{0, false, false, 200}, {20, false, false, 320}, {53.5, false, false, 520},
                                  {70, false, false, 520}, {86, true, false, 0.45 * 520},
                                  {96, true, true, 520}};
    for (const Case& c : cases) {
        Chase p;
        p.game.tired = c.tired;
        p.game.swarm = c.swarm;
        // Marks the two newcomers as already there, so that a clock set past 30 s does not bring
        // them in during the measured tick.
        p.game.spawnedPair = true;
        p.before(c.t);
        p.still({700, 800});
        p.cat().c = QPointF(700, 500); // 300 points above the mouse: no lunge, no dash, no leap yet
        p.tickAt({700, 800});
        // The mouse is straight below, so the whole step shows in y: at 200 a second it is 3.33
        // points.
        EXPECT_NEAR(p.cat().c.y() - 500, c.speed * dt, 1e-9) << c.t;
        EXPECT_EQ(p.cat().anim.anim, CatAnim::run) << c.t;
    }
}

TEST(ChaseGame, ACatLeapsAtAFarMouseAfterAWindUp)
{
    // From 10 s, 400 points at most towards where the mouse will be in 0.4 s.
    Chase p;
    p.before(10);
    p.still({1300, 300});
    p.cat().c = QPointF(200, 900);
    // Runs out on the very next tick, so the leap begins there.
    p.cat().leapCD = dt;
    p.random.push(0.5); // the next leap's wait: 3.0 − 0.15
    p.tickAt({1300, 300});
    ASSERT_TRUE(p.cat().leapT);
    // Below zero the leap's time counts the wind-up in seconds, from -0.35 up. The tick that
    // starts the leap already counts.
    EXPECT_NEAR(*p.cat().leapT, -0.35 + dt, 1e-12);
    EXPECT_EQ(p.cat().c, QPointF(200, 900)) << "it crouches first";
    EXPECT_EQ(p.cat().anim.anim, CatAnim::crouch);
    EXPECT_TRUE(p.cat().anim.facingRight);
    EXPECT_NEAR(p.cat().leapCD, 2.85, 1e-9);
    // The mouse is about 1253 points away and standing still, so there is no lead. The leap is cut
    // to 400 along that line and aims at about (551.2, 708.5).
    const QPointF to = QPointF(200, 900) + (QPointF(1300, 300) - QPointF(200, 900)) * (400 / distance({200, 900}, {1300, 300}));
    EXPECT_NEAR(p.cat().leapTo.x(), to.x(), 1e-9);
    EXPECT_NEAR(p.cat().leapTo.y(), to.y(), 1e-9);
    EXPECT_TRUE(p.cues().isEmpty());

    // 0.35 s of wind-up, then the cue and 0.42 s in the air on a 40-point arc.
    int ticks = 1;
    double highest = 0;
    // The limit of 100 ticks makes a leap that does not end fail the checks below instead of
    // hanging the test.
    while (p.cat().leapT && ticks < 100) {
        p.tickAt({1300, 300});
        ++ticks;
        // The height of the straight line from start to landing at the cat's present x. As y grows
        // downwards, line minus cat is how far the cat is above it.
        const double line = 900 + (to.y() - 900) * (p.cat().c.x() - 200) / (to.x() - 200);
        highest = std::max(highest, line - p.cat().c.y());
        if (p.cat().leapT && *p.cat().leapT < 0) {
            EXPECT_EQ(p.cat().c, QPointF(200, 900));
        }
    }
    EXPECT_EQ(p.cat().c, to);
    EXPECT_NEAR(ticks * dt, 0.35 + 0.42, 2 * dt);
    EXPECT_NEAR(highest, 40, 0.5);
    EXPECT_EQ(p.cues(), QStringList{QStringLiteral("g_jump 1")});

    // Before 10 s, and with a near mouse, it runs instead.
    for (const auto& [seconds, from] : std::vector<std::pair<double, QPointF>>{{9.5, {200, 900}}, {12, {1100, 300}}}) {
        // The first case is far enough but half a second too early; the second is late enough but
        // only 200 points from the mouse. With no wait left on leapCD, those are what hold the
        // leap back.
        Chase q;
        q.before(seconds);
        q.still({1300, 300});
        q.cat().c = from;
        q.cat().leapCD = 0;
        q.tickAt({1300, 300});
        EXPECT_FALSE(q.cat().leapT) << seconds;
    }
}

TEST(ChaseGame, ACatCatchesTheMouseMidLeap)
{
    // The arc passes within 26 points of the mouse although it lands far beyond.
    Chase p;
    p.before(12);
    p.still({700, 600});
    // In the air leapT is the share of the flight done, here 0.45. That puts the cat at about
    // (680, 580.5), 28 points from the mouse; a tick later it is near (696, 580), some 20 points
    // away.
    p.cat().c = QPointF(500 + 400 * 0.45, 620 - 40 * std::sin(pi * 0.45));
    p.cat().leapFrom = QPointF(500, 620);
    p.cat().leapTo = QPointF(900, 620);
    p.cat().leapT = 0.45;
    p.tickAt({700, 600});
    EXPECT_TRUE(p.game.over);
    EXPECT_LT(distance(p.cat().c, {700, 600}), ChaseGame::catchDistance);
    // The landing is about 201 points past the mouse, so a check made just on landing would miss
    // this catch.
    EXPECT_GT(distance(p.cat().leapTo, {700, 600}), 150);

    // The other cats still move on the tick of the catch.
    Chase two;
    two.still({700, 600});
    two.cat().c = QPointF(700, 630);
    two.addCat({1000, 600}, CatSkin::gray);
    two.tickAt({700, 600});
    EXPECT_TRUE(two.game.over);
    EXPECT_LT(two.cat(1).c.x(), 1000);
}

TEST(ChaseGame, ALeapUnderWayWhenTheCatsTireStillLandsWhereItAimed)
{
    // One leap still in its wind-up and one halfway through its flight, as the clock reaches 85 s.
    for (const double h : {-0.2, 0.5}) {
        Chase p;
        p.before(85);
        p.still({300, 300});
        p.cat().c = QPointF(800, 800);
        p.cat().leapFrom = QPointF(800, 800);
        p.cat().leapTo = QPointF(1000, 700);
        p.cat().leapT = h;
        p.tickAt({300, 300});
        EXPECT_TRUE(p.game.tired);
        // One second at most, while even the earlier leap needs just 0.2 s of wind-up and 0.42 s
        // of flight.
        for (int k = 0; k < 60 && p.cat().leapT; ++k)
            p.tickAt({300, 300});
        EXPECT_FALSE(p.cat().leapT) << h;
        EXPECT_EQ(p.cat().c, QPointF(1000, 700)) << h;
        // Tired, it starts no other.
        p.cat().leapCD = 0;
        // No wait is left and the mouse is some 800 points away, so tiredness is what keeps the
        // cat on the ground.
        p.tickAt({300, 300});
        EXPECT_FALSE(p.cat().leapT) << h;
    }
}

TEST(ChaseGame, TwoCatsJoinAtThirtySecondsAllTireAtEightyFiveAndEveryCoatComesAtNinetyFive)
{
    // Gray is one of the plain coats; hero is a costumed one, which comes on top of them when the
    // swarm arrives.
    for (const CatSkin own : {CatSkin::gray, CatSkin::hero}) {
        Chase p;
        p.game.skin = own;
        p.cat().skin = own;
        const QPointF far(700, 900);
        p.still(far);

        p.tickAt(far);
        ASSERT_EQ(p.game.texts.size(), 1u);
        EXPECT_EQ(p.game.texts[0].parts[0].first, QStringLiteral("Убегай!"));
        EXPECT_EQ(p.game.boxes.size(), 2u) << "the arena and the banner's plate";

        p.before(30);
        p.tickAt(far);
        ASSERT_EQ(p.game.chasers.size(), 3u);
        EXPECT_TRUE(p.game.spawnedPair);
        EXPECT_EQ(p.cat(1).mode, Mode::intercept);
        EXPECT_EQ(p.cat(1).speedMul, 0.85);
        EXPECT_EQ(p.cat(2).mode, Mode::flank);
        EXPECT_EQ(p.cat(2).speedMul, 0.9);
        ASSERT_TRUE(p.game.banner);
        EXPECT_EQ(p.game.banner->text, QStringLiteral("Нас уже трое!"));
        // The banner loses its first tick on the tick that shows it.
        EXPECT_NEAR(p.game.banner->seconds, 2.5 - dt, 1e-9);
        ASSERT_EQ(p.game.texts.size(), 1u);
        EXPECT_EQ(p.game.texts[0].parts[0].first, QStringLiteral("Нас уже трое!"));
        for (std::size_t i = 1; i < 3; ++i) {
            // A newcomer waits on an edge, 20 points in, as far from the mouse as it found.
            const QPointF at = p.cat(i).c;
            const QRectF& a = p.game.arena;
            EXPECT_TRUE(std::abs(at.x() - (a.left() + 20)) < 12 || std::abs(at.x() - (a.right() - 20)) < 12 ||
                        std::abs(at.y() - (a.top() + 20)) < 12 || std::abs(at.y() - (a.bottom() - 20)) < 12)
                << testing::PrintToString(at);
        }
        // 150 ticks are the whole 2.5 s, enough to use up what is left of the banner.
        for (int k = 0; k < 150; ++k)
            p.tickAt(far);
        EXPECT_FALSE(p.game.banner) << "gone after 2.5 s";

        p.before(85);
        p.tickAt(far);
        EXPECT_TRUE(p.game.tired);
        EXPECT_EQ(p.game.banner->text, QStringLiteral("Мы устали…"));
        EXPECT_NEAR(p.game.banner->seconds, 3 - dt, 1e-9);

        p.before(95);
        p.tickAt(far);
        EXPECT_TRUE(p.game.swarm);
        EXPECT_EQ(p.game.banner->text, QStringLiteral("А вот и все!"));
        // Every plain coat, each on one cat; a costumed player's cat besides.
        std::set<CatSkin> coats;
        for (const ChaseGame::Chaser& cat : p.game.chasers) {
            // A coat worn twice would go into the set once, so equal sizes further down mean that
            // no two cats match.
            coats.insert(cat.skin);
            EXPECT_EQ(cat.mode, Mode::swarm);
            EXPECT_EQ(cat.speedMul, 1.6);
            EXPECT_FALSE(isDragon(cat.skin));
            EXPECT_TRUE(!hasCostume(cat.skin) || cat.skin == own) << rawValue(cat.skin).toStdString();
        }
        EXPECT_EQ(coats.size(), p.game.chasers.size()) << "no coat twice";
        // The eight plain coats, with hero as a ninth. Gray is already among the eight and so adds
        // none.
        EXPECT_EQ(p.game.chasers.size(), own == CatSkin::hero ? 9u : 8u);
        EXPECT_EQ(p.game.chasers[0].skin, own);
        EXPECT_TRUE(p.game.freeSkins().empty());
    }
}

TEST(ChaseGame, OnlyACatInThePlayersCoatWearsItsHatAndNeckItemAndTheDressedFramesStayFew)
{
    // Every coat's sheet cell one flat colour; the sheet is asked for the coat and the hat.
    std::set<std::pair<CatSkin, CatHat>> asked;
    GameCat cats;
    // Stands in for the sprite sheet and notes what it is asked for. The neck item is not passed
    // here, so that one is checked through the finished images below.
    cats.sheetFrame = [&](SpriteFrame, CatSkin skin, CatHat hat) {
        asked.insert({skin, hat});
        QImage cell(32, 32, QImage::Format_ARGB32_Premultiplied);
        cell.fill(QColor(10, 20, 30));
        return cell;
    };
    Chase p;
    p.game.skin = CatSkin::gray;
    p.game.hat = CatHat::crown;
    p.game.neck = CatNeck::bowtie;
    // The game keeps a plain pointer, so `cats` is declared before `p` and outlives it.
    p.game.cats = &cats;
    p.cat().skin = CatSkin::gray;
    p.before(95);
    // The earlier arrivals and the tiring are marked as done, which leaves the swarm as the one
    // change due at 95 s.
    p.game.spawnedPair = p.game.tired = true;
    const QPointF centre(760, 540);
    // Ten seconds of swarm with the mouse running round: every animation a chaser has.
    for (int k = 0; k < 600; ++k) {
        const double a = 2 * pi * k / 90;
        // A turn takes 90 ticks, so the mouse runs round more than six times.
        p.tickAt(centre + 300 * QPointF(std::cos(a), std::sin(a)));
        for (std::size_t i = 0; i < p.game.chasers.size(); ++i)
            if (distance(p.cat(i).c, p.game.mouse) < 120)
                p.cat(i).c = QPointF(200 + 50 * double(i), 900); // sent off again: no catch
    }
    EXPECT_EQ(p.game.chasers.size(), 8u);
    // Covers each request made during the run, not just the coats on screen at its end.
    for (const auto& [skin, hat] : asked)
        EXPECT_EQ(hat, skin == CatSkin::gray ? CatHat::crown : CatHat::none) << rawValue(skin).toStdString();
    ASSERT_EQ(p.game.sprites.size(), 1 + p.game.chasers.size());
    for (std::size_t i = 0; i < p.game.chasers.size(); ++i) {
        const ChaseGame::Chaser& cat = p.cat(i);
        const bool own = cat.skin == CatSkin::gray;
        const auto cells = frames(cat.anim.anim);
        // Held to the last cell, so that an index past the end still names a frame.
        const SpriteFrame frame = cells[std::size_t(std::min(cat.anim.index, int(cells.size()) - 1))];
        const QImage dressed = cats.image(frame, cat.skin, own ? CatHat::crown : CatHat::none,
                                          own ? CatNeck::bowtie : CatNeck::none);
        // Equal keys mean the same shared image, so the sprite is the one kept in `cats` for this
        // frame, coat, hat and neck item, not merely one that looks alike.
        EXPECT_EQ(p.game.sprites[i + 1].image.cacheKey(), dressed.cacheKey()) << rawValue(cat.skin).toStdString();
        EXPECT_EQ(p.game.sprites[i + 1].size, QSizeF(96, 96));
        // Sprite 0 is the mouse, hence `i + 1`. The picture's centre is 27 points above the cat's
        // own point.
        EXPECT_EQ(p.game.sprites[i + 1].center, cat.c - QPointF(0, 27));
        EXPECT_EQ(p.game.sprites[i + 1].flip, !cat.anim.facingRight);
    }
    // One dressed frame per coat and cell a chaser can show, never more.
    std::size_t cells = 0;
    for (const CatAnim anim : {CatAnim::sit, CatAnim::stand, CatAnim::run, CatAnim::jump, CatAnim::crouch})
        cells += frames(anim).size();
    // Eight coats, each with one outfit. A second outfit kept for a coat, or a new image stored on
    // each tick, would soon go past this.
    EXPECT_LE(std::size_t(cats.size()), 8 * cells);
}

TEST(ChaseGame, TheScoreIsTheWholeSecondsSurvived)
{
    Chase p;
    p.still({700, 900});
    p.before(29.99);
    p.tickAt({700, 900});
    // The next tick takes the clock from 29.99 to about 30.007, so the score goes from 29 to 30
    // just as the second is full; rounding to the nearest would have shown 30 already here.
    EXPECT_NEAR(p.game.t, 29.99, 1e-8);
    EXPECT_EQ(p.game.score, 29);
    EXPECT_FALSE(p.game.spawnedPair);
    p.tickAt({700, 900});
    EXPECT_EQ(p.game.score, 30);
}
