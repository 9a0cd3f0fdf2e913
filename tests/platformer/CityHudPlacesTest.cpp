// What the overlay's texts keep clear of: a message never lies over what it
// speaks of, keeps off the play near the hero and stays where it went;
// floating popups keep off the hero, the boss's pips and each other; the
// status line and the alarm's meter make way for a hero climbing under
// them; a queued hint about something done is dropped, news is said at once.

#include "CityHudFixture.h"
#include "SheetCats.h"
#include "StoredRun.h"

#include "platformer/game/CityHud.h"

#include "platform/input/KeyCodes.h"

#include <cmath>
#include <functional>

namespace {

constexpr double tick = 1.0 / 60;

// The plain fixture with a beam across most of the frame at section row
// `row` (its top at 16 × row), high over the floor.
MapSection beamSection(int row)
{
    MapSection s = plainSection();
    s[std::size_t(row)] = "....###############################.....";
    return s;
}

QRectF inFrame(const CityGame& g, const WorldRect& r)
{
    return {r.x - g.cam, r.y, r.w, r.h};
}

std::vector<QRectF> yellowBoxes(const CityGame& g)
{
    std::vector<QRectF> out;
    for (const GameText* t : yellowTexts(g))
        out.push_back(covered(g, *t));
    return out;
}

bool meets(const std::vector<QRectF>& boxes, const QRectF& r)
{
    return std::ranges::any_of(boxes, [&](const QRectF& b) { return b.intersects(r); });
}

// The hero drawn from the cat's own sheet, so his figure is the real one.
SheetCats& sheetCats()
{
    static SheetCats cats;
    return cats;
}

const QString longHint =
    QStringLiteral("Ледяные ворота огнём не взять — зажги все жаровни перед ними, пока горят");

} // namespace

// The thing a message speaks of, as drawn now, is never under its lines:
// the press hint used to stand over both raised heads it speaks of.
TEST(CityHudPlaces, AMessageIsNeverOverWhatItSpeaksOf)
{
    const struct {
        const char* what;
        int level;
        std::function<Subject(CityGame&)> make; // places the thing, says the hint, gives its subject
    } cases[] = {
        {"two raised presses", 6,
         [](CityGame& g) {
             g.presses = {{180, 176, 1.4, 0, 32}, {236, 176, 1.4, 0, 32}};
             g.updatePresses(0); // the first in view says its hint
             // Its beat over, it shows.
             g.popups.push_back(g.waitingMessages.front());
             g.waitingMessages.pop_front();
             return Subject{Subject::Of::press, 0, {}};
         }},
        {"a gull in the message row", 3,
         [](CityGame& g) {
             Enemy gull;
             gull.kind = EnemyKind::gull, gull.x = 196, gull.y = 34, gull.w = 16, gull.h = 10,
             gull.alive = true;
             g.enemies = {gull};
             g.message(QStringLiteral("Чайка-дрон роняет болты! Не стой под ней"),
                       {Subject::Of::enemy, 0, {}}, -1.5);
             return Subject{Subject::Of::enemy, 0, {}};
         }},
        {"a brazier on a high ledge", 24,
         [](CityGame& g) {
             g.braziers = {{192, 56, 0, false}};
             g.message(QStringLiteral("Жаровня! Зажги огнём (X). Горит 9 секунд"),
                       {Subject::Of::brazier, 0, {}}, -2);
             return Subject{Subject::Of::brazier, 0, {}};
         }},
        {"a kitten in ice up high", 22,
         [](CityGame& g) {
             g.kittens = {{150, 30, false, 0, true}};
             g.message(longHint, {Subject::Of::kitten, 0, {}}, -1.5);
             return Subject{Subject::Of::kitten, 0, {}};
         }},
    };
    for (const int scale : {2, 3})
        for (const auto& c : cases) {
            auto g = levelAt(c.level, scale);
            g->cats = &sheetCats().cats;
            g->popups.clear();
            g->waitingMessages.clear();
            standAt(*g, 60);
            g->cam = 0;
            g->time = 20;
            const Subject about = c.make(*g);
            g->render();
            const std::vector<QRectF> lines = yellowBoxes(*g);
            ASSERT_FALSE(lines.empty()) << c.what << " at " << scale;
            const std::optional<WorldRect> thing = g->subjectBox(about);
            ASSERT_TRUE(thing) << c.what;
            EXPECT_FALSE(meets(lines, inFrame(*g, *thing))) << c.what << " at " << scale;
            for (std::size_t i = 1; i < g->presses.size(); ++i) {
                EXPECT_FALSE(meets(lines, inFrame(*g, *g->subjectBox({Subject::Of::press, int(i), {}}))))
                    << c.what << " at " << scale << ": the other press";
            }
        }
}

// A hero hopping on a beam under the message row, or walking along it: the
// message goes beside him once and stays there; it never lies over him.
TEST(CityHudPlaces, AMovedMessageKeepsItsPlaceForItsTime)
{
    const struct {
        const char* what;
        double heroX;
        bool walk;
        int mostPlaces; // the first place and the moves
    } cases[] = {
        {"hopping in the middle", 190, false, 2},
        {"hopping left of the middle", 130, false, 2},
        {"walking right along the beam, hopping", 90, true, 3},
    };
    for (const int scale : {2, 3})
        for (const auto& c : cases) {
            auto g = levelAt(19, scale, beamSection(3));
            g->cats = &sheetCats().cats;
            g->popups.clear();
            g->waitingMessages.clear();
            standAt(*g, c.heroX, 48);
            g->cam = 0;
            g->message(longHint, {}, -3); // 4.3 s
            std::vector<QPointF> places;
            for (int t = 0; t < 4 * 60; ++t) {
                GameInput input;
                if (c.walk)
                    input.held = {KeyCode::rightArrow};
                if (t % 40 == 0)
                    input.held.insert(KeyCode::space), input.pressed = {KeyCode::space};
                g->update(tick, input);
                g->cam = 0;
                g->render();
                const std::vector<const GameText*> lines = yellowTexts(*g);
                ASSERT_FALSE(lines.empty()) << c.what << " tick " << t;
                EXPECT_FALSE(meets(yellowBoxes(*g), g->heroFigure().adjusted(-1, -1, 1, 1)))
                    << c.what << " at " << scale << ", tick " << t;
                const QPointF at = lines.front()->center;
                if (places.empty() || places.back() != at)
                    places.push_back(at);
            }
            EXPECT_LE(int(places.size()), c.mostPlaces) << c.what << " at " << scale;
        }
}

// A message that news put aside comes back where it went, not where a fresh
// layout would put it now: level 24's opening hint stood in the middle,
// moved right, gave way to news and came back in the middle, twice over.
TEST(CityHudPlaces, AMessageBackFromNewsStandsWhereItWent)
{
    for (const int scale : {2, 3}) {
        auto g = levelAt(19, scale, beamSection(3));
        g->cats = &sheetCats().cats;
        g->popups.clear();
        g->waitingMessages.clear();
        g->time = 20;
        const auto firstLine = [&] {
            g->render();
            const std::vector<const GameText*> lines = yellowTexts(*g);
            return lines.empty() ? QPointF(-1, -1) : lines.front()->center;
        };
        standAt(*g, 190);
        g->message(longHint, {}, -2);
        const QPointF middle = firstLine();
        // Up on the beam under it: it goes beside him.
        standAt(*g, 190, 48);
        const QPointF went = firstLine();
        ASSERT_NE(went, middle) << scale;
        // News while he is back on the ground, the middle free again.
        standAt(*g, 190);
        g->popups.front().up = 1;
        g->message(QStringLiteral("Ворота растаяли!"), {}, 0, CityGame::Say::now);
        QPointF back(-1, -1);
        for (int t = 0; t < 4 * 60 && back.x() < 0; ++t) {
            g->update(tick, {});
            standAt(*g, 190);
            g->cam = 0;
            if (const auto shown = std::ranges::find_if(g->popups, &Popup::isMessage);
                shown != g->popups.end() && shown->text == longHint)
                back = firstLine();
            else
                firstLine();
        }
        EXPECT_EQ(back, went) << scale;
    }
}

// The room kept clear over the stored runs, on both screens: no text on the
// star vacuum's beam or its dashed tell (level 13's boss name lay on both,
// at 1280 × 800 the status line too), no message on a press's rod (level
// 6's steam hint) nor on the gate it speaks of (level 24's opening hint lay
// across its top).
TEST(CityHudPlaces, TheRoomKeptClearHoldsTheBeamARodAndTheGateSpokenOf)
{
    // The stretches of the runs where they were seen, in seconds.
    const struct {
        int level;
        double from, to;
    } runs[] = {{6, 0, 20}, {13, 60, 100}, {24, 0, 10}};
    for (const auto& [level, from, to] : runs)
        for (const QSizeF screen : {QSizeF(1512, 982), QSizeF(1280, 800)}) {
            StoredRun stored(level, screen);
            ASSERT_TRUE(stored.script) << stored.error.toStdString();
            SimRun& run = stored.run;
            CityGame& g = run.game;
            g.cats = &sheetCats().cats;
            int beamShown = 0, spokenOf = 0;
            run.play(*stored.script, [&] {
                if (run.ticks < from * 60)
                    return true;
                g.layTexts();
                if (g.introOn || g.outroOn || g.over)
                    return run.ticks < to * 60;
                std::vector<QRectF> all, yellow;
                for (const GameText& t : g.texts) {
                    all.push_back(covered(g, t));
                    if (t.parts.value(0).second == QColor(Qt::yellow))
                        yellow.push_back(all.back());
                }
                const QString at = QStringLiteral("level %1 at %2, %3 s")
                                       .arg(level)
                                       .arg(screen.width())
                                       .arg(run.ticks / 60.0, 0, 'f', 2);
                if (const std::optional<Boss>& b = g.boss; b && b->kind == 5 && b->on && !b->dead && b->beamPhase > 0) {
                    ++beamShown;
                    const QRectF beam(0, std::trunc(b->beamY) - 3, std::floor(b->x + 6) - g.cam, 7);
                    EXPECT_FALSE(meets(all, beam)) << at.toStdString();
                }
                for (const Press& p : g.presses)
                    EXPECT_FALSE(meets(yellow, QRectF(p.x + 12 - g.cam, 26, 8, p.headY - 26))) << at.toStdString();
                for (const Popup& p : g.popups)
                    if (p.isMessage() && p.about.of == Subject::Of::gate)
                        if (const std::optional<WorldRect> gate = g.subjectBox(p.about)) {
                            ++spokenOf;
                            EXPECT_FALSE(meets(yellow, inFrame(g, *gate))) << at.toStdString();
                        }
                return !HasFailure() && run.ticks < to * 60;
            });
            EXPECT_EQ(beamShown > 0, level == 13) << level;
            EXPECT_EQ(spokenOf > 0, level == 24) << level;
        }
}

// The message row keeps off the play the player needs near the hero, where
// the frame has a place free of it; a long message in the middle is broken
// into lines rather than run the frame's width.
TEST(CityHudPlaces, AMessageKeepsOffThePlayNearTheHero)
{
    const struct {
        const char* what;
        int level;
        int beamRow;
        double heroX, feet;
        std::function<std::vector<WorldRect>(CityGame&)> place; // the play to keep in sight
    } cases[] = {
        {"two fish beside him on his catwalk", 20, 3, 150, 48,
         [](CityGame& g) {
             g.fish = {{110, 40, false}, {236, 40, false}};
             return std::vector<WorldRect>{{104, 34, 12, 12}, {230, 34, 12, 12}};
         }},
        {"a frost bat over him and ice on his beam", 22, 3, 200, 48,
         [](CityGame& g) {
             Enemy bat;
             bat.kind = EnemyKind::frostbat, bat.x = 120, bat.y = 34, bat.w = 16, bat.h = 8, bat.alive = true;
             g.enemies = {bat};
             for (const int col : {16, 17})
                 g.tiles[std::size_t(2 * g.colsN + col)] = 8;
             return std::vector<WorldRect>{{120, 34, 16, 8}, {256, 34, 32, 14}};
         }},
        {"the beam he runs along", 19, 3, 190, 48,
         [](CityGame&) {
             return std::vector<WorldRect>{{100, 50, 200, 14}};
         }},
        {"the boss's pips", 16, 3, 80, 48,
         [](CityGame& g) {
             Boss b;
             b.kind = 6, b.on = true, b.hp = 8, b.x = 200, b.y = 8, b.state = 0;
             g.boss = b;
             return std::vector<WorldRect>{{204, -10, 64, 6}};
         }},
    };
    for (const int scale : {2, 3})
        for (const auto& c : cases) {
            auto g = levelAt(c.level, scale, beamSection(c.beamRow));
            g->cats = &sheetCats().cats;
            g->popups.clear();
            g->waitingMessages.clear();
            standAt(*g, c.heroX, c.feet);
            g->cam = 0;
            g->time = 20;
            const std::vector<WorldRect> play = c.place(*g);
            g->message(QStringLiteral("Тревога! Прожекторы ведут тебя — прячься под навесами"), {}, -2);
            g->render();
            const std::vector<QRectF> lines = yellowBoxes(*g);
            ASSERT_FALSE(lines.empty()) << c.what;
            EXPECT_FALSE(meets(lines, g->heroFigure())) << c.what << " at " << scale;
            for (const WorldRect& r : play)
                EXPECT_FALSE(meets(lines, inFrame(*g, r)))
                    << c.what << " at " << scale << ": covers " << r.x << "," << r.y;
            for (const QRectF& b : lines)
                EXPECT_TRUE(QRectF(0, 0, CityGame::frameW, CityGame::frameH).contains(b)) << c.what;
        }
    // The dead volcano's opening hint on a laptop's screen spanned the frame.
    for (const int scale : {2, 3}) {
        auto g = levelAt(24, scale, volcanoSection());
        g->cats = &sheetCats().cats;
        g->render();
        const std::vector<QRectF> lines = yellowBoxes(*g);
        ASSERT_FALSE(lines.empty());
        for (const QRectF& b : lines)
            EXPECT_LE(b.width(), 0.72 * CityGame::frameW) << scale;
        EXPECT_EQ(lines.size(), scale == 2 ? 2u : 1u);
    }
}

// Floating popups keep off the hero, the boss with its pips, and each other:
// two at one spot a moment apart stand one over the other, not one in place
// of the other.
TEST(CityHudPlaces, FloatingPopupsKeepOffTheHeroThePipsAndEachOther)
{
    const QColor orange(0xF8, 0xA0, 0x30);
    for (const int scale : {2, 3}) {
        auto g = levelAt(16, scale);
        g->cats = &sheetCats().cats;
        g->popups.clear();
        g->waitingMessages.clear();
        standAt(*g, 250);
        g->cam = 0;
        Boss b;
        b.kind = 6, b.on = true, b.hp = 8, b.x = 270, b.y = 136;
        g->boss = b;
        // The locked exit's word over the hero and the boss; the overheat
        // on his head; then the kitten's two words 0.3 s apart.
        g->popups.push_back(
            {QStringLiteral("Сначала сломай Бульдозер!"), 262, 150, 0, orange, {}, {}, {}, false, 1});
        g->popups.push_back({QStringLiteral("Перегрев!"), 256, 147, 0, orange, {}, {}, {}, false, 2});
        g->popups.push_back(
            {QStringLiteral("Котёнок оттаял!"), 120, 120, 0, QColor(0xF8, 0x9C, 0xC8), {}, {}, {}, false, 3});
        for (int t = 0; t < 60; ++t) {
            if (t == 18)
                g->popups.push_back({QStringLiteral("Котёнок спасён!"),
                                     120,
                                     122,
                                     0,
                                     QColor(0xF8, 0x9C, 0xC8),
                                     {},
                                     {},
                                     {},
                                     false,
                                     4});
            g->update(tick, {});
            standAt(*g, 250);
            g->render();
            std::vector<QRectF> floating;
            for (const GameText& text : g->texts)
                if (std::ranges::any_of(g->popups,
                                        [&](const Popup& p) { return p.text == text.parts.value(0).first; }))
                    floating.push_back(covered(*g, text));
            ASSERT_GE(floating.size(), 2u) << t;
            const QRectF hero = g->heroFigure();
            const WorldRect boss = g->subjectBox({Subject::Of::boss, 0, {}}).value();
            for (std::size_t i = 0; i < floating.size(); ++i) {
                EXPECT_FALSE(floating[i].intersects(hero)) << scale << " tick " << t << " popup " << i;
                EXPECT_FALSE(floating[i].intersects(inFrame(*g, boss)))
                    << scale << " tick " << t << " popup " << i;
                for (std::size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(floating[i].intersects(floating[j]))
                        << scale << " tick " << t << ": " << j << "," << i;
            }
        }
    }
}

// The boss's name stands in its row like the status line in its own: it
// makes way at once for a hero up under it (the flying witch, a dragon's
// horns), and stays where it went for the fight, moving on only when he
// comes there too (it hopped top and foot six times in 15 s under level
// 25's flying dragon).
TEST(CityHudPlaces, TheBossNameKeepsOffTheHero)
{
    for (const int scale : {2, 3})
        for (const int kind : {2, 3}) {
            auto g = levelAt(11, scale);
            g->cats = &sheetCats().cats;
            g->popups.clear();
            g->waitingMessages.clear();
            g->time = 20;
            Boss b;
            b.kind = kind, b.on = true, b.hp = 8, b.x = 330, b.y = 120;
            g->boss = b;
            const QString name = b.name();
            const auto nameBox = [&]() -> std::optional<QRectF> {
                for (const GameText& t : g->texts)
                    if (t.parts.value(0).first == name)
                        return covered(*g, t);
                return std::nullopt;
            };
            standAt(*g, 190);
            g->render();
            ASSERT_TRUE(nameBox()) << kind;
            const QRectF home = *nameBox();
            const double tall = g->hero.bottom() - g->heroFigure().top();
            // His figure's top at the middle of its row, then far under it
            // for two seconds, then in the middle of where it went.
            const struct {
                std::optional<double> top; // none: where it went
                int ticks;
                bool home;
            } steps[] = {{home.center().y(), 20, false}, {150, 120, false}, {std::nullopt, 20, true}};
            int moves = 0;
            QRectF before = home;
            for (const auto& step : steps) {
                const double top = step.top.value_or(before.center().y());
                const double x = step.top ? 190 : g->cam + before.center().x() - Hero::width / 2;
                for (int t = 0; t < step.ticks; ++t) {
                    standAt(*g, x, top + tall);
                    g->time += tick;
                    g->render();
                    const std::optional<QRectF> now = nameBox();
                    ASSERT_TRUE(now) << kind;
                    EXPECT_FALSE(now->intersects(g->heroFigure())) << kind << " at " << scale << ", tick " << t;
                    EXPECT_TRUE(QRectF(0, 0, CityGame::frameW, CityGame::frameH).contains(*now)) << kind;
                    moves += *now != before;
                    before = *now;
                }
                EXPECT_EQ(before == home, step.home) << kind << " at " << scale << ": his top at " << top;
            }
            EXPECT_EQ(moves, 2) << kind << " at " << scale;
        }
}

// A boss's shout at its waking stays inside the frame and off the boss's
// bar: «Доктор Пылесос!» at the far end of the doctor's hall ran off the
// frame's right edge and over his bar.
TEST(CityHudPlaces, TheBossShoutStaysInTheFrameOffItsBar)
{
    const CityHud::Bar& bar = CityHud::bossBar;
    for (const int scale : {2, 3})
        for (const double x : {370.0, 390.0, 5.0}) {
            auto g = levelAt(6, scale);
            g->cats = &sheetCats().cats;
            g->popups.clear();
            g->waitingMessages.clear();
            g->time = 20;
            standAt(*g, 120);
            g->cam = 0;
            Boss b;
            b.kind = 2, b.on = true, b.hp = 12, b.x = x - 24, b.y = 40;
            g->boss = b;
            g->popups.push_back({b.name() + QStringLiteral("!"), x, b.y - 14, 0, QColor(0xFF, 0x80, 0x4D), {}, {},
                                 {}, false, 1});
            for (int t = 0; t < 60; ++t) {
                g->update(tick, {});
                standAt(*g, 120);
                g->cam = 0;
                g->render();
                const GameText* shout = nullptr;
                for (const GameText& text : g->texts)
                    if (text.parts.value(0).first.endsWith(u'!'))
                        shout = &text;
                ASSERT_TRUE(shout) << x << " tick " << t;
                const QRectF box = covered(*g, *shout);
                EXPECT_TRUE(QRectF(0, 0, CityGame::frameW, CityGame::frameH).contains(box))
                    << x << " at " << scale << ", tick " << t << ": " << box.left() << ".." << box.right();
                EXPECT_FALSE(box.intersects(QRectF(bar.x, bar.y, bar.w, bar.h))) << x << " at " << scale << ", tick " << t;
            }
        }
}

// The status line goes to the frame's foot at once while the hero is up
// under it, and comes back only once his jump's room has kept clear of its
// place, with a margin, for a second: a hero at its edge, or a dragon flying
// out of the frame's top and back, moved it for a few ticks.
TEST(CityHudPlaces, TheStatusLineMakesWayForTheHero)
{
    // Where the top of his figure stands against the foot of the status
    // line's plate, for how many ticks, and where the line is at their end.
    struct Step {
        double over; // frame pixels his figure's top is under the plate's foot
        int ticks;
        bool low;
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"up the climb and down again",
         {{100, 30, false},
          {20, 30, false},
          {-4, 1, true},
          {-14, 30, true},
          {10, 30, true},
          {40, 30, true},
          {60, 30, true}, // his jump would come within the margin
          {80, 50, true},
          {80, 12, false}}},
        {"up under it for two ticks",
         {{100, 10, false}, {-4, 2, true}, {100, 55, true}, {100, 8, false}}},
        {"at its edge, in and out",
         {{-4, 1, true}, {70, 20, true}, {-4, 3, true}, {70, 40, true}, {70, 22, false}}},
    };
    for (const int scale : {2, 3})
        for (const auto& c : cases) {
            auto g = levelAt(6, scale);
            g->cats = &sheetCats().cats;
            g->popups.clear();
            g->waitingMessages.clear();
            g->time = 20;
            standAt(*g, 190);
            g->render();
            const double plateFoot = covered(*g, g->texts.front()).bottom();
            const double tall = g->hero.bottom() - g->heroFigure().top();
            int moves = 0;
            bool low = false;
            for (const Step& step : c.steps) {
                for (int t = 0; t < step.ticks; ++t) {
                    standAt(*g, 190, plateFoot + step.over + tall);
                    g->time += tick;
                    g->render();
                    const GameText& status = g->texts.front();
                    ASSERT_TRUE(status.parts[0].first.startsWith(QStringLiteral("🐟"))) << c.what;
                    EXPECT_FALSE(covered(*g, status).intersects(g->heroFigure()))
                        << c.what << " at " << scale << ": " << step.over << " under, tick " << t;
                    const bool now = status.center.y() > g->frame.center().y();
                    moves += now != low;
                    low = now;
                }
                EXPECT_EQ(low, step.low) << c.what << " at " << scale << ": " << step.over << " under";
            }
            EXPECT_EQ(moves, 2) << c.what << " at " << scale;
        }
}

// The alarm's meter goes beside a hero it would lie on, and stays there.
TEST(CityHudPlaces, TheAlarmMeterKeepsOffTheHero)
{
    for (const double heroX : {150.0, 190.0, 240.0}) {
        auto g = levelAt(20, 3, beamSection(3));
        g->cats = &sheetCats().cats;
        g->popups.clear();
        g->waitingMessages.clear();
        g->time = 20;
        g->alarmT = 2;
        g->seen = 0.5;
        standAt(*g, heroX, 48);
        g->render();
        const QRectF hero = g->heroFigure();
        const PixelWord fill = Pixel::fromRgb(0xF0A040);
        int shown = 0;
        for (int x = 0; x < CityGame::frameW; ++x)
            if (g->raster.buf[std::size_t(31 * Raster::w + x)] == fill) {
                ++shown;
                EXPECT_FALSE(hero.contains(x + 0.5, 31.5)) << heroX << ": at " << x;
            }
        EXPECT_EQ(shown, 50) << heroX;
    }
}

// A hint waits its turn; at its turn one about something done (its brazier
// lit, its press left behind) is dropped, and news of what just happened is
// said at once, the hint shown then coming back after it.
TEST(CityHudPlaces, QueuedHintsComeInTimeOrNotAtAll)
{
    const QString brazierHint = QStringLiteral("Жаровня! Зажги огнём (X). Горит 9 секунд");
    const QString pressHint = QStringLiteral("Пресс! Проскакивай, пока он поднят");
    const QString news = QStringLiteral("Ворота растаяли!");
    // An unlit brazier ahead and its hint, behind the opening one.
    const auto brazierAhead = [&](CityGame& g) {
        g.braziers = {{150, 176, 0, false}};
        g.brazierHint = true;
        g.message(brazierHint, {Subject::Of::brazier, 0, {}}, -2);
    };
    const struct {
        const char* what;
        std::function<void(CityGame&, int)> at;     // what happens at each tick
        QString never;                              // never shown
        std::vector<std::pair<QString, int>> shown; // each message shown and its first tick
    } cases[] = {
        {"a brazier lit before its hint's turn",
         [&](CityGame& g, int t) {
             if (t == 0)
                 brazierAhead(g);
             if (t == 60)
                 g.braziers[0].lit = 9;
         },
         brazierHint,
         {}},
        {"a press left behind before its hint's turn",
         [&](CityGame& g, int t) {
             if (t == 0) {
                 g.presses = {{40, 176, 1.4, 0, 32}};
                 g.pressHint = true;
                 g.message(pressHint, {Subject::Of::press, 0, {}}, -1.5);
             }
             if (t == 30)
                 standAt(g, 560); // the camera follows him past it
         },
         pressHint,
         {}},
        {"news while a hint shows",
         [&](CityGame& g, int t) {
             if (t == 60)
                 g.message(news, {}, 0, CityGame::Say::now);
         },
         {},
         {{news, 60}}},
        {"a brazier still out at its hint's turn",
         [&](CityGame& g, int t) {
             if (t == 0)
                 brazierAhead(g);
         },
         {},
         {{brazierHint, 150}}},
    };
    for (const auto& c : cases) {
        auto g = levelAt(24, 3, volcanoSection());
        const QString intro = g->popups.at(0).text;
        std::vector<std::pair<QString, int>> shown;
        for (int t = 0; t < 8 * 60; ++t) {
            c.at(*g, t);
            for (const Popup& p : g->popups)
                if (p.isMessage() && (shown.empty() || shown.back().first != p.text))
                    shown.emplace_back(p.text, t);
            g->update(tick, {});
        }
        for (const auto& [text, from] : shown)
            EXPECT_NE(text, c.never) << c.what;
        for (const auto& [text, from] : c.shown) {
            const auto it = std::ranges::find(shown, text, &std::pair<QString, int>::first);
            ASSERT_NE(it, shown.end()) << c.what;
            EXPECT_NEAR(it->second, from, 1) << c.what;
        }
        // The opening hint shows first, and after news it comes back.
        ASSERT_FALSE(shown.empty()) << c.what;
        EXPECT_EQ(shown.front().first, intro) << c.what;
        if (!c.shown.empty() && c.shown.front().first == news) {
            ASSERT_GE(shown.size(), 3u) << c.what;
            EXPECT_EQ(shown[2].first, intro) << c.what;
        }
    }
}

// A hint of the game's own waits a beat before it shows: news coming in it
// goes first and the hint after it, never a flash of the hint before the
// news; a hint whose task is done in it is not shown (the dragon's fire
// thawed the kitten the tick after "thaw it" came, and the hint stayed 2.5 s
// under "Котёнок оттаял!").
TEST(CityHudPlaces, AHintWaitsABeatForNewsAndForItsTask)
{
    const QString kittenHint = QStringLiteral("Котёнок вмёрз в лёд — растопи огнём (держи X)");
    const QString flapHint = QStringLiteral("В воздухе пробел — взмах крыльями, их два. На земле крылья отдыхают");
    const QString news = QStringLiteral("Растопленный лёд нарастает обратно через 8 секунд");
    const int beat = int(std::lround(CityGame::hintBeat * 60));
    const struct {
        const char* what;
        std::function<void(CityGame&, int)> at;     // what happens at each tick
        std::vector<std::pair<QString, int>> shown; // each message shown and its first tick
    } cases[] = {
        {"the fire thaws the kitten two ticks after he touched it",
         [](CityGame& g, int t) {
             if (t == 0)
                 g.kittens = {{146, 162, false, 0, true}};
             if (t == 2)
                 g.kittens[0].ice = false;
         },
         {}},
        {"he stays by the frozen kitten",
         [](CityGame& g, int t) {
             if (t == 0)
                 g.kittens = {{146, 162, false, 0, true}};
         },
         {{kittenHint, beat}}},
        {"news ten ticks after a new hint",
         [&](CityGame& g, int t) {
             if (t == 0)
                 g.message(flapHint, {}, -2, CityGame::Say::inTurn, CityGame::hintBeat);
             if (t == 10)
                 g.message(news, {}, 0, CityGame::Say::now);
         },
         // The news its whole time, then the rest of the hint's beat.
         {{news, 10}, {flapHint, 10 + 78 + beat - 10}}},
        {"a hint alone",
         [&](CityGame& g, int t) {
             if (t == 0)
                 g.message(flapHint, {}, -2, CityGame::Say::inTurn, CityGame::hintBeat);
         },
         {{flapHint, beat}}},
    };
    for (const auto& c : cases) {
        auto g = levelAt(22, 3);
        g->popups.clear();
        g->waitingMessages.clear();
        // Each showing: the message, its first tick and how long it stayed.
        std::vector<std::pair<QString, int>> shown;
        std::vector<int> lasted;
        QString before;
        for (int t = 0; t < 6 * 60; ++t) {
            standAt(*g, 150);
            c.at(*g, t);
            g->update(tick, {});
            const auto message = std::ranges::find_if(g->popups, &Popup::isMessage);
            const QString now = message == g->popups.end() ? QString() : message->text;
            if (!now.isEmpty() && now != before) {
                shown.emplace_back(now, t + 1);
                lasted.push_back(0);
            }
            if (!now.isEmpty())
                ++lasted.back();
            before = now;
        }
        EXPECT_EQ(shown.size(), c.shown.size()) << c.what;
        for (std::size_t i = 0; i < std::min(shown.size(), c.shown.size()); ++i) {
            EXPECT_EQ(shown[i].first, c.shown[i].first) << c.what;
            EXPECT_NEAR(shown[i].second, c.shown[i].second, 1) << c.what << ": " << shown[i].first.toStdString();
            EXPECT_GE(lasted[i], 77) << c.what << ": " << shown[i].first.toStdString() << " flashed";
        }
    }
}

// The dead volcano as its stored run plays it: the gate's news is said on
// the tick the gate melts, and no hint comes about a brazier already lit.
TEST(CityHudPlaces, TheVolcanosHintsComeInTime)
{
    StoredRun stored(24);
    ASSERT_TRUE(stored.script) << stored.error.toStdString();
    SimRun& run = stored.run;
    CityGame& g = run.game;
    std::optional<int> melted, said;
    bool brazierShown = false, lateBrazier = false;
    run.play(*stored.script, [&] {
        if (!melted && std::ranges::any_of(g.gates, &Gate::open))
            melted = run.ticks;
        bool brazierNow = false;
        for (const Popup& p : g.popups) {
            if (!said && p.text == QStringLiteral("Ворота растаяли!"))
                said = run.ticks;
            if (p.text.startsWith(QStringLiteral("Жаровня!"))) {
                brazierNow = true;
                const auto i = std::size_t(p.about.index);
                lateBrazier = lateBrazier || (!brazierShown && i < g.braziers.size() &&
                                              (g.braziers[i].lit > 0 || g.braziers[i].done));
            }
        }
        brazierShown = brazierNow;
        return run.ticks < 12 * 60;
    });
    ASSERT_TRUE(melted);
    ASSERT_TRUE(said);
    EXPECT_EQ(*said, *melted);
    EXPECT_FALSE(lateBrazier);
}

// The first seconds' controls line tells what is new only on the level that
// brings it: the charged shot on level 2, not on the rest of the chapter.
TEST(CityHudPlaces, TheControlsLineTellsWhatIsNewWhereItIsNew)
{
    for (int level = 0; level < 28; ++level) {
        auto g = levelAt(level, 3);
        g->popups.clear();
        g->waitingMessages.clear();
        g->time = 1;
        g->render();
        QStringList line;
        for (const GameText& t : g->texts)
            if (t.center.y() > g->frame.bottom() - 48)
                line << t.parts.value(0).first;
        const QString said = line.join(QLatin1Char(' '));
        EXPECT_FALSE(said.isEmpty()) << level;
        EXPECT_EQ(said.contains(QStringLiteral("Новое")), level == 2) << level << ": " << said.toStdString();
        if (level >= 2 && level <= 6) {
            EXPECT_TRUE(said.contains(QStringLiteral("X на земле"))) << level;
        }
        if (level >= 3 && level <= 6) {
            EXPECT_FALSE(said.contains(QStringLiteral("Бурмашин"))) << level;
        }
    }
}
