// The game's hints speak of what the level and its hero have: read word by
// word against every level as set up (the alarm's too), a level says each
// piece of advice once, and the driller's told each hero his own way of
// beating it, which works.

#include "CityFixture.h"

#include "platform/input/KeyCodes.h"
#include "platformer/game/CityHints.h"
#include "platformer/maps/CityLevels.h"
#include "platformer/maps/MapLegend.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>
#include <set>

namespace {

constexpr double tick = 1.0 / 60;

std::unique_ptr<CityGame> storedLevel(int level)
{
    auto game = std::make_unique<CityGame>(level);
    game->screen = QSizeF(1512, 982);
    game->notch = QRectF(656, 0, 200, 32);
    game->setup();
    return game;
}

bool anyTile(const CityGame& g, std::uint8_t code)
{
    return std::ranges::find(g.tiles, code) != g.tiles.end();
}

bool anyEnemy(const CityGame& g, EnemyKind kind)
{
    return std::ranges::any_of(g.enemies, [kind](const Enemy& e) { return e.kind == kind; });
}

int bossKind(const CityGame& g)
{
    return g.boss ? g.boss->kind : -1;
}

bool bossIn(const CityGame& g, std::initializer_list<int> kinds)
{
    return std::ranges::find(kinds, bossKind(g)) != kinds.end();
}

// A word a hint may say, and what a level must have for it to be said
// there: the heroes' means by chapter (0 the hero, 1 the witch, 2 the
// guard, 3 the dragon), the things on the map, the bosses by kind.
struct Word {
    const char* word;
    std::function<bool(const CityGame&)> has;
};

int chapter(const CityGame& g)
{
    return g.level / 7;
}

const Word words[] = {
    {"паутин", [](const CityGame& g) { return chapter(g) == 0; }},
    {"заряд", [](const CityGame& g) { return chapter(g) == 0 && g.level >= 2; }},
    {"салют", [](const CityGame& g) { return chapter(g) == 1; }},
    {"искр", [](const CityGame& g) { return chapter(g) == 1; }},
    {"ману", [](const CityGame& g) { return chapter(g) == 1 && !g.flying; }},
    {"метл", [](const CityGame& g) { return chapter(g) == 1 && !g.flying; }},
    {"лети", [](const CityGame& g) { return chapter(g) == 1; }},
    {"бумеранг", [](const CityGame& g) { return chapter(g) == 2; }},
    {"крюк", [](const CityGame& g) { return chapter(g) == 2 && !g.anchors.empty(); }},
    {"плащ", [](const CityGame& g) { return chapter(g) == 2; }},
    {"фонарик", [](const CityGame& g) { return chapter(g) == 2 && g.dark; }},
    {"огн", [](const CityGame& g) { return chapter(g) == 3; }},
    {"дракон", [](const CityGame& g) { return chapter(g) == 3; }},
    {"крыл", [](const CityGame& g) { return chapter(g) == 3; }},
    {"вниз (↓)", [](const CityGame& g) { return chapter(g) == 3; }},
    {"↓ в воздухе", [](const CityGame& g) { return chapter(g) == 3; }},
    {"темно", [](const CityGame& g) { return g.dark; }},
    {"светлячк", [](const CityGame& g) { return !g.fireflies.empty(); }},
    // The drill boss and the doctor call drillers in.
    {"бурильщик",
     [](const CityGame& g) {
         return anyEnemy(g, EnemyKind::driller) || bossKind(g) == 0 || (bossKind(g) == 2 && !g.boss->gold);
     }},
    {"чайк", [](const CityGame& g) { return anyEnemy(g, EnemyKind::gull); }},
    {"сажа", [](const CityGame& g) { return anyEnemy(g, EnemyKind::soot) || bossKind(g) == 3; }},
    {"ящик", [](const CityGame& g) { return anyTile(g, MapLegend::Tile::grate); }},
    {"решётк", [](const CityGame& g) { return anyTile(g, MapLegend::Tile::grate); }},
    {"дым из трубы", [](const CityGame& g) { return !g.drafts.empty() && chapter(g) < 3; }},
    {"печк", [](const CityGame& g) { return anyTile(g, MapLegend::Tile::stove); }},
    {"пресс", [](const CityGame& g) { return !g.presses.empty(); }},
    {"пар!", [](const CityGame& g) { return !g.jets.empty() && chapter(g) < 3; }},
    {"гейзер", [](const CityGame& g) { return !g.jets.empty() && chapter(g) == 3; }},
    {"форсунк", [](const CityGame& g) { return !g.nozzles.empty(); }},
    {"молни", [](const CityGame& g) { return !g.strikes.empty(); }},
    {"жаровн", [](const CityGame& g) { return !g.braziers.empty(); }},
    {"ворота", [](const CityGame& g) { return !g.gates.empty(); }},
    {"скользк", [](const CityGame& g) { return anyTile(g, MapLegend::Tile::slickIce); }},
    {"треснувш", [](const CityGame& g) { return anyTile(g, MapLegend::Tile::crackedIce); }},
    {"лёд", [](const CityGame& g) { return anyTile(g, MapLegend::Tile::ice); }},
    {"вмёрз", [](const CityGame& g) { return std::ranges::any_of(g.kittens, &Kitten::ice); }},
    {"лазер", [](const CityGame& g) { return !g.lasers.empty(); }},
    {"прожектор", [](const CityGame& g) { return !g.lights.empty(); }},
    {"навес", [](const CityGame& g) { return anyTile(g, MapLegend::Tile::bridge); }},
    {"ветер", [](const CityGame& g) { return g.windy(); }},
    {"не берёт", [](const CityGame& g) { return g.boss.has_value(); }},
    {"застрял", [](const CityGame& g) { return bossIn(g, {0, 3, 6, 8}); }},
    {"застрянет", [](const CityGame& g) { return bossIn(g, {0, 3, 6, 8}); }},
    {"всасывания", [](const CityGame& g) { return bossIn(g, {1, 7, 9}); }},
    {"перегрелся", [](const CityGame& g) { return bossIn(g, {1, 4, 5, 7, 9}); }},
    {"забился льдом", [](const CityGame& g) { return bossKind(g) == 9; }},
    {"он внизу", [](const CityGame& g) { return bossKind(g) == 2; }},
    {"броня", [](const CityGame& g) { return bossIn(g, {0, 1, 8}); }},
};

// The hints a level tells: those it opens with, and of every topic the
// one for its hero and map.
std::vector<const CityHints::Hint*> told(const CityGame& g)
{
    const CityHints::Set has = g.hintHas();
    std::vector<const CityHints::Hint*> out = CityHints::opening(g.level, has);
    for (const CityHints::Hint& h : CityHints::table())
        if (h.opens == CityHints::inPlay && CityHints::toldInPlay(h.topic, g.level, has) == &h)
            out.push_back(&h);
    return out;
}

// A hint's pieces of advice: its clauses (between dashes, stops, commas and
// brackets), each as its words of three letters or more. A clause naming a
// key («держи X на земле») is the controls, said again where they serve.
std::vector<std::set<QString>> advice(const char* text)
{
    std::vector<std::set<QString>> out;
    static const QRegularExpression clauseEnd(QStringLiteral("[—!.:,;?()]"));
    static const QRegularExpression key(QStringLiteral("\\bX\\b|[←↑→↓]"));
    static const QRegularExpression word(QStringLiteral("\\w{3,}"), QRegularExpression::UseUnicodePropertiesOption);
    for (const QString& clause : QString::fromUtf8(text).split(clauseEnd, Qt::SkipEmptyParts)) {
        if (clause.contains(key))
            continue;
        std::set<QString> words;
        for (const QRegularExpressionMatch& m : word.globalMatch(clause.toLower()))
            words.insert(m.captured());
        if (words.size() >= 2)
            out.push_back(std::move(words));
    }
    return out;
}

} // namespace

// Levels × hints: a hint told on a level names only what the level has.
// The witch's fireflies were told in the guard's dark sewers (17), the
// hero's web against the guard's drillers (19, 20).
TEST(CityHints, EveryHintToldSpeaksOfWhatItsLevelHas)
{
    std::set<const CityHints::Hint*> toldSomewhere;
    for (int level = 0; level < CityLevels::count; ++level) {
        const auto game = storedLevel(level);
        for (const CityHints::Hint* h : told(*game)) {
            toldSomewhere.insert(h);
            const QString text = QString::fromUtf8(h->text);
            for (const Word& w : words)
                if (text.contains(QString::fromUtf8(w.word), Qt::CaseInsensitive)) {
                    EXPECT_TRUE(w.has(*game))
                        << "level " << level << " told «" << h->text << "»: it has no " << w.word;
                }
        }
    }
    // No hint in the table that no level tells.
    for (const CityHints::Hint& h : CityHints::table())
        EXPECT_TRUE(toldSomewhere.contains(&h)) << "«" << h.text << "» is told nowhere";
}

// One level's hints say each piece of advice once: no clause of one is
// another's over again (level 23 opened with «Голубой наст скользкий —
// тормози заранее» and said «Скользко! Лапы едут — тормози заранее» on the
// first slick cell; 25's nozzles, 24's gates and 23's armour the same).
TEST(CityHints, NoLevelGivesTheSameAdviceTwice)
{
    for (int level = 0; level < CityLevels::count; ++level) {
        const auto game = storedLevel(level);
        const std::vector<const CityHints::Hint*> hints = told(*game);
        for (std::size_t a = 0; a < hints.size(); ++a)
            for (std::size_t b = a + 1; b < hints.size(); ++b)
                for (const std::set<QString>& one : advice(hints[a]->text))
                    for (const std::set<QString>& other : advice(hints[b]->text)) {
                        EXPECT_FALSE(std::ranges::includes(one, other) || std::ranges::includes(other, one))
                            << "level " << level << " says «" << hints[a]->text << "» and «" << hints[b]->text
                            << "»";
                    }
    }
}

// What each level opens with, after its comic page, in turn.
TEST(CityHints, OpeningHintsByLevel)
{
    const struct {
        int level;
        std::vector<const char*> starts;
    } cases[] = {
        {7, {"Прыгни и держи пробел"}},
        {10, {"Темно! Светлячки"}},
        {14, {"Держи пробел в падении"}},
        {17, {"Темно! Фонарик"}},
        {24, {"Ледяные ворота"}},
        {0, {}},
        {12, {}},
        {27, {}},
    };
    for (const auto& c : cases) {
        const auto game = storedLevel(c.level);
        const std::vector<Popup> hints = popupsInTurn(*game);
        ASSERT_EQ(hints.size(), c.starts.size()) << c.level;
        for (std::size_t i = 0; i < hints.size(); ++i)
            EXPECT_TRUE(hints[i].text.startsWith(QString::fromUtf8(c.starts[i]))) << c.level;
    }
}

// A driller ahead: the hint tells the hero the web, the guard the
// boomerang, and doing what it says beats the driller (the web stuns it for
// a stomp, the boomerang kills it).
TEST(CityHints, TheDrillerHintTellsEachHeroHisOwnWay)
{
    const struct {
        int level;
        const char* says;
        bool stompAfter; // the web stuns: a stomp finishes it
    } cases[] = {
        {1, "Сначала паутина — X", true},
        {19, "Бумеранг — X", false},
    };
    for (const auto& c : cases) {
        auto game = cityLevel(c.level, {plainSection()});
        game->popups.clear();
        game->waitingMessages.clear();
        game->enemies = {Enemy{.kind = EnemyKind::driller, .x = 120, .y = 161, .w = 16, .h = 15}};
        standAt(*game, 60);
        game->update(tick, {});
        const std::vector<Popup> said = popupsInTurn(*game);
        ASSERT_EQ(said.size(), 1u) << c.level;
        EXPECT_TRUE(said[0].text.contains(QString::fromUtf8(c.says)))
            << c.level << ": " << said[0].text.toStdString();

        GameInput x;
        x.held = x.pressed = {KeyCode::x};
        game->update(tick, x);
        for (int t = 0; t < 30 && game->enemies[0].alive && game->enemies[0].stun <= 0; ++t)
            game->update(tick, {});
        EXPECT_EQ(game->enemies[0].alive, c.stompAfter) << c.level;
        if (c.stompAfter) {
            ASSERT_GT(game->enemies[0].stun, 0) << c.level;
            const Enemy& e = game->enemies[0];
            game->hero.x = e.x + 2;
            game->hero.y = e.y - 13 + 1;
            game->hero.vy = 100;
            game->collide(e.y, {});
            EXPECT_FALSE(game->enemies[0].alive) << c.level;
        }
        EXPECT_LE(game->hero.dead, 0) << c.level;
    }
}
