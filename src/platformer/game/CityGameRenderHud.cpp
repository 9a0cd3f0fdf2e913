/*
 * Draws the game's bars, comic panels and chapter map into the raster, and works out the texts
 * that lie over them. Shapes use raster pixels, while texts use frame coordinates, where raster
 * row r lies at frame.top() + pxScale * r. In a level the status line is set first, and the boxes
 * of lines already set are handed to those placed later, so the order of steps is also the order
 * of priority. The comic's panels and its texts come from two methods that both choose by outroOn
 * and dressChapter(), so they change together. The map runs as one path: raster, pixelFrame, map
 * texts, then the check whether the overlay needs redrawing.
 */
#include "platformer/game/CityGame.h"

#include "games/kinds/GameStats.h"
#include "games/overlay/GameOverlayView.h"
#include "platformer/art/CityArt.h"
#include "platformer/game/CityChapters.h"
#include "platformer/game/CityHud.h"
#include "platformer/game/CityPaint.h"
#include "platformer/game/LineBreaks.h"
#include "shell/SystemColors.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

using CityPaint::box;
using CityPaint::shown;
using CityPaint::tick;

namespace {

// Node centres in raster pixels, left to right. Both the map's drawing and its texts read them, so
// a moved node takes its number, rank and path along.
constexpr std::array<std::array<int, 2>, 7> mapPos{{{40, 150}, {92, 118}, {144, 158}, {196, 116}, {248, 154},
                                                    {300, 112}, {352, 140}}};
// Face colours of the open nodes as 0xRRGGBB: a row for each chapter, a column for each node of
// mapPos.
constexpr std::array<std::array<std::uint32_t, 7>, 4> mapColors{{
    {0x9C3A4A, 0xE08C46, 0x3C76B4, 0x2E8E9E, 0xD8622A, 0x8E4CCC, 0xB42838},
    {0xE07020, 0x6C5CA8, 0x6A5A64, 0x2E6A3A, 0x4A5A8C, 0xB08A3C, 0x8E4CCC},
    {0x3A4A78, 0xB06A2A, 0x2E6E8E, 0x3C5A3C, 0x8E6E9E, 0x8C8C9C, 0x6A2A3A},
    {0x6C8CC8, 0x3C5A8C, 0x4CA8C8, 0xB04A2A, 0x5A6A80, 0x8C9CB4, 0xC8A030},
}};
// The boss level's lamp by chapter: on, off.
constexpr std::array<std::array<std::uint32_t, 2>, 4> bossLamps{
    {{0xF05050, 0x781E1E}, {0xF8D848, 0x8C6418}, {0x8CE0FF, 0x2E5A6E}, {0xF8C838, 0x8C6418}}};

using SystemColors::white;

// One row of the controls table. Both ends of the level range are included, and `only` narrows a
// row to flying or walking where the same levels have both.
struct Controls {
    int from, to; // the levels it is shown on
    enum class Only { any, flying, walking } only;
    const char* text;
    bool news; // what is new on this level, in its own colour
};

// The first seconds' line of controls, by level; the first that fits is
// shown. What a level brings new is told as new on that level alone.
constexpr std::array<Controls, 7> controlsTable{{
    {21, 27, Controls::Only::any,
     "←→ бег · Пробел прыжок, в воздухе — взмах крыльями (2) · держи X — огонь (жар слева вверху) · ↓ в "
     "воздухе "
     "— удар вниз",
     false},
    {14, 20, Controls::Only::any,
     "←→ бег · Пробел прыжок, держи в падении — планировать · X в прыжке у точки — крюк · X — бумеранг-лапка",
     false},
    {7, 13, Controls::Only::flying,
     "Экран едет сам · стрелки — лететь · X искра · держи X — салют · не врезайся в трубы и антенны", false},
    {7, 13, Controls::Only::walking,
     "←→ бег · Пробел прыжок, держи в воздухе — метла (мана слева вверху) · X искра · держи X на земле — "
     "салют",
     false},
    {2, 2, Controls::Only::any,
     "Новое: держи X на земле — заряженный выстрел. Ломает решётки, пробивает врагов, бьёт Бурмашину", true},
    // The running and jumping, then the web's two uses: two halves of a width.
    {3, 6, Controls::Only::any,
     "←→ бег · Пробел прыжок (у стены — от стены) · ↓+прыжок — с мостков · X паутина: в прыжке у крюка — "
     "качаться, держи · долгий X на земле — заряд",
     false},
    {0, 1, Controls::Only::any,
     "←→ бег · Пробел прыжок (у стены — от стены) · X паутина: в прыжке у крюка — качаться, держи · "
     "↓+прыжок — с мостков",
     false},
}};

// Channels run from 0 to 1, not 0 to 255.
QColor rgbF(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}

// Chapter 0 and any number outside 1 to 3 get the level names, so the call itself needs no range
// check; indexing the result does.
const CityChapters::Names& chapterNames(int chapter)
{
    switch (chapter) {
    case 1: return CityChapters::witchNames();
    case 2: return CityChapters::guardNames();
    case 3: return CityChapters::dragonNames();
    default: return CityChapters::levelNames();
    }
}

// A sprite drawn large, pixel by pixel: every opaque pixel an s × s box.
void blitScaled(Raster& raster, const PixelSprite& sprite, int left, int top, int s, bool mirrored)
{
    // The target is filled left to right in either case; mirroring only changes which source
    // column is read. In a sprite 10 wide, target column 0 then takes source column 9. A zero word
    // is transparent and leaves the raster as it was.
    for (int r = 0; r < sprite.h; ++r)
        for (int c = 0; c < sprite.w; ++c) {
            const PixelWord p = sprite.data[std::size_t(r * sprite.w + (mirrored ? sprite.w - 1 - c : c))];
            if (p != 0)
                raster.rect(left + s * c, top + s * r, s, s, p);
        }
}

} // namespace

// The thresholds are inclusive and tested from the highest down: 1050 is an A, 1049 a B. A record
// of 0 would come out as C, so the map's texts ask for a rank only when the record is above 0.
QString CityGame::rankLetter(int record)
{
    if (record >= 1250)
        return QStringLiteral("S");
    if (record >= 1050)
        return QStringLiteral("A");
    if (record >= 800)
        return QStringLiteral("B");
    return QStringLiteral("C");
}

void CityGame::drawBossBar(const View& v)
{
    // A boss of kind 2 gets no bar here; the others show one only while on and not dead.
    if (!boss || boss->kind == 2 || !boss->on || boss->dead)
        return;
    const Boss& b = *boss;
    // The fill is yellow below phase 2 and red from then on.
    drawHealthBar(b, b.phase < 2 ? 0xF8C830 : 0xF05050);
    // State 3 adds a blinking mark 16 pixels above the boss's y. World positions are truncated
    // before the camera is subtracted, which keeps the mark on whole pixels.
    if (b.state == 3 && shown(time, 6))
        box(raster, int(std::trunc(b.x)) - v.camX + 18, int(std::trunc(b.y)) - 16, 12, 6, 0xF8E878);
}

// The dark box is drawn first and the fill one pixel inside it, leaving a border. bar.fill turns
// hp and maxHP into a width in pixels. levelTexts keeps floating popups off this same
// CityHud::bossBar, so moving the bar there moves both.
void CityGame::drawHealthBar(const Boss& b, std::uint32_t fill)
{
    const CityHud::Bar& bar = CityHud::bossBar;
    box(raster, bar.x, bar.y, bar.w, bar.h, 0x1A1428);
    box(raster, bar.x + 1, bar.y + 1, bar.fill(b.hp, b.maxHP()), bar.h - 2, fill);
}

void CityGame::drawChapterBars(const View& v)
{
    // The alarm's red edge blinks, but its meter stays steady so that it can be read throughout.
    if (alarmT > 0) {
        if (shown(time, 5)) {
            box(raster, 0, 0, 400, 3, 0xC83030);
            box(raster, 0, 237, 400, 3, 0xC83030);
            box(raster, 0, 0, 3, 240, 0xC83030);
            box(raster, 397, 0, 3, 240, 0xC83030);
        }
        const int x = meterPlace();
        box(raster, x, 30, 102, 6, 0x1A1428);
        // The inside of the meter is 100 pixels wide, so seen = 0.5 fills 50 of them. Above 0.7 it
        // turns from orange to red. levelTexts reserves the same 102 × 6 box at row 30, so a
        // change of size belongs in both places.
        box(raster, x + 1, 31, int(std::trunc(seen * 100)), 4, seen > 0.7 ? 0xF05050 : 0xF0A040);
    } else {
        // Called without an alarm too, though no meter is drawn and the returned place is dropped.
        meterPlace();
    }
    // The gauge is 46 wide with a one-pixel border, which leaves 44: mana 0.5 gives 22. The width
    // holds only for mana from 0 to 1; more would run over the border.
    const int fill = int(std::trunc(hero.mana * 44));
    if (isDragonLevel()) {
        box(raster, 5, 5, 46, 7, 0x1A1428);
        // Orange in normal use; while overheated it flips between a bright and a dull red.
        const std::uint32_t heat = !hero.overheat ? 0xF08030 : shown(time, 8) ? 0xF05050 : 0x8C5030;
        box(raster, 6, 6, fill, 5, heat);
        box(raster, 6, 6, fill, 1, 0xF8D848);
        box(raster, 55, 5, 6, 7, 0x1A1428);
        box(raster, 62, 5, 6, 7, 0x1A1428);
        // Two lamps for the wing flaps: the left is lit from one flap, the right only at two.
        box(raster, 56, 6, 4, 5, hero.flaps >= 1 ? 0xDCE8F8 : 0x3A3A48);
        box(raster, 63, 6, 4, 5, hero.flaps >= 2 ? 0xDCE8F8 : 0x3A3A48);
        // colsN is the divisor below, so it must be above zero. The loop stops at the shorter of
        // the two lists, since meltT is read by the same index as meltedIce.
        if (colsN > 0 && shown(time, 8))
            for (std::size_t i = 0; i < meltedIce.size() && i < meltT.size(); ++i) {
                // A tile is outlined only while its time is below 1.5.
                if (meltT[i] >= 1.5)
                    continue;
                // A tile is stored as row * colsN + column. With 100 columns, 305 is column 5 of
                // row 3, which is 80 pixels right and 48 down in the level.
                const int col = meltedIce[i] % colsN, row = meltedIce[i] / colsN;
                const int X = col * 16 - v.camX, Y = row * 16 + v.sy;
                // Tiles are 16 wide, so at X = -15 one column still shows, and 399 is the last
                // column of the raster.
                if (X < -15 || X > 399)
                    continue;
                box(raster, X, Y, 16, 1, 0x8CC4EC);
                box(raster, X, Y + 15, 16, 1, 0x8CC4EC);
                box(raster, X, Y, 1, 16, 0x8CC4EC);
                box(raster, X + 15, Y, 1, 16, 0x8CC4EC);
            }
    } else if (isWitchLevel() && !flying) {
        box(raster, 5, 5, 46, 7, 0x1A1428);
        // The warning blink needs both mana under a quarter and a hover in progress; otherwise the
        // bar keeps its violet.
        const bool low = hero.mana < 0.25 && hero.hovering && shown(time, 10);
        box(raster, 6, 6, fill, 5, low ? 0xF05050 : 0xC890F8);
        box(raster, 6, 6, fill, 1, 0xE8D0FF);
    }
}

// Returns an empty string when no row fits. `news` is written only on a match, so the caller must
// set it beforehand, and it may be null.
QString CityGame::controlsLine(bool* news) const
{
    for (const Controls& c : controlsTable) {
        // The second comparison covers both narrowed kinds: a walking row gives false on its left
        // side, which fits exactly when `flying` is false.
        const bool fits = c.only == Controls::Only::any || (c.only == Controls::Only::flying) == flying;
        if (level >= c.from && level <= c.to && fits) {
            if (news)
                *news = c.news;
            return QString::fromUtf8(c.text);
        }
    }
    return {};
}

// Lays out the texts of one level frame. `texts` must be empty on entry, because texts.front() is
// later taken to be the status line.
void CityGame::levelTexts()
{
    const double midX = frame.center().x(), top = frame.top();
    const QString icon = isWitchLevel()    ? QStringLiteral("⭐")
                         : isDragonLevel() ? QStringLiteral("🪙")
                                           : QStringLiteral("🐟");
    GameText status(icon +
                        QStringLiteral(" %1/%2     🐱 %3/%4     ⏱ ")
                            .arg(fishGot)
                            .arg(totalFish)
                            .arg(kittensGot)
                            .arg(kittens.size()) +
                        clock(time),
                    QPointF(midX, top + 18), 16, Qt::white);
    // The status line is placed around the hero before it is pushed, as `texts` receives a copy.
    const QRectF figure = heroFigure();
    const QRectF zone = heroZone(figure);
    placeStatus(status, figure, zone);
    texts.push_back(status);
    // A finished level's last frame stays under the result card: its tally
    // holds, while a countdown, an alarm, a hint or a message would read as
    // a run still going on.
    if (over)
        return;
    // The comic has the screen to itself, so even the status line just added is thrown away.
    if (introOn || outroOn) {
        texts.clear();
        comicTexts();
        return;
    }
    // Numbers this layout so that the clean-up at the end can tell places used now from stale
    // ones. It stands after the early returns: a comic or a finished level neither counts a layout
    // nor forgets any place.
    ++layouts_;
    std::vector<GameText> controls;
    // The hint shows for the first ten seconds of the level's clock.
    if (time < 10) {
        bool news = false;
        const QString hint = controlsLine(&news);
        const QColor colour = news ? rgbF(1, 0.9, 0.5) : white(0.85);
        // Under a status line gone to the foot, it stands over it.
        const QPointF at(midX,
                         frame.bottom() - 16 - (statusPlace_.away ? statusBox_.height() * pxScale + 2 : 0));
        // Wider than the frame (the dragon's, on a small screen), it is
        // broken at the middle dot that gives the evener halves into two lines
        // rather than run past the edges.
        const QString dot = QStringLiteral(" · ");
        QStringList lines = evenLines(hint.split(dot), dot, frameW - 8 / pxScale, 13, 2);
        // No lines back means the hint is kept whole.
        if (lines.isEmpty())
            lines = {hint};
        const double step = frameBox(GameText(hint, at, 13)).height() * pxScale + 2;
        // Lines are stacked upwards, the last one standing at `at`. With two lines the first sits
        // one step higher, so the foot margin stays the same.
        for (qsizetype i = 0; i < lines.size(); ++i)
            controls.emplace_back(lines[i], at - QPointF(0, step * double(lines.size() - 1 - i)), 13, colour);
    }

    // The chase's countdown and the boss's name in their rows, the yellow
    // messages one at a time and the alarm's line under them, each placed
    // clear of the hero and of what the player needs to see.
    Keep keep{figure.adjusted(-1, -1, 1, 1), jumpRoom(figure), std::nullopt, {zone}, {frameBox(texts.front())},
              {}, {}, beamBox()};
    // The controls are already fixed, so their boxes go in before anything is placed and the later
    // lines give way to them.
    for (const GameText& t : controls)
        keep.texts.push_back(frameBox(t));
    // The alarm meter's box as drawChapterBars draws it, at the place kept in meterX_.
    if (alarmT > 0)
        keep.texts.emplace_back(meterX_, 30, 102, 6);
    // What the player needs to see is worked out only when a line is about to be placed; this
    // condition must name every kind of line placed below.
    if (std::ranges::any_of(popups, &Popup::isMessage) || alarmT > 0 || chaseOn ||
        (boss && boss->on && !boss->dead)) {
        keep.needs = playNeeds();
        keep.coming = comingNeeds();
    }
    std::vector<GameText> fixed;
    // Places one line that has a home position and adds its box to `keep`, so whatever is placed
    // next avoids it. The row is handed to bestPlace in raster pixels: a centre 46 below the top
    // at pxScale 2 is row 23. The lines wait in `fixed` and join `texts` after the alarm's.
    const auto homed = [&](Homed& place, const GameText& home, Away way) {
        for (GameText& line : homedLines(
                 place, home, keep,
                 [&] {
                     return bestPlace(home.parts.value(0).first, (home.center.y() - top) / pxScale, home.size,
                                      home.parts.value(0).second, keep);
                 },
                 way)) {
            keep.texts.push_back(frameBox(line));
            fixed.push_back(std::move(line));
        }
    };
    // Clearing the place when the chase ends lets the next one start from its home again. The
    // seconds are cut, not rounded, so 3.9 reads as 3, and a negative rest reads as 0.
    if (chaseOn)
        homed(chasePlace_,
              GameText(QStringLiteral("Бежим к выходу! %1 с").arg(int(std::trunc(std::max(0.0, chaseLeft)))),
                       QPointF(midX, top + 46), 22, rgbF(1, 0.4, 0.4)),
              Away::returns);
    else
        chasePlace_ = {};
    if (boss && boss->on && !boss->dead)
        homed(bossNamePlace_,
              GameText(boss->name(), QPointF(midX, top + (boss->kind == 2 ? 52 : 46)), 16, rgbF(1, 0.6, 0.3)),
              Away::stays);
    else
        bossNamePlace_ = {};
    // One entry for each message popup, in the order of `popups`; the last loop relies on that
    // pairing.
    std::vector<std::vector<GameText>> messages;
    double row = 40; // the next message row at the top
    for (const Popup& p : popups)
        if (p.isMessage()) {
            // A copy for each message, because its subject and room concern that message alone.
            // Only the text boxes go back into `keep`.
            Keep about = keep;
            if (const std::optional<WorldRect> box = subjectBox(p.about)) {
                // Where it goes across the frame: an enemy on its way, all with the scroll.
                const auto enemy = std::size_t(std::max(p.about.index, 0));
                // The index is raised to at least 0 before the cast, as a negative one would
                // become a huge size_t. An enemy index past the end falls back to the subject's
                // own box.
                const WorldRect way = p.about.of == Subject::Of::enemy && enemy < enemies.size()
                                          ? enemyWay(enemies[enemy])
                                          : *box;
                about.subject = toFrame(*box).adjusted(-1, -1, 1, 1);
                about.room.push_back(drift(toFrame(way), -scrollAhead()));
            }
            messages.push_back(placeLines(p.id, p.text, row, QColor(Qt::yellow), 18, about));
            for (const GameText& t : messages.back()) {
                keep.texts.push_back(frameBox(t));
                // Only lines that ended up in the upper half push the next row down, to at least
                // 14 pixels under their centre: a line at row 40 gives 54. One sent to the lower
                // half leaves the top row free.
                if (const double at = (t.center.y() - top) / pxScale; at < frameH / 2.0)
                    row = std::max(row, at + 14);
            }
        }
    // Placed after all the messages, so it takes what room they leave. With none of them it asks
    // for row 44, under the meter. It passes 0 where messages pass their popup's id.
    if (alarmT > 0)
        for (GameText& line :
             placeLines(0, QStringLiteral("Тревога! Тебя видят"), row + 4, rgbF(1, 0.45, 0.35), 15, keep)) {
            keep.texts.push_back(frameBox(line));
            texts.push_back(std::move(line));
        }
    // Both lists are emptied here; from now on only their boxes in `keep` may be used.
    std::ranges::move(fixed, std::back_inserter(texts));
    std::ranges::move(controls, std::back_inserter(texts));
    // A floating popup rises from its point and fades, but stops under the
    // status line rather than run into it, and keeps off the hero, the boss
    // with its pips, the texts and the popups before it.
    const double below = top + pxScale * (CityHud::bands[0].bottom +
                                          frameBox(GameText(QString(), QPointF(), 18)).height() / 2);
    // Built only now, when `keep` holds the boxes of the status, controls, countdown, boss name,
    // messages and alarm.
    std::vector<QRectF> avoid{keep.figure};
    if (boss && boss->on && !boss->dead) {
        const CityHud::Bar& bar = CityHud::bossBar;
        avoid.push_back(toFrame(bossFigure(*boss)));
        avoid.emplace_back(bar.x, bar.y, bar.w, bar.h);
    }
    avoid.insert(avoid.end(), keep.texts.begin(), keep.texts.end());
    std::vector<QRectF> taken;
    // Advances once for each message popup, so `popups` must not change between the two loops, or
    // this would run past the end or pair the wrong lines.
    auto message = messages.begin();
    for (const Popup& p : popups) {
        if (p.isMessage())
            std::ranges::move(*message++, std::back_inserter(texts));
        else
            texts.push_back(floatingText(p, below, avoid, taken));
    }
    // The drawing forgets the places of texts gone; one waiting behind news
    // comes back where it went.
    std::erase_if(placed_, [this](const Placed& placed) {
        return placed.laid != layouts_ && std::ranges::none_of(waitingMessages, [&](const Popup& waiting) {
                   return waiting.id == placed.id;
               });
    });
    // A lift lasts as long as a popup with its id is still in the list.
    std::erase_if(lifted_, [this](const Lifted& lifted) {
        return std::ranges::none_of(popups, [&](const Popup& p) { return p.id == lifted.id; });
    });
}

// Gives the box of the hero's opaque pixels as drawn, in raster coordinates, so that texts keep
// clear of the visible figure rather than of the whole sprite cell.
QRectF CityGame::heroFigure()
{
    const PixelSprite* s = heroSprite(heroFrame());
    const HeroCell cell = heroCell();
    // The bounds start inside out, so the first opaque pixel sets all four. x1 still at -1
    // afterwards means none was found.
    int x0 = std::numeric_limits<int>::max(), y0 = x0, x1 = -1, y1 = -1;
    for (int r = 0; s && r < s->h; ++r)
        for (int c = 0; c < s->w; ++c)
            if (s->data[std::size_t(r * s->w + c)] != 0) {
                // Columns are flipped as on screen; without this the box of a lopsided sprite
                // would lie on the wrong side when mirrored.
                const int x = cell.mirrored ? s->w - 1 - c : c;
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, r), y1 = std::max(y1, r);
            }
    // Reached with no sprite as well as with a fully transparent one; the hero's body size then
    // stands in.
    if (x1 < 0)
        return QRectF(hero.x - cam, hero.y, Hero::width, Hero::height);
    // Both bounds are inclusive, hence the + 1: columns 3 to 12 make a width of 10.
    return QRectF(cell.left - cam + x0, cell.top + y0, x1 - x0 + 1, y1 - y0 + 1);
}

// Paints back to front: the dark edge, two pale frames, the coloured panels inside them, then the
// figures. Intro and outro share the layout and differ in colours and figures.
void CityGame::drawComic()
{
    const bool outro = outroOn;
    box(raster, 16, 40, 368, 136, 0x1A1428);
    box(raster, 24, 46, 172, 124, 0xFAFAFA);
    box(raster, 204, 46, 172, 124, 0xFAFAFA);
    box(raster, 26, 48, 168, 120, outro ? 0x3A6EA8 : 0x2A1838);
    box(raster, 206, 48, 168, 120, outro ? 0xF0A050 : 0x1E3E64);
    const int chapter = dressChapter();
    if (!outro) {
        blitScaled(raster, CityArt::chaser(), 46, 58, 2, true);
        // A bolt two pixels thick with a dark edge, zigzagging down: a thin
        // squiggle read as ">".
        const PixelWord bolt = Pixel::fromRgb(0xF8E878);
        const PixelWord edge = Pixel::fromRgb(0x1A1428);
        const int zigzag[][2] = {{44, 52}, {36, 64}, {44, 64}, {34, 80}};
        // The edge runs at offsets -1 and 2 and the bolt at 0 and 1, which makes four columns side
        // by side. The edge goes first so that the bolt stays whole where the strokes cross.
        for (const int dx : {-1, 2})
            for (int i = 0; i + 1 < 4; ++i)
                raster.line(zigzag[i][0] + dx, zigzag[i][1], zigzag[i + 1][0] + dx, zigzag[i + 1][1], edge);
        for (const int dx : {0, 1})
            for (int i = 0; i + 1 < 4; ++i)
                raster.line(zigzag[i][0] + dx, zigzag[i][1], zigzag[i + 1][0] + dx, zigzag[i + 1][1], bolt);
    } else {
        const PixelSprite& treasure = chapter == 1 ? CityArt::star() : chapter == 3 ? CityArt::coin()[0] : CityArt::fish();
        // Five kittens 30 pixels apart, the odd ones 8 pixels higher, each with a treasure above
        // it.
        for (int k = 0; k <= 4; ++k) {
            blitScaled(raster, CityArt::kitten(), 38 + 30 * k, k % 2 == 0 ? 120 : 112, 3, false);
            blitScaled(raster, treasure, 40 + 30 * k, 70, 2, false);
        }
    }
    // The cat is skipped when there is no sprite for this frame. It looks the other way in the
    // intro than in the outro.
    if (const PixelSprite* cat = heroSprite({0, 0}))
        blitScaled(raster, *cat, 242, 66, 3, !outro);
    if (outro)
        blitScaled(raster, CityArt::heart(), 330, 62, 3, false);
}

void CityGame::comicTexts()
{
    const double midX = frame.center().x();
    const auto row = [this](double r) { return frame.top() + pxScale * r; };
    const int chapter = dressChapter();
    QString title, first, second;
    if (outroOn) {
        static const std::array<std::array<const char*, 3>, 4> pages{{
            {"Город спасён!", "Котята на свободе, рыбки вернулись в Мурбург.",
             "А Доктор Пылесос сбежал… но это уже другая история."},
            {"Звёзды вернулись!", "Звёздосос разбит — звёзды снова горят над Мурбургом.",
             "Доктор Пылесос опять сбежал… но ведьма будет начеку."},
            {"Ночной патруль окончен!", "Миски, клубки и котята вернулись домой. Логово Доктора разгромлено.",
             "Ночной страж уходит в тень — до следующего патруля."},
            {"Клад вернулся!", "Золотосос разбит — клад снова в драконьей пещере, котята в тепле.",
             "Дракон сворачивается на куче золота… а Доктор Пылесос опять сбежал."},
        }};
        // dressChapter() must lie within 0 to 3 here: neither the pages nor the headings are
        // checked for range.
        const auto& page = pages[std::size_t(chapter)];
        title = QString::fromUtf8(page[0]);
        first = QString::fromUtf8(page[1]);
        second = QString::fromUtf8(page[2]);
    } else {
        static const std::array<const char*, 4> heads{"Уровень ", "Ведьма, уровень ", "Страж, уровень ",
                                                      "Дракон, уровень "};
        // The place of the level within its chapter, counted from 0 and shown from 1. A negative
        // level counts as 0. `story` is held to 6, the last entry the map also uses, while the
        // number shown stays uncapped.
        const int p = std::max(level, 0) % CityChapters::levelsPerChapter;
        const int story = std::min(p, 6);
        title = QString::fromUtf8(heads[std::size_t(chapter)]) + QString::number(p + 1) + QStringLiteral(": ") +
                chapterNames(chapter)[std::size_t(story)];
        const CityChapters::Story pair = CityChapters::story(chapter * CityChapters::levelsPerChapter + story);
        first = pair.story;
        second = pair.tip;
    }
    texts.emplace_back(title, QPointF(midX, row(22)), 26, rgbF(1, 0.85, 0.4));
    // The story and the tip under the panels, each broken into even lines
    // where it is wider than the frame, as the controls line is (at two
    // points a pixel the longest ran 87 points past either side).
    QStringList lines;
    // Story and tip are broken separately, so a line never mixes the two. An empty result keeps
    // the sentence whole.
    for (const QString& said : {first, second}) {
        const QStringList broken =
            evenLines(LineBreaks::pieces(said), QStringLiteral(" "), frameW - 8 / pxScale, 17, 2);
        lines += broken.isEmpty() ? QStringList{said} : broken;
    }
    GameText key(QStringLiteral("Пробел — дальше"), QPointF(midX, row(226)), 14, white(0.7));
    // Two lines or fewer need no fitting: they stand at rows 192 and 207, with the key's line at
    // 226.
    double top = 192, step = 15;
    if (lines.size() > 2) {
        // More lines stand closer, plate on plate, the key's line under
        // them, between the panels' dark edge and the frame's foot.
        constexpr double panelsEdge = 170;
        const double n = double(lines.size());
        const double keyHigh = frameBox(key).height();
        const double band = frameH - panelsEdge - keyHigh;
        step = std::max(frameBox(GameText(lines.front(), QPointF(), 17)).height(), std::min(step, band / n));
        const double free = band - step * n;
        // Spare room is split evenly above and below. When there is too little, the whole overrun
        // goes upwards, over the panels, so that the key's line still ends at the frame's foot.
        top = panelsEdge + (free >= 0 ? free / 2 : free) + step / 2;
        key.center.setY(row(top + step * n - step / 2 + keyHigh / 2));
    }
    for (qsizetype i = 0; i < lines.size(); ++i)
        texts.emplace_back(lines[i], QPointF(midX, row(top + step * double(i))), 17, Qt::white);
    texts.push_back(key);
}

// Builds the whole map picture each time it is called, in painter's order; nodes come after the
// paths so that they cover the ends of the dots.
void CityGame::renderMap()
{
    // The sky is copied only if it matches the raster's size, which keeps the copy within the
    // buffer.
    if (sky.data.size() == raster.buf.size())
        std::copy(sky.data.begin(), sky.data.end(), raster.buf.begin());
    // The near layer scrolls more than twice as fast as the far one, which gives the map its
    // depth.
    raster.blitWrap(far, farSpans, int(std::trunc(mapT * 6)));
    raster.blitWrap(near, nearSpans, int(std::trunc(mapT * 14)));
    const int chapter = std::clamp(mapCh, 0, 3);
    // Without stats each record reads as 0: paths stay grey and no node is marked as passed.
    const auto record = [&](int i) { return stats ? stats->record(CityChapters::kind(chapter, i)) : 0; };
    for (int i = 0; i <= 5; ++i) {
        const auto [x0, y0] = mapPos[std::size_t(i)];
        const auto [x1, y1] = mapPos[std::size_t(i + 1)];
        // Seven dots from node to node, both ends included. Between the first two nodes u = 6
        // gives x = 40 + 52 / 2 = 66 and y = 150 - 32 / 2 = 134. A path turns gold once the node
        // it leaves has a record.
        for (int u = 0; u <= 12; u += 2)
            box(raster, x0 + (x1 - x0) * u / 12 - 1, y0 + (y1 - y0) * u / 12 - 1, 3, 3,
                record(i) > 0 ? 0xF8D878 : 0x6C6C8C);
    }
    for (int i = 0; i <= 6; ++i) {
        const auto [x, y] = mapPos[std::size_t(i)];
        const bool open = mapUnlocked(i);
        // Drawn before the node's 28-pixel plate, so only a blinking ring 3 pixels wide remains of
        // it.
        if (i == mapSel && shown(mapT, 4))
            box(raster, x - 17, y - 17, 34, 34, 0xFAFAFA);
        box(raster, x - 14, y - 14, 28, 28, 0x1A1428);
        box(raster, x - 12, y - 12, 24, 24, open ? mapColors[std::size_t(chapter)][std::size_t(i)] : 0x3A3A48);
        if (record(i) > 0)
            box(raster, x - 12, y - 12, 24, 3, 0xF8D878);
        // The padlock's body, its shackle and the hole in the shackle, in that order, as the hole
        // is painted over the shackle.
        if (!open) {
            box(raster, x - 4, y - 2, 8, 7, 0x8C8C9C);
            box(raster, x - 3, y - 6, 6, 4, 0x8C8C9C);
            box(raster, x - 1, y - 5, 2, 3, 0x3A3A48);
        }
        // The last node's lamp swaps its two colours with the parity of the tick.
        if (i == 6)
            box(raster, x + 8, y - 18, 4, 4, bossLamps[std::size_t(chapter)][std::size_t(tick(mapT, 3) % 2)]);
    }
    // Eight frames in turn, over the selected node, with a hop of up to 3 pixels. The absolute
    // sine keeps the cat from sinking below its resting height.
    if (const PixelSprite* cat = heroSprite({0, tick(mapT, 10) % 8})) {
        const auto [x, y] = mapPos[std::size_t(std::clamp(mapSel, 0, 6))];
        raster.blit(*cat, x - 16, y - 46 - int(std::trunc(std::abs(std::sin(mapT * 4)) * 3)));
    }
    // The image is taken once all the drawing is done. The texts must follow before signOverlay,
    // which compares them.
    pixelFrame = raster.image();
    mapTexts();
    signOverlay();
}

// Appends the map's texts, turning the raster positions of mapPos into frame coordinates so that
// they stay on their nodes at any scale.
void CityGame::mapTexts()
{
    const int chapter = std::clamp(mapCh, 0, 3);
    const auto row = [this](double r) { return frame.top() + pxScale * r; };
    const auto col = [this](double c) { return frame.left() + pxScale * c; };
    static const std::array<const char*, 4> genitive{"паутинщика", "ведьмы", "ночного стража", "дракона"};
    texts.emplace_back(QStringLiteral("Мурбург — глава ") + QString::fromUtf8(genitive[std::size_t(chapter)]),
                       QPointF(col(200), row(20)), 26, rgbF(1, 0.85, 0.4));
    const auto record = [&](int i) { return stats ? stats->record(CityChapters::kind(chapter, i)) : 0; };
    for (int i = 0; i <= 6; ++i) {
        const auto [x, y] = mapPos[std::size_t(i)];
        // A locked node's number goes under it, leaving its padlock to be seen.
        const bool open = mapUnlocked(i);
        texts.emplace_back(QString::number(i + 1), QPointF(col(x), row(open ? y : y + 24)), open ? 20 : 15,
                           open ? QColor(Qt::white) : QColor(0xC8, 0xC8, 0xD0));
        // The rank stands 24 pixels under the node's centre, and only where there is a record.
        if (const int g = record(i); g > 0)
            texts.emplace_back(rankLetter(g), QPointF(col(x), row(y + 24)), 15, QColor(Qt::yellow));
    }
    const int sel = std::clamp(mapSel, 0, 6);
    texts.emplace_back(QString::number(sel + 1) + QStringLiteral(". ") + chapterNames(chapter)[std::size_t(sel)],
                       QPointF(col(200), row(186)), 22, Qt::white);
    // The selected level's line: a record below 1 counts as not passed, otherwise the record is
    // shown in its own unit with its rank.
    const int best = record(sel);
    const QString line = best < 1 ? QStringLiteral("Ещё не пройден")
                                  : QStringLiteral("Рекорд: ") + unit(CityChapters::kind(chapter, sel), best) +
                                        QStringLiteral(" · ранг ") + rankLetter(best);
    texts.emplace_back(line, QPointF(col(200), row(203)), 15, white(0.8));
    texts.emplace_back(QStringLiteral("↑↓ глава · ←→ уровень · Пробел — играть · Esc — выйти"),
                       QPointF(col(200), row(226)), 14, white(0.65));
}

// The overlay is redrawn only when a text or its place changed. The city's
// texts lie over busy art (lit windows, padlocks, the boss's bar): each gets a
// dark plate under it, but an open node's number, which has the node's plain
// face behind it.
void CityGame::signOverlay()
{
    // Recognises an open node's number by its position alone, and only while level is below 0. The
    // sum must stay the same as in mapTexts, or the numbers would no longer match and would get
    // plates.
    const auto onOpenNode = [this](QPointF at) {
        for (int i = 0; level < 0 && i <= 6; ++i) {
            const auto [x, y] = mapPos[std::size_t(i)];
            if (mapUnlocked(i) && at == QPointF(frame.left() + pxScale * x, frame.top() + pxScale * y))
                return true;
        }
        return false;
    };
    for (GameText& t : texts)
        t.plate = !onOpenNode(t.center);
    QStringList pieces;
    pieces.reserve(qsizetype(texts.size()));
    // A text's mark is its first part and its centre cut to whole units, such as "3@144,158".
    // Movement within one unit therefore causes no redraw, and neither does a change of size or
    // colour alone.
    for (const GameText& t : texts)
        pieces.push_back((t.parts.isEmpty() ? QString() : t.parts.first().first) + QLatin1Char('@') +
                         QString::number(qint64(std::trunc(t.center.x()))) + QLatin1Char(',') +
                         QString::number(qint64(std::trunc(t.center.y()))));
    QString signature = pieces.join(QLatin1Char('|'));
    if (signature == lastOverlay)
        return;
    // The signature is stored together with raising the flag, so an unchanged next frame returns
    // above without raising it again.
    lastOverlay = std::move(signature);
    overlayDirty = true;
}
