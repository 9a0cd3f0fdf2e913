#include "platformer/game/CityGame.h"

#include "games/overlay/GameOverlayView.h"
#include "platformer/game/CityHud.h"
#include "platformer/game/CitySteps.h"
#include "platformer/game/LineBreaks.h"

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
constexpr int nearCost = 20; // beside that room, within `nearRoom` pixels: his next step
constexpr int sight = CityGame::sight;
constexpr int footing = 8; // a run of footing near the hero
// How high a jump takes the hero (a little over three cells), frame pixels,
// and how far ahead a thing's move across the frame is kept clear: two
// seconds of it, at most 200 pixels.
constexpr double jumpRise = 56;
// What pulls him down (pixels a second squared), and how high a jump off a
// wall takes him.
constexpr double fallPull = 980;
constexpr double wallRise = 46;
// The room his figure takes across as he runs, beyond its width now.
constexpr double zoneMargin = 8;
constexpr double nearRoom = 24;
constexpr double runSeconds = 3;
constexpr double runAhead = 300;
// A message in the middle of the frame is at most this share of its width
// wide, broken into lines beyond (a long one spanned a small screen's frame).
constexpr double middleShare = 0.7;
// A text with a place of its own back there: the hero's room that far clear
// of it (frame pixels) for that long (seconds).
constexpr double homeMargin = 8;
constexpr double homeHold = 1.0;
// What a place at the frame's foot costs over the same at the top.
constexpr int footPlace = 6;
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
    const QSizeF s = measured_.bounds(GameText(text.parts.isEmpty() ? QString() : text.parts.first().first,
                                              QPointF(), text.size))
                         .size() /
                     pxScale;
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

std::optional<QRectF> CityGame::beamBox() const
{
    if (!boss || boss->kind != 5 || !boss->on || boss->dead || boss->beamPhase == 0)
        return std::nullopt;
    // As drawStarvac draws it: 7 pixels high about its row, to the muzzle.
    const double muzzle = std::floor(boss->x + 6) - cam;
    return QRectF(0, std::trunc(boss->beamY) - 3, std::max(muzzle, 0.0), 7);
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

std::vector<CityGame::Need> CityGame::playNeeds(double beyond) const
{
    std::vector<Need> out;
    const QRectF view(-beyond, 0, frameW + 2 * beyond, frameH);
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
    // A press's head, the room just over it it rises into and the rod it
    // hangs on from the frame's top (a message lay over a rod by the edge).
    for (const Press& p : presses) {
        add({p.x, p.headY - 8, 32, 22}, sight);
        add({p.x + 12, 26, 8, std::max(p.headY - 26, 0.0)}, sight);
    }
    for (int i = 0; i < int(braziers.size()); ++i)
        add(*subjectBox({Subject::Of::brazier, i, {}}), sight);
    for (const Jet& j : jets)
        add({j.x + 2, j.floorY - 56, 12, 56}, sight);
    // A nozzle, and the frost under it while it drips and strikes.
    for (const Nozzle& n : nozzles)
        add({n.x - 6, n.top, 12, n.phase > 0 ? n.bottom - n.top : 9}, sight);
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
    if (const std::optional<QRectF> beam = beamBox())
        out.push_back({*beam, sight});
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

std::vector<CityGame::Need> CityGame::comingNeeds() const
{
    // What stands as far past the frame's sides as the scroll brings in.
    std::vector<Need> out = playNeeds(runAhead);
    const double scroll = -scrollAhead();
    for (Need& n : out)
        n.box = drift(n.box, scroll);
    return out;
}

QStringList CityGame::evenLines(const QStringList& pieces, const QString& joint, double width, double size,
                               int most) const
{
    // Widths without the plate's sides, which a line has once.
    const double plate = frameBox(GameText(QString(), QPointF(), size)).width();
    return LineBreaks::lay(pieces, joint, width - plate, most, [&](const QString& words) {
        return frameBox(GameText(words, QPointF(), size)).width() - plate;
    });
}

QStringList CityGame::breakLines(const QString& text, double width, double size) const
{
    // A message that would fit the middle in one line is short: beside the
    // play it takes two lines at most, never a column of words.
    const bool shortOne = frameBox(GameText(text, QPointF(), size)).width() <= middleShare * frameW;
    return evenLines(LineBreaks::pieces(text), QStringLiteral(" "), width, size, shortOne ? 2 : 3);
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
        else if (meetsAny(b.adjusted(-nearRoom, 0, nearRoom, 0), keep.room))
            p.room += nearCost;
        for (const Need& n : keep.coming)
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
            (keep.beam && b.intersects(*keep.beam)) || meetsAny(b, keep.texts))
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
    // The frame's foot: its last line over the texts there and the status
    // line's place when it makes way for the hero.
    double bottom = statusFoot().top() - 1;
    for (const QRectF& t : keep.texts)
        if (t.top() > frameH / 2.0)
            bottom = std::min(bottom, t.top() - 1);
    const double footRow = bottom - frameBox(GameText(QString(), QPointF(), size)).height() / 2;
    const QStringList middle = breakLines(text, middleWidth, size);
    for (const bool foot : {false, true}) {
        // Its lines go down from the row at the top, up from the foot's.
        const auto first = [&](const QStringList& lines) {
            return foot ? footRow - lineRows * double(lines.size() - 1) : row;
        };
        const int farther = foot ? footPlace : 0;
        if (!middle.isEmpty())
            places.push_back(layPlace(middle, (W - middleWidth) / 2, (W + middleWidth) / 2, W / 2, first(middle),
                                      size, colour, farther, keep));
        // Beside what must be seen: the stretches of the rows its lines take
        // that the hero's room, what it speaks of and the other texts leave free.
        const double bandTop = foot ? footRow - 2 * lineRows - 12 : row - 12;
        const double bandBottom = foot ? footRow + 12 : row + 2 * lineRows + 12;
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
            places.push_back(layPlace(lines, a, b, W / 2, first(lines), size, colour, farther + 1, keep));
            places.push_back(layPlace(lines, a, b, (a + b) / 2 < W / 2 ? a : b, first(lines), size, colour,
                                      farther + 2, keep));
        };
        for (const auto& [a, b] : blocked) {
            side(from, std::min(a - edge, W - edge));
            from = std::max(from, b + edge);
        }
        side(from, W - edge);
    }
    if (places.empty()) // no word breaks: the line in the middle as it is
        places.push_back(layPlace({text}, 0, W, W / 2, row, size, colour, 0, keep));
    return *std::ranges::min_element(places, {}, &Place::cost);
}

std::vector<GameText> CityGame::placeLines(int id, const QString& text, double row, QColor colour,
                                           double size, const Keep& keep)
{
    auto placed = std::ranges::find(placed_, id, &Placed::id);
    if (placed != placed_.end() && placed->text == text) {
        placed->laid = layouts_;
        // Where it went it stays. The hero, what it speaks of or another
        // text under it move it; the hero about to rise into it, or what
        // the player needs come under it, move it once, to a place that
        // covers less.
        const bool must = hardCost(placed->boxes, keep) > 0;
        const auto covered = [&](const std::vector<QRectF>& boxes) {
            int cost = meetsAny(keep.reach, boxes) ? roomCost : 0;
            for (const Need& n : keep.needs)
                cost += n.weight >= sight && meetsAny(n.box, boxes) ? n.weight : 0;
            return cost;
        };
        if (!must && (placed->moved || covered(placed->boxes) == 0))
            return placed->lines;
        const Place best = bestPlace(text, row, size, colour, keep);
        if (must || (best.hard == 0 && covered(best.boxes) < covered(placed->boxes)))
            *placed = {id, text, best.lines, best.boxes, true, layouts_};
        return placed->lines;
    }
    const Place best = bestPlace(text, row, size, colour, keep);
    if (placed == placed_.end())
        placed = placed_.insert(placed_.end(), Placed{id});
    *placed = {id, text, best.lines, best.boxes, false, layouts_};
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
    // Its point taken inside the frame: a boss's shout at the arena's far
    // end ran past the frame's edge.
    const double half = size.width() / 2;
    const QPointF at(std::clamp((t.center.x() - frame.left()) / pxScale, edge + half,
                                std::max(edge + half, frameW - edge - half)),
                     (t.center.y() - frame.top()) / pxScale);
    t.center.setX(frame.left() + at.x() * pxScale);
    const auto boxAt = [&](QPointF by) {
        return QRectF(at + by - QPointF(size.width() / 2, size.height() / 2), size);
    };
    const QRectF view(0, 0, frameW, frameH);
    const auto clear = [&](const QRectF& b) {
        return view.contains(b) && !meetsAny(b, avoid) && !meetsAny(b, taken);
    };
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
    return cameraFollow * (targetCam() - cam);
}

double CityGame::scrollAhead() const
{
    if (flying)
        return hero.dead <= 0 ? 60 * runSeconds : 0;
    // Where it follows the hero on his run, short of him by its lag, as far
    // as the map lets it.
    const double most = std::max(double(colsN) * 16 - frameW, 0.0);
    const double to = targetCam() - cam + hero.vx * (runSeconds - 1 / cameraFollow);
    return std::clamp(cam + std::clamp(to, -runAhead, runAhead), 0.0, most) - cam;
}

QRectF CityGame::drift(const QRectF& box, double by) const
{
    return box.united(box.translated(std::clamp(by, -runAhead, runAhead), 0));
}

QRectF CityGame::jumpRoom(const QRectF& figure) const
{
    // On the ground, on a rope or a hook, on the broom: a whole jump. In the
    // air: the rest of his rise, or a jump off the wall he slides down.
    double rise = jumpRise;
    if (!hero.onGround && hero.coyote <= 0 && !flying && !hero.anchor && !hero.hook && !hero.hovering) {
        rise = hero.vy < 0 ? hero.vy * hero.vy / (2 * fallPull) + 2 : 0;
        if (hero.wallDir != 0)
            rise = std::max(rise, wallRise);
    }
    return figure.united(figure.translated(0, -rise));
}

QRectF CityGame::heroZone(const QRectF& figure) const
{
    // In the air now, he lands and jumps again in the moments a text stays;
    // his figure changes with his steps by a few pixels either side.
    return drift(figure.united(figure.translated(0, -jumpRise)), hero.vx * runSeconds - scrollAhead())
        .adjusted(-zoneMargin, 0, zoneMargin, 0);
}

QRectF CityGame::statusFoot() const
{
    return statusBox_.translated(0, frameH - 2 * statusBox_.center().y());
}

std::vector<GameText> CityGame::homedLines(Homed& h, const GameText& home, const Keep& keep,
                                          const std::function<Place()>& away, Away way)
{
    // Its own place is laid out beside the other texts with places of their
    // own: there only the hero, or the beam that would kill him, puts it out.
    const QRectF at = frameBox(home);
    const bool hit = at.intersects(keep.figure) || (keep.beam && at.intersects(*keep.beam));
    const QRectF near = at.adjusted(-homeMargin, -homeMargin, homeMargin, homeMargin);
    // A text that changes (the clock, the countdown) keeps the place it went
    // to, or one laid out again in as many lines.
    if (h.away && h.lines.size() == 1 && h.lines.front().parts != home.parts) {
        h.lines.front().parts = home.parts;
        h.boxes = {frameBox(h.lines.front())};
    } else if (h.away && h.lines.size() > 1 && h.text != home.parts.value(0).first) {
        const Place p = away();
        h.lines = p.lines, h.boxes = p.boxes;
    }
    h.text = home.parts.value(0).first;
    if (!h.away) {
        if (!hit)
            return {home};
        const Place p = away();
        if (hardCost(p.boxes, keep) > 0)
            return {home};
        h = {true, time, p.lines, p.boxes, h.text};
        return h.lines;
    }
    if (hardCost(h.boxes, keep) > 0) {
        // Where it went the hero came too: home, or on.
        const Place p = away();
        if (!hit)
            h.away = false;
        else if (hardCost(p.boxes, keep) == 0)
            h = {true, time, p.lines, p.boxes, h.text};
    } else if (hit || meetsAny(near, keep.room)) {
        h.near = time;
    } else if (way == Away::returns && time - h.near >= homeHold) {
        h.away = false;
    }
    return h.away ? h.lines : std::vector<GameText>{home};
}

void CityGame::placeStatus(GameText& status, const QRectF& figure, const QRectF& zone)
{
    // Measured at the top when it changes (the clock, once a second).
    if (status.parts.value(0).first != statusMeasured_) {
        statusMeasured_ = status.parts.value(0).first;
        statusBox_ = frameBox(status);
    }
    // It goes to the frame's foot, mirrored there.
    const Keep keep{figure, figure, std::nullopt, {zone}, {}, {}, {}, beamBox()};
    status = homedLines(statusPlace_, status, keep, [&] {
        GameText low = status;
        low.center.setY(frame.bottom() - (status.center.y() - frame.top()));
        return Place{{low}, {frameBox(low)}};
    }).front();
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
