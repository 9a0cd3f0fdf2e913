/*
 * Measures how steadily the overlay's texts stand by comparing each laid-out tick with what
 * earlier ticks left in the members. replay() lays the texts out and hands them to watch(), which
 * tells status line, boss's name and messages apart by position, colour and wording. A message is
 * tracked in shown_ under its popup's id; once its lines are missing, gone() counts the showing
 * and left_ keeps its last place for a comparison if it returns. Ticks must rise from call to
 * call, and end() comes last to close the showings still open.
 */
#include "HudCheck.h"

#include "SimRun.h"

#include "platformer/game/CityGame.h"

#include <algorithm>

namespace {

constexpr qsizetype mostNotes = 12;
// Matched by equality in watch(), so it has to be the very colour the game lays the name out in;
// with another shade the boss's name would go uncounted.
const QColor bossNameColour = QColor::fromRgbF(1, 0.6f, 0.3f);


QString seconds(int tick)
{
    // 60 ticks make a second: tick 90 reads "1.50 s".
    return QString::number(tick / 60.0, 'f', 2) + QStringLiteral(" s");
}

} // namespace

HudCheck HudCheck::replay(const MapChoice& choice, const KeyScript& script, QSizeF screen, GameCat* cats)
{
    HudCheck check;
    SimRun run(choice, 1, screen);
    run.game.cats = cats;
    // The comic page the run's first key turns.
    run.game.layTexts();
    check.watch(run.game, 0);
    run.play(script, [&] {
        run.game.layTexts();
        check.watch(run.game, run.ticks);
        return true;
    });
    check.end();
    return check;
}

QRectF HudCheck::plateOf(const CityGame& g, const GameText& t)
{
    // From world to frame pixels: with the frame's left at 100 and a pxScale of 2, a text from 140
    // to 200 gets a plate from 20 to 50.
    const QRectF b = sizes_.bounds(t);
    return {(b.left() - g.frame.left()) / g.pxScale, (b.top() - g.frame.top()) / g.pxScale,
            b.width() / g.pxScale, b.height() / g.pxScale};
}

void HudCheck::note(const QString& what)
{
    // Past the limit a note is dropped, while the callers' counters still go up.
    if (notes.size() < mostNotes)
        notes << what;
}

void HudCheck::page(CityGame& game, int tick)
{
    for (const GameText& t : game.texts) {
        const QRectF plate = plateOf(game, t);
        if (plate.left() >= 0 && plate.right() <= CityGame::frameW)
            continue;
        // The count goes up on every such tick, but a note needs the first one or a gap of more
        // than settleTicks since lastNoted_, so a line that stays too long is noted once.
        // Returning after the first line found keeps it to one count a tick.
        if (pastFrame++ == 0 || tick - lastNoted_ > settleTicks)
            note(QStringLiteral("«%1» past the frame's side (%2 to %3) at %4")
                     .arg(t.parts.value(0).first)
                     .arg(plate.left(), 0, 'f', 1)
                     .arg(plate.right(), 0, 'f', 1)
                     .arg(seconds(tick)));
        lastNoted_ = tick;
        return;
    }
}

bool HudCheck::taken(CityGame& game, const std::vector<QRectF>& plates, const std::vector<const GameText*>& own,
                     const std::vector<QRectF>& needs)
{
    // A pixel wider on each side, so a plate that just touches him counts as taken too.
    const QRectF figure = game.heroFigure().adjusted(-1, -1, 1, 1);
    for (const QRectF& p : plates) {
        if (p.intersects(figure) || std::ranges::any_of(needs, [&](const QRectF& n) { return p.intersects(n); }))
            return true;
        // Own lines are told by address, so `own` must point into the current game.texts, not into
        // an earlier layout.
        for (const GameText& t : game.texts)
            if (std::ranges::find(own, &t) == own.end() && t.parts.value(0).second.alpha() > 0 &&
                plateOf(game, t).intersects(p))
                return true;
    }
    return false;
}

void HudCheck::watch(CityGame& game, int tick)
{
    // Returning here leaves shown_ as it is: a message seen before and after such ticks stays one
    // showing, without them in its count.
    if (game.over || game.texts.empty())
        return;
    if (game.introOn || game.outroOn) {
        page(game, tick);
        return;
    }
    const QRectF figure = game.heroFigure();
    std::vector<QRectF> needs{game.jumpRoom(figure)};
    for (const CityGame::Need& n : game.playNeeds())
        if (n.weight >= CityGame::sight)
            needs.push_back(n.box);

    // The status line is the first text; below the frame's middle it stands at the foot.
    const bool low = game.texts.front().center.y() > game.frame.center().y();
    // Empty before the first look, so the first place is no move. Moves at ticks 100 and 120 are
    // 20 apart, under settleTicks, and the second counts as back.
    if (statusLow_ && *statusLow_ != low) {
        ++statusMoves;
        if (tick - statusMovedAt_ < settleTicks) {
            ++statusBack;
            note(QStringLiteral("status line back %1 at %2").arg(low ? "down" : "up", seconds(tick)));
        }
        statusMovedAt_ = tick;
    }
    statusLow_ = low;

    // The boss's name, by its colour, while the fight lasts.
    std::vector<const GameText*> name;
    for (const GameText& t : game.texts)
        if (t.parts.value(0).second == bossNameColour)
            name.push_back(&t);
    if (name.empty()) {
        // No name means no fight: the next one starts afresh, and its first place is not taken for
        // a move.
        bossNameAt_.reset();
        bossNameFightMoves_ = 0;
    } else {
        const Place at{name.front()->center, name.size()};
        if (bossNameAt_ && !(*bossNameAt_ == at)) {
            ++bossNameMoves;
            // Equality, not "at least", counts a fight once however many moves follow the second.
            if (++bossNameFightMoves_ == 2) {
                ++bossNameRestless;
                note(QStringLiteral("the boss's name moved again at %1").arg(seconds(tick)));
            }
        }
        bossNameAt_ = at;
    }

    // Each message's lines: a yellow one's in its order, the alarm's line.
    std::vector<const GameText*> yellow;
    // Key 0 is the alarm's line, the others are popup ids.
    std::map<int, std::vector<const GameText*>> lines;
    QString onHero;
    for (const GameText& t : game.texts) {
        if (t.parts.value(0).second.alpha() > 0 && plateOf(game, t).intersects(figure))
            onHero = t.parts.value(0).first;
        if (t.parts.value(0).second == QColor(Qt::yellow))
            yellow.push_back(&t);
        else if (t.parts.value(0).first == QStringLiteral("Тревога! Тебя видят"))
            lines[0].push_back(&t);
    }
    std::map<int, const Popup*> hints;
    auto next = yellow.begin();
    for (const Popup& p : game.popups) {
        if (!p.isMessage())
            continue;
        QStringList words;
        // Takes yellow lines until, joined by blanks, they give the popup's text: "Find the" and
        // "fish" make up "Find the fish". This relies on the lines following the order of
        // game.popups; without a match it takes all that are left.
        while (next != yellow.end() && words.join(QLatin1Char(' ')) != p.text) {
            words << (*next)->parts.value(0).first;
            lines[p.id].push_back(*next++);
        }
        // Null for news and for a message about nothing, which have no task that could be settled.
        hints[p.id] = p.news || p.about.of == Subject::Of::nothing ? nullptr : &p;
    }
    if (!onHero.isEmpty()) {
        ++overHero;
        if (tick - lastOnHero_ > 1)
            note(QStringLiteral("«%1» over the hero at %2").arg(onHero, seconds(tick)));
        lastOnHero_ = tick;
    }
    std::erase_if(shown_, [&](const auto& entry) {
        const bool goes = !lines.contains(entry.first);
        if (goes) {
            gone(entry.first, entry.second, false);
            // The alarm's line comes again with the next alarm, not back.
            if (entry.first != 0) {
                // Moves add up over showings: one move before and three places in this showing
                // make 1 + 2 = 3.
                const int before = left_.contains(entry.first) ? left_[entry.first].moves : 0;
                left_[entry.first] = {entry.second.places.back(), entry.second.plates,
                                      before + int(entry.second.places.size()) - 1};
            }
        }
        return goes;
    });
    // Comes after the erasing above, so the last message to go is still closed on a tick without
    // any.
    if (lines.empty())
        return;
    ++messageTicks;
    QStringList over;
    for (const auto& [id, its] : lines) {
        QStringList words;
        std::vector<QRectF> plates;
        bool covers = false;
        for (const GameText* t : its) {
            words << t->parts.value(0).first;
            plates.push_back(plateOf(game, *t));
            covers = covers || std::ranges::any_of(needs, [&](const QRectF& n) { return plates.back().intersects(n); });
        }
        const QString said = words.join(QLatin1Char(' '));
        if (covers)
            over << said;
        Shown& now = shown_[id];
        // An entry just made by shown_[id] has no place yet, which marks the start of a showing.
        if (now.places.empty()) {
            ++messages;
            now.since = tick;
            now.said = said;
        }
        const Place place{its.front()->center, its.size()};
        // Back from behind news it stands where it went: elsewhere only for
        // its first move, off the hero, a text or what the player needs.
        if (const auto left = left_.find(id); now.places.empty() && left != left_.end() &&
                                              !(left->second.place == place)) {
            // Counted before the test, so 1 means its first move. That one is excused if the old
            // plates are taken now; a later one counts regardless.
            ++left->second.moves;
            if (left->second.moves > 1 || !taken(game, left->second.plates, its, needs)) {
                ++backElsewhere;
                note(QStringLiteral("«%1» back elsewhere at %2").arg(said, seconds(tick)));
            }
        }
        // A place is added when it differs from the last one, so going from A to B and back to A
        // gives three places, two moves.
        if (now.places.empty() || !(now.places.back() == place))
            now.places.push_back(place);
        now.plates = std::move(plates);
        const Popup* hint = hints.contains(id) ? hints[id] : nullptr;
        // ticks is raised below, so the first tick sees 0 and the check covers the first 60, one
        // second. The flag keeps a hint from counting twice.
        if (hint && !now.stale && now.ticks < 60 && game.settled(*hint, 0)) {
            now.stale = true;
            ++stale;
            note(QStringLiteral("«%1» shown as its task is done, at %2").arg(hint->text, seconds(tick)));
        }
        ++now.ticks;
    }
    if (!over.isEmpty()) {
        // One tick counts once, however many messages lie over play.
        ++overPlay;
        if (tick - lastNoted_ > settleTicks)
            note(QStringLiteral("«%1» over play at %2").arg(over.join(QStringLiteral("», «")), seconds(tick)));
        lastNoted_ = tick;
    }
}

void HudCheck::gone(int id, const Shown& shown, bool ended)
{
    // The alarm's line shows while the alarm lasts, however short.
    if (!ended && id != 0 && shown.ticks < briefTicks) {
        ++brief;
        note(QStringLiteral("«%1» shown %2 ticks from %3").arg(shown.said).arg(shown.ticks).arg(seconds(shown.since)));
    }
    const int placed = int(shown.places.size());
    // watch() gives every entry a place before it can get here, so this adds 0 or more.
    moves += placed - 1;
    if (placed > 2) {
        ++movedTwice;
        note(QStringLiteral("«%1» placed %2 times from %3").arg(shown.said).arg(placed).arg(seconds(shown.since)));
    }
}

void HudCheck::end()
{
    // A message cut off by the run's end is not brief, hence `ended`. Clearing afterwards makes a
    // second call add nothing.
    for (const auto& [id, shown] : shown_)
        gone(id, shown, true);
    shown_.clear();
}

void HudCheck::add(const HudCheck& other)
{
    messageTicks += other.messageTicks;
    overPlay += other.overPlay;
    messages += other.messages;
    moves += other.moves;
    movedTwice += other.movedTwice;
    brief += other.brief;
    stale += other.stale;
    statusMoves += other.statusMoves;
    statusBack += other.statusBack;
    bossNameMoves += other.bossNameMoves;
    bossNameRestless += other.bossNameRestless;
    overHero += other.overHero;
    backElsewhere += other.backElsewhere;
    pastFrame += other.pastFrame;
    // Through note(), so the limit holds for the sum and the runs added first keep their notes.
    for (const QString& n : other.notes)
        note(n);
}
