#include "HudCheck.h"

#include "SimRun.h"

#include "games/overlay/GameOverlayView.h"
#include "platformer/game/CityGame.h"

#include <algorithm>

namespace {

constexpr qsizetype mostNotes = 12;

// What a text covers on its plate, in frame pixels.
QRectF plateOf(const CityGame& g, const GameText& t)
{
    const QRectF b = GameOverlayView::textBounds(t);
    return {(b.left() - g.frame.left()) / g.pxScale, (b.top() - g.frame.top()) / g.pxScale,
            b.width() / g.pxScale, b.height() / g.pxScale};
}

bool isMessage(const GameText& t)
{
    return t.parts.value(0).second == QColor(Qt::yellow) ||
           t.parts.value(0).first == QStringLiteral("Тревога! Тебя видят");
}

QString seconds(int tick)
{
    return QString::number(tick / 60.0, 'f', 2) + QStringLiteral(" s");
}

} // namespace

HudCheck HudCheck::replay(const MapChoice& choice, const KeyScript& script, QSizeF screen, GameCat* cats)
{
    HudCheck check;
    SimRun run(choice, 1, screen);
    run.game.cats = cats;
    run.play(script, [&] {
        run.game.layTexts();
        check.watch(run.game, run.ticks);
        return true;
    });
    check.end();
    return check;
}

void HudCheck::note(const QString& what)
{
    if (notes.size() < mostNotes)
        notes << what;
}

void HudCheck::watch(CityGame& game, int tick)
{
    if (game.over || game.introOn || game.outroOn || game.texts.empty())
        return;
    const QRectF figure = game.heroFigure();
    std::vector<QRectF> needs{CityGame::jumpRoom(figure)};
    for (const CityGame::Need& n : game.playNeeds())
        if (n.weight >= CityGame::sight)
            needs.push_back(n.box);

    // The status line is the first text; below the frame's middle it stands at the foot.
    const bool low = game.texts.front().center.y() > game.frame.center().y();
    if (statusLow_ && *statusLow_ != low) {
        ++statusMoves;
        if (tick - statusMovedAt_ < settleTicks) {
            ++statusBack;
            note(QStringLiteral("status line back %1 at %2").arg(low ? "down" : "up", seconds(tick)));
        }
        statusMovedAt_ = tick;
    }
    statusLow_ = low;

    std::vector<QPointF> lines;
    bool covers = false;
    QString said;
    for (const GameText& t : game.texts) {
        const QRectF plate = plateOf(game, t);
        if (t.parts.value(0).second.alpha() > 0 && plate.intersects(figure)) {
            ++overHero;
            note(QStringLiteral("«%1» over the hero at %2").arg(t.parts.value(0).first, seconds(tick)));
        }
        if (!isMessage(t))
            continue;
        lines.push_back(t.center);
        said += t.parts.value(0).first + QLatin1Char(' ');
        covers = covers || std::ranges::any_of(needs, [&](const QRectF& n) { return plate.intersects(n); });
    }
    if (!lines.empty()) {
        ++messageTicks;
        if (covers) {
            ++overPlay;
            if (tick - lastNoted_ > settleTicks)
                note(QStringLiteral("«%1» over play at %2").arg(said.trimmed(), seconds(tick)));
            lastNoted_ = tick;
        }
    }

    // A message is known by its popup's id; the alarm's line is 0.
    int id = game.alarmT > 0 ? 0 : -1;
    for (const Popup& p : game.popups)
        if (p.isMessage())
            id = p.id;
    std::erase_if(shown_, [&](const auto& entry) {
        const bool goes = entry.first != id || lines.empty();
        if (goes)
            gone(entry.second);
        return goes;
    });
    if (lines.empty())
        return;
    Shown& now = shown_[id];
    if (now.places.empty()) {
        ++messages;
        now.since = tick;
    }
    const Place place{lines.front(), lines.size()};
    if (now.places.empty() || !(now.places.back() == place))
        now.places.push_back(place);
}

void HudCheck::gone(const Shown& shown)
{
    const int placed = int(shown.places.size());
    moves += placed - 1;
    if (placed > 2) {
        ++movedTwice;
        note(QStringLiteral("a message placed %1 times from %2").arg(placed).arg(seconds(shown.since)));
    }
}

void HudCheck::end()
{
    for (const auto& [id, shown] : shown_)
        gone(shown);
    shown_.clear();
}

void HudCheck::add(const HudCheck& other)
{
    messageTicks += other.messageTicks;
    overPlay += other.overPlay;
    messages += other.messages;
    moves += other.moves;
    movedTwice += other.movedTwice;
    statusMoves += other.statusMoves;
    statusBack += other.statusBack;
    overHero += other.overHero;
    for (const QString& n : other.notes)
        note(n);
}
