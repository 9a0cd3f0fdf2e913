#include "platformer/game/CityGame.h"

#include "games/overlay/GameOverlayView.h"
#include "platformer/game/CityHud.h"
#include "platformer/game/CitySteps.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Where the overlay's texts lie over the play. The texts are set in points
// over the scaled frame; here they are measured in frame pixels. What the
// player needs to see is kept clear where a place can be found: the hero
// above all, and what a message speaks of; then the pickups, enemies and
// hazards in the frame, the boss with its pips, and the footing near the
// hero. A text that had to move stays where it went: it moves again only to
// keep clear of the hero or what it speaks of, or, after a second covering
// play, to a place that covers nothing.

namespace {

// What covering costs a place: what must be seen, the room over the hero
// that a jump takes him into, and the play.
constexpr int mustSee = 10000;
constexpr int roomCost = 1000;
constexpr int sight = CityGame::sight;
constexpr int footing = 8; // a run of footing near the hero
// How high a jump takes the hero (a little over three cells), frame pixels,
// and how far ahead a thing's move across the frame is kept clear: two
// seconds of it, at most 200 pixels.
constexpr double jumpRise = 56;
constexpr double runSeconds = 2;
constexpr double runAhead = 200;
// A message in the middle of the frame is at most this share of its width
// wide, broken into lines beyond (a long one spanned a small screen's frame).
constexpr double middleShare = 0.7;
// Seconds a text covering play keeps its place before it looks for a free one.
constexpr double settle = 1.0;
// The rows between a message's lines, and the frame's margin.
constexpr double lineRows = 14;
constexpr double edge = 3;

bool meetsAny(const QRectF& box, const std::vector<QRectF>& boxes)
{
    return std::ranges::any_of(boxes, [&](const QRectF& b) { return box.intersects(b); });
}

} // namespace

QRectF CityGame::frameBox(const GameText& text) const
{
    // A text's box is its size round its centre; the size is measured once
    // for its words and type size (most frames place the same texts again).
    const QString words = text.parts.isEmpty() ? QString() : text.parts.first().first;
    const auto key = std::make_pair(words, qRound(text.size * 8));
    auto size = measured_.constFind(key);
    if (size == measured_.cend()) {
        if (measured_.size() > 256)
            measured_.clear();
        size = measured_.insert(
            key, GameOverlayView::textBounds(GameText(words, QPointF(), text.size, Qt::white)).size());
    }
    const QSizeF s = *size / pxScale;
    const QPointF c((text.center.x() - frame.left()) / pxScale, (text.center.y() - frame.top()) / pxScale);
    return {c - QPointF(s.width() / 2, s.height() / 2), s};
}

GameText CityGame::frameText(const QString& words, QPointF at, double size, QColor colour) const
{
    return GameText(words, QPointF(frame.left() + pxScale * at.x(), frame.top() + pxScale * at.y()), size,
                    colour);
}

WorldRect CityGame::bossFigure(const Boss& b) const
{
    // The pips and the open marker stand up to 18 pixels over its corner,
    // a pip 8 apart for every hit point.
    const WorldRect hit = bossHitBox();
    const double top = b.y - 18;
    return {b.x, top, std::max(hit.x + hit.w - b.x, 4.0 + 8 * b.maxHP()), hit.y + hit.h - top};
}

std::optional<WorldRect> CityGame::subjectBox(const Subject& about) const
{
    const auto in = [&about](const auto& list) {
        return about.index >= 0 && std::size_t(about.index) < list.size();
    };
    const auto i = std::size_t(std::max(about.index, 0));
    switch (about.of) {
    case Subject::Of::nothing:
        return std::nullopt;
    case Subject::Of::place:
    case Subject::Of::stove:
        return about.box;
    case Subject::Of::enemy:
        return in(enemies) ? std::optional(enemyBox(enemies[i])) : std::nullopt;
    case Subject::Of::boss:
        return boss ? std::optional(bossFigure(*boss)) : std::nullopt;
    case Subject::Of::press:
        // The rod from the frame's top and the head at its end.
        return in(presses) ? std::optional(WorldRect{presses[i].x, 26, 32, presses[i].headY + 14 - 26})
                           : std::nullopt;
    case Subject::Of::brazier:
        return in(braziers) ? std::optional(WorldRect{braziers[i].x, braziers[i].y - 22, 16, 22})
                            : std::nullopt;
    case Subject::Of::kitten:
        return in(kittens) ? std::optional(WorldRect{kittens[i].x, kittens[i].y, 16, 16}) : std::nullopt;
    case Subject::Of::gate: {
        if (!in(gates) || gates[i].tiles.empty() || colsN < 1)
            return std::nullopt;
        int c0 = colsN, c1 = -1, r0 = rowsN, r1 = -1;
        for (const int index : gates[i].tiles) {
            c0 = std::min(c0, index % colsN), c1 = std::max(c1, index % colsN);
            r0 = std::min(r0, index / colsN), r1 = std::max(r1, index / colsN);
        }
        return WorldRect{16.0 * c0, 16.0 * r0, 16.0 * (c1 - c0 + 1), 16.0 * (r1 - r0 + 1)};
    }
    }
    return std::nullopt;
}

std::vector<CityGame::Need> CityGame::playNeeds() const
{
    std::vector<Need> out;
    const QRectF view(0, 0, frameW, frameH);
    const auto add = [&](const WorldRect& r, int weight) {
        const QRectF b(r.x - cam, r.y, r.w, r.h);
        if (b.intersects(view))
            out.push_back({b, weight});
    };
    for (const Fish& f : fish)
        if (!f.taken)
            add({f.x - 6, f.y - 6, 12, 12}, sight);
    for (const Kitten& k : kittens)
        if (!k.freed)
            add({k.x, k.y, 16, 16}, sight);
    for (const Enemy& e : enemies)
        if (e.alive)
            add(enemyBox(e).grown(1), sight);
    if (boss && boss->on && !boss->dead)
        add(bossFigure(*boss), sight);
    for (int i = 0; i < int(presses.size()); ++i)
        add(*subjectBox({Subject::Of::press, i, {}}), sight);
    for (int i = 0; i < int(braziers.size()); ++i)
        add(*subjectBox({Subject::Of::brazier, i, {}}), sight);
    for (const Jet& j : jets)
        add({j.x + 2, j.floorY - 56, 12, 56}, sight);
    for (const Nozzle& n : nozzles)
        add({n.x - 6, n.top, 12, n.bottom - n.top}, sight);
    for (const V2& s : saws)
        add({s.x - 16, s.y - 16, 32, 32}, sight);
    for (const Pendulum& p : pendulums) {
        const double a = 1.05 * std::sin(p.phase + time * 1.6);
        add({p.x + 140 * std::sin(a) - 7, p.y + 140 * std::cos(a) - 7, 14, 14}, sight);
    }
    for (const WorldRect& c : cucumbers)
        add(c.grown(1), sight);
    if (!trapBroken && trap.w > 0)
        add(trap, sight);
    for (const V2& a : anchors)
        add({a.x - 5, a.y - 4, 10, 8}, sight);
    for (const Bolt& b : bolts)
        add({b.x, b.y, 4, 5}, sight);
    for (const Ball& b : balls)
        add({b.x - 3, b.y - 3, 6, 6}, sight);
    for (const Zap& z : zaps)
        add({z.x - 3, z.y - 3, 6, 6}, sight);
    for (const Laser& l : lasers)
        add(l.vertical ? WorldRect{l.x0 - 2, l.y0, 4, l.y1 - l.y0}
                       : WorldRect{l.x0, l.y0 - 2, l.x1 - l.x0, 4},
            sight);
    // The footing near the hero: the platforms, and the runs of cells with a
    // top to stand on, from his feet to where a jump takes him.
    const WorldRect near{hero.cx() - 96, hero.y - 64, 192, Hero::height + 64 + 16};
    for (const Plat& p : plats)
        if (p.gone <= 0 && WorldRect{p.x, p.y, p.w, 8}.intersects(near))
            add({p.x, p.y, p.w, 8}, footing);
    using CitySteps::cell;
    for (int row = std::max(cell(near.y), 0); row <= std::min(cell(near.y + near.h), rowsN - 1); ++row) {
        int start = -1;
        const int last = std::min(cell(near.x + near.w), colsN - 1);
        for (int col = std::max(cell(near.x), 0); col <= last + 1; ++col) {
            const bool top =
                col <= last && (solidTile(col, row) || tile(col, row) == 3) && !solidTile(col, row - 1);
            if (top && start < 0)
                start = col;
            if (!top && start >= 0) {
                // A plate grazing its top edge leaves it to be seen.
                add({16.0 * start, 16.0 * row + 2, 16.0 * (col - start), 14}, footing);
                start = -1;
            }
        }
    }
    return out;
}

QStringList CityGame::breakLines(const QString& text, double width, double size) const
{
    const auto wide = [&](const QString& words) {
        return frameBox(GameText(words, QPointF(), size, Qt::white)).width();
    };
    const QStringList words = text.split(QLatin1Char(' '));
    const auto fill = [&](double limit) {
        QStringList lines;
        for (const QString& word : words) {
            if (!lines.isEmpty() && wide(lines.back() + QLatin1Char(' ') + word) <= limit)
                lines.back() += QLatin1Char(' ') + word;
            else
                lines << word;
        }
        return lines;
    };
    const QStringList lines = fill(width);
    if (std::ranges::any_of(lines, [&](const QString& line) { return wide(line) > width; }))
        return {};
    // As even as that many lines allow: a short last line reads as left over.
    const double plate = wide(QString());
    for (double even = (wide(text) - plate) / double(lines.size()) + plate; lines.size() > 1 && even < width;
         even += 6)
        if (const QStringList evened = fill(even); evened.size() == lines.size())
            return evened;
    return lines;
}

CityGame::Place CityGame::layPlace(const QStringList& lines, double from, double to, double centre,
                                   double row, double size, QColor colour, int preference,
                                   const Keep& keep) const
{
    Place p;
    // A text in more lines reads worse.
    p.preference = preference + int(lines.size()) - 1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const double half = frameBox(GameText(lines[i], QPointF(), size, colour)).width() / 2;
        const double x = std::clamp(centre, from + half, std::max(from + half, to - half));
        p.lines.push_back(frameText(lines[i], QPointF(x, row + lineRows * double(i)), size, colour));
        p.boxes.push_back(frameBox(p.lines.back()));
    }
    p.hard = hardCost(p.boxes, keep);
    for (const QRectF& b : p.boxes) {
        if (meetsAny(b, keep.room))
            p.room += roomCost;
        for (const Need& n : keep.needs)
            if (b.intersects(n.box))
                p.play += n.weight;
    }
    return p;
}

int CityGame::hardCost(const std::vector<QRectF>& boxes, const Keep& keep)
{
    int cost = 0;
    const QRectF view(0, 0, frameW, frameH);
    for (const QRectF& b : boxes) {
        if (!view.contains(b))
            cost += mustSee;
        if (b.intersects(keep.figure) || (keep.subject && b.intersects(*keep.subject)) ||
            meetsAny(b, keep.texts))
            cost += mustSee;
    }
    return cost;
}

CityGame::Place CityGame::bestPlace(const QString& text, double row, double size, QColor colour,
                                    const Keep& keep) const
{
    std::vector<Place> places;
    const double W = frameW;
    const double middleWidth = middleShare * W;
    const QStringList middle = breakLines(text, middleWidth, size);
    if (!middle.isEmpty()) {
        places.push_back(layPlace(middle, (W - middleWidth) / 2, (W + middleWidth) / 2, W / 2, row, size,
                                  colour, 0, keep));
        // At the frame's foot, over the texts there and the status line's
        // place when it makes way for the hero.
        double bottom = frameH - statusBox_.height() - 1;
        for (const QRectF& t : keep.texts)
            if (t.top() > frameH / 2.0)
                bottom = std::min(bottom, t.top() - 1);
        const double half = frameBox(GameText(QString(), QPointF(), size, colour)).height() / 2;
        const double foot = bottom - half - lineRows * double(middle.size() - 1);
        places.push_back(layPlace(middle, (W - middleWidth) / 2, (W + middleWidth) / 2, W / 2, foot, size,
                                  colour, 6, keep));
    }
    // Beside what must be seen: the stretches of the message's rows that
    // the hero's room, what it speaks of and the other texts leave free.
    const double bandTop = row - 12, bandBottom = row + 2 * lineRows + 12;
    std::vector<std::pair<double, double>> blocked;
    const auto block = [&](const QRectF& b) {
        if (b.top() < bandBottom && b.bottom() > bandTop)
            blocked.emplace_back(b.left(), b.right());
    };
    for (const QRectF& r : keep.room)
        block(r);
    if (keep.subject)
        block(*keep.subject);
    for (const QRectF& t : keep.texts)
        block(t);
    std::ranges::sort(blocked);
    double from = edge;
    const auto side = [&](double a, double b) {
        if (b - a < 48)
            return;
        const QStringList lines = breakLines(text, b - a, size);
        if (lines.isEmpty())
            return;
        places.push_back(layPlace(lines, a, b, W / 2, row, size, colour, 1, keep));
        places.push_back(layPlace(lines, a, b, (a + b) / 2 < W / 2 ? a : b, row, size, colour, 2, keep));
    };
    for (const auto& [a, b] : blocked) {
        side(from, std::min(a - edge, W - edge));
        from = std::max(from, b + edge);
    }
    side(from, W - edge);
    if (places.empty()) // no word breaks: the line in the middle as it is
        places.push_back(layPlace({text}, 0, W, W / 2, row, size, colour, 0, keep));
    return *std::ranges::min_element(places, {}, &Place::cost);
}

std::vector<GameText> CityGame::placeLines(int id, const QString& text, double row, QColor colour,
                                           double size, const Keep& keep)
{
    auto placed = std::ranges::find(placed_, id, &Placed::id);
    if (placed != placed_.end() && placed->text == text && hardCost(placed->boxes, keep) == 0) {
        // Where it went it stays; covering play a while, it looks once for
        // a place that covers nothing at all.
        if (placed->settled || time - placed->since < settle)
            return placed->lines;
        placed->since = time;
        bool covers = false;
        for (const QRectF& r : keep.room)
            covers = covers || meetsAny(r, placed->boxes);
        for (const Need& n : keep.needs)
            covers = covers || meetsAny(n.box, placed->boxes);
        if (!covers)
            return placed->lines;
        const Place free = bestPlace(text, row, size, colour, keep);
        if (free.hard + free.room + free.play == 0 && !free.lines.empty()) {
            placed->settled = true;
            placed->lines = free.lines;
            placed->boxes = free.boxes;
        }
        return placed->lines;
    }
    const Place best = bestPlace(text, row, size, colour, keep);
    if (placed == placed_.end())
        placed = placed_.insert(placed_.end(), Placed{id});
    *placed = {id, text, best.lines, best.boxes, time, false};
    return placed->lines;
}

GameText CityGame::floatingText(const Popup& p, double below, const std::vector<QRectF>& avoid,
                                std::vector<QRectF>& taken)
{
    QColor c = p.color;
    c.setAlphaF(float(std::clamp(1 - p.t / 1.3, 0.0, 1.0)));
    GameText t(p.text,
               QPointF(frame.left() + (p.x - cam) * pxScale, std::max(frame.top() + p.y * pxScale, below)),
               18, c);
    auto lifted = p.id > 0 ? std::ranges::find(lifted_, p.id, &Lifted::id) : lifted_.end();
    if (lifted == lifted_.end())
        lifted = lifted_.insert(lifted_.end(), Lifted{p.id, frameBox(t).size(), QPointF()});
    const QSizeF size = lifted->size;
    const QPointF at((t.center.x() - frame.left()) / pxScale, (t.center.y() - frame.top()) / pxScale);
    const auto boxAt = [&](QPointF by) {
        return QRectF(at + by - QPointF(size.width() / 2, size.height() / 2), size);
    };
    const auto clear = [&](const QRectF& b) { return !meetsAny(b, avoid) && !meetsAny(b, taken); };
    if (!clear(boxAt(lifted->by))) {
        // Over or under where it is, a line at a time, then beside the
        // hero; where nothing is clear it stays.
        const QRectF hero = avoid.empty() ? QRectF() : avoid.front();
        const double step = size.height() + 1;
        for (const double dx : {0.0, hero.left() - 1 - (at.x() + size.width() / 2),
                                hero.right() + 1 - (at.x() - size.width() / 2)}) {
            bool found = false;
            for (const int k : {0, -1, 1, -2, 2, -3, 3}) {
                const QPointF by(dx, k * step);
                if (clear(boxAt(by))) {
                    lifted->by = by;
                    found = true;
                    break;
                }
            }
            if (found)
                break;
        }
    }
    taken.push_back(boxAt(lifted->by));
    t.center += lifted->by * pxScale;
    return t;
}

double CityGame::cameraSpeed() const
{
    if (flying)
        return hero.dead <= 0 ? 60 : 0;
    return 5 * (targetCam() - cam);
}

QRectF CityGame::drift(const QRectF& box, double speed) const
{
    return box.united(box.translated(std::clamp(runSeconds * speed, -runAhead, runAhead), 0));
}

QRectF CityGame::jumpRoom(const QRectF& figure)
{
    return figure.united(figure.translated(0, -jumpRise));
}

QRectF CityGame::heroZone(const QRectF& figure) const
{
    return drift(jumpRoom(figure), hero.vx - cameraSpeed());
}

void CityGame::placeStatus(GameText& status, const QRectF& figure, const QRectF& zone)
{
    // Measured at the top when it changes (the clock, once a second).
    if (status.parts.value(0).first != statusMeasured_) {
        statusMeasured_ = status.parts.value(0).first;
        statusBox_ = frameBox(status);
    }
    // It makes way for a hero climbing under it: to the frame's foot, until
    // he is low enough that a jump would not bring him back under its place.
    if (!statusLow_ && statusBox_.intersects(figure))
        statusLow_ = true;
    else if (statusLow_ && !statusBox_.intersects(zone))
        statusLow_ = false;
    if (statusLow_)
        status.center.setY(frame.bottom() - (status.center.y() - frame.top()));
}

int CityGame::meterPlace()
{
    constexpr int middle = 149, width = 102;
    const auto at = [](int x) { return QRectF(x, 30, width, 6); };
    if (alarmT <= 0) {
        meterX_ = middle;
        return meterX_;
    }
    const QRectF figure = heroFigure();
    if (!at(meterX_).intersects(figure))
        return meterX_;
    // Off the hero it stays while the alarm lasts: beside him or at an
    // edge, where it covers least of the play.
    const QRectF zone = heroZone(figure);
    const std::vector<Need> needs = playNeeds();
    int bestCost = std::numeric_limits<int>::max();
    for (const int x : {middle, int(std::floor(zone.left())) - 3 - width, int(std::ceil(zone.right())) + 3,
                        int(edge), frameW - int(edge) - width}) {
        if (x < edge || x + width > frameW - edge)
            continue;
        const QRectF b = at(x);
        int cost = (b.intersects(figure) ? mustSee : 0) + (b.intersects(zone) ? roomCost : 0);
        for (const Placed& p : placed_)
            cost += meetsAny(b, p.boxes) ? mustSee : 0;
        for (const Need& n : needs)
            cost += b.intersects(n.box) ? n.weight : 0;
        if (cost < bestCost)
            bestCost = cost, meterX_ = x;
    }
    return meterX_;
}
