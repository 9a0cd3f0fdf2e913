// The heads-up display's places over the play: the boss bar beside the
// status line, one yellow message at a time, messages beside the hero when
// he climbs under them, floating popups under the status line, the comic
// pages inside the frame.

#include "CityHudFixture.h"

#include "cat/sprites/CatSpriteSheet.h"
#include "games/engine/GameCat.h"
#include "platformer/game/CityChapters.h"
#include "platformer/game/CityHud.h"

#include <gtest/gtest.h>

namespace {

constexpr double tick = 1.0 / 60;

} // namespace

TEST(CityHud, TheBossBarStandsClearOfTheStatusLine)
{
    const CityHud::Bar& bar = CityHud::bossBar;
    for (const int scale : {2, 3})
        for (const int kind : {0, 2}) {
            auto g = levelAt(0, scale);
            Boss b;
            b.kind = kind;
            b.hp = 12;
            b.on = true;
            b.x = -500; // off the frame: only the bar shows
            g->boss = b;
            g->fishGot = g->totalFish = 46;
            g->time = 599; // the widest clock, 9:59
            g->render();
            const QRectF status = covered(*g, g->texts.front());
            EXPECT_FALSE(status.intersects(QRectF(bar.x, bar.y, bar.w, bar.h)))
                << "scale " << scale << " kind " << kind << ": the status line reaches " << status.right();
            EXPECT_EQ(g->raster.buf[std::size_t(bar.y * Raster::w + bar.x)], Pixel::fromRgb(0x1A1428));
            EXPECT_EQ(g->raster.buf[std::size_t((bar.y + 1) * Raster::w + bar.x + 1)],
                      Pixel::fromRgb(0xF8C830));
        }
}

// The dead volcano's opening: its own hint, then three more in one moment,
// as its stored run meets them in its first second.
TEST(CityHud, MessagesShowOneAtATimeEachInItsTurn)
{
    auto g = levelAt(24, 3, volcanoSection());
    const QString intro = g->popups.at(0).text;
    g->message(QStringLiteral("раз"), {}, -1.5);
    g->message(QStringLiteral("два"), {}, -2);
    g->message(QStringLiteral("три"), {}, 0);
    std::vector<std::pair<QString, int>> shown; // each message and the tick it came
    int most = 0;
    for (int t = 0; t < 12 * 60; ++t) {
        int now = 0;
        for (const Popup& p : g->popups)
            if (p.isMessage()) {
                ++now;
                if (shown.empty() || shown.back().first != p.text)
                    shown.emplace_back(p.text, t);
            }
        most = std::max(most, now);
        g->update(tick, {});
    }
    EXPECT_EQ(most, 1);
    // Each gives way to the next after its turn of 2.5 s (150 ticks).
    const QStringList wanted{intro, QStringLiteral("раз"), QStringLiteral("два"), QStringLiteral("три")};
    ASSERT_EQ(shown.size(), std::size_t(wanted.size()));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].first, wanted[qsizetype(i)]);
        if (i > 0) {
            EXPECT_NEAR(shown[i].second - shown[i - 1].second, 150, 1) << i;
        }
    }
    EXPECT_TRUE(g->waitingMessages.empty());

    // Alone, a hint keeps all of its time: the intro's 4.3 s.
    auto alone = levelAt(24, 3, volcanoSection());
    for (int t = 0; t < 4 * 60; ++t)
        alone->update(tick, {});
    EXPECT_TRUE(std::ranges::any_of(alone->popups, &Popup::isMessage));
    for (int t = 0; t < 20; ++t)
        alone->update(tick, {});
    EXPECT_FALSE(std::ranges::any_of(alone->popups, &Popup::isMessage));
}

// A hero up on a beam under the message row: the message goes beside him
// and the hook it speaks of, in as many lines as that side needs; on the
// ground he leaves it in its place.
TEST(CityHud, AMessageKeepsOffTheHeroAndWhatItSpeaksOf)
{
    const struct {
        const char* what;
        int scale;
        double heroX, feet;
        bool moved;
    } cases[] = {
        {"on a beam left of the middle", 3, 150, 48, true},
        {"on a beam in the middle, on a small screen", 2, 194, 48, true},
        {"on a beam right of the middle", 2, 250, 56, true},
        {"on the ground", 3, 150, 176, false},
        // Beside him at the edge, the middle's line came within a step of him.
        {"on a beam at the frame's edge", 3, 8, 48, true},
    };
    const QString text =
        QStringLiteral("Ледяные ворота огнём не взять — зажги все жаровни перед ними, пока горят");
    // The hero's figure as drawn, from the cat's own sheet.
    const std::unique_ptr<CatSpriteSheet> sheet = CatSpriteSheet::load();
    ASSERT_TRUE(sheet);
    GameCat cats;
    cats.sheetFrame = [&](SpriteFrame f, CatSkin skin, CatHat hat) { return sheet->image(f, skin, hat); };
    for (const auto& c : cases) {
        auto g = levelAt(19, c.scale);
        g->cats = &cats;
        g->popups.clear();
        g->waitingMessages.clear();
        standAt(*g, c.heroX, c.feet);
        g->cam = 0;
        g->time = 20;
        g->message(text, Subject::place({c.heroX + 30 - 12, c.feet - 20 - 12, 24, 36}), -1.5);
        g->render();
        const QRectF hero = g->heroFigure();
        ASSERT_GT(hero.height(), Hero::height) << c.what << ": the figure, not the box";
        const QRectF speaksOf(c.heroX + 30 - 12, c.feet - 20 - 12, 24, 36);
        const std::vector<const GameText*> lines = yellowTexts(*g);
        ASSERT_FALSE(lines.empty()) << c.what;
        QStringList words;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            words << lines[i]->parts[0].first;
            // In the message rows at the top, or, the hero's jump taking
            // them, as many rows at the frame's foot.
            EXPECT_DOUBLE_EQ(lines[i]->center.y(), lines[0]->center.y() + g->pxScale * 14 * double(i)) << c.what;
            const double row = (lines[0]->center.y() - g->frame.top()) / g->pxScale;
            EXPECT_TRUE(row == 40 || row > CityGame::frameH / 2.0) << c.what << ": row " << row;
            const QRectF box = covered(*g, *lines[i]);
            if (c.moved) {
                EXPECT_FALSE(box.intersects(hero)) << c.what << " line " << i;
                EXPECT_FALSE(box.intersects(speaksOf)) << c.what << " line " << i;
            }
            EXPECT_GE(box.left(), 0) << c.what;
            EXPECT_LE(box.right(), CityGame::frameW) << c.what;
        }
        EXPECT_EQ(words.join(QLatin1Char(' ')), text) << c.what;
        if (!c.moved) {
            ASSERT_EQ(lines.size(), 1u) << c.what;
            EXPECT_DOUBLE_EQ(lines[0]->center.x(), g->frame.center().x()) << c.what;
        }
    }
}

TEST(CityHud, AFloatingPopupStopsUnderTheStatusLine)
{
    for (const int scale : {2, 3}) {
        auto g = levelAt(6, scale);
        g->popups.clear();
        g->waitingMessages.clear();
        g->time = 20;
        g->popups.push_back({QStringLiteral("Котёнок спасён!"), 100, 12, 0.3, QColor(0xF8, 0x9C, 0xC8)});
        g->popups.push_back({QStringLiteral("Чекпойнт"), 300, 100, 0, Qt::white});
        g->render();
        const QRectF status = covered(*g, g->texts.front());
        const QRectF high = covered(*g, g->texts.at(g->texts.size() - 2));
        EXPECT_GE(high.top(), status.bottom() - 0.5) << scale;
        EXPECT_GE(high.top(), CityHud::bands[0].bottom - 0.5) << scale;
        EXPECT_DOUBLE_EQ(g->texts.back().center.y(), g->frame.top() + g->pxScale * 100)
            << "a low one floats where it is";
    }
}

// The first seconds' controls line stays inside the frame in every chapter
// and on both screens: one too wide goes in two lines of about one width
// (the hero chapter's ran 352 : 188 pixels), nothing of it lost.
TEST(CityHud, TheControlsLineStaysInsideTheFrame)
{
    for (const int scale : {2, 3})
        for (const int level : {0, 2, 3, 7, 8, 14, 21}) {
            auto g = levelAt(level, scale);
            g->popups.clear();
            g->waitingMessages.clear();
            g->time = 1;
            g->render();
            QStringList words;
            std::vector<double> widths;
            QRectF above; // the line over this one, whose plate it must not cover
            for (const GameText& t : g->texts)
                if (t.center.y() >= g->frame.bottom() - 48 && t.parts[0].first.contains(QLatin1Char(' '))) {
                    const QRectF box = covered(*g, t);
                    EXPECT_GE(box.top(), above.bottom()) << level << " at " << scale;
                    above = box;
                    EXPECT_GE(box.left(), 0) << level << " at " << scale;
                    EXPECT_LE(box.right(), CityGame::frameW) << level << " at " << scale;
                    EXPECT_LE(box.bottom(), g->frame.height() / g->pxScale) << level << " at " << scale;
                    words << t.parts[0].first;
                    widths.push_back(box.width());
                }
            EXPECT_FALSE(words.isEmpty()) << level << " at " << scale;
            // Four parts of the first chapter's line split no evener than 3 : 2.
            if (widths.size() == 2) {
                EXPECT_LE(std::max(widths[0], widths[1]) / std::min(widths[0], widths[1]), 1.6)
                    << level << " at " << scale << ": " << widths[0] << " : " << widths[1];
            }
        }
}

// The comic pages stay inside the frame on both screens: a story line too
// wide for a laptop's frame (level 14's ran 87 points past either side) is
// broken into even lines, none over another or past the frame's foot, and
// the story and the tip are told whole.
TEST(CityHud, TheComicPagesStayInsideTheFrame)
{
    for (const int scale : {2, 3})
        for (int level = 0; level < 28; ++level)
            for (const bool outro : {false, true}) {
                auto g = levelAt(level, scale);
                if (outro && !g->isLastLevel())
                    continue;
                g->introOn = !outro;
                g->outroOn = outro;
                g->render();
                QStringList story;
                double above = 0; // the foot of the text over this one
                for (const GameText& t : g->texts) {
                    const QRectF box = covered(*g, t);
                    const QString words = t.parts.value(0).first;
                    EXPECT_GE(box.left(), 0) << level << " at " << scale << ": " << words.toStdString();
                    EXPECT_LE(box.right(), CityGame::frameW) << level << " at " << scale << ": " << words.toStdString();
                    EXPECT_LE(box.bottom(), CityGame::frameH) << level << " at " << scale;
                    EXPECT_GE(box.top(), above - 1e-9) << level << " at " << scale << ": " << words.toStdString();
                    above = box.bottom();
                    if (t.size == 17)
                        story << words;
                }
                EXPECT_LE(story.size(), 4) << level << " at " << scale;
                if (!outro) {
                    const CityChapters::Story told = CityChapters::story(level);
                    EXPECT_EQ(story.join(QLatin1Char(' ')), told.story + QLatin1Char(' ') + told.tip)
                        << level << " at " << scale;
                }
            }
}
