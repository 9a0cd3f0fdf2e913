/*
 * Composes the wording and choices of the result card from the kind of game, its final state and
 * the cup; nothing is drawn or measured here. make() fills the fields in turn and leaves the
 * button row to buttonRow(), which gives city levels a way on to the next city or the map and
 * other games just another round or the exit.
 */
#include "games/overlay/ResultCard.h"

#include "cat/pixel/PixelArt.h"
#include "games/art/GameArt.h"
#include "shell/CoinWords.h"

#include <array>

namespace {

const QString twoBlanks = QStringLiteral("  ");
const QString space = QStringLiteral("⎵");
const QString esc = QStringLiteral("esc");

bool hasCup(int cup)
{
    return cup >= 1 && cup <= 3;
}

// Needs a cup from 1 to 3, which hasCup() checks before the call; 0 would index past the array.
QString cupName(int cup)
{
    static const std::array<QString, 3> names{QStringLiteral("Бронзовый кубок"), QStringLiteral("Серебряный кубок"),
                                              QStringLiteral("Золотой кубок")};
    return names[std::size_t(cup - 1)];
}

std::vector<ResultCard::Button> buttonRow(GameKind kind)
{
    using Action = ResultCard::Action;
    const QString exit = QStringLiteral("Выйти") + twoBlanks + esc;
    if (!isCityLevel(kind))
        return {{QStringLiteral("Ещё раз") + twoBlanks + space, 110, Action::again, true},
                {exit, 90, Action::exit, false}};
    std::vector<ResultCard::Button> row;
    if (nextCity(kind)) {
        row.push_back({QStringLiteral("Дальше") + twoBlanks + space, 100, Action::next, true});
        row.push_back({QStringLiteral("Карта"), 70, Action::map, false});
    } else {
        // With no further city the default button still carries the next action and only its label
        // speaks of the map, so the handler of that action has to serve both cases.
        row.push_back({QStringLiteral("К карте") + twoBlanks + space, 100, Action::next, true});
    }
    row.push_back({QStringLiteral("Ещё раз"), 70, Action::again, false});
    row.push_back({exit, 80, Action::exit, false});
    return row;
}

} // namespace

ResultCard ResultCard::make(GameKind kind, const GameBase& game, const GameSession::Result& result, int cup)
{
    ResultCard card;
    // A cup that cannot be drawn leaves its name out too.
    if (hasCup(cup) && !GameArt::cup(cup).isNull()) {
        card.cup = cup;
        card.cupName = ::cupName(cup);
        card.cupColor = PixelArt::color(GameArt::cupColors[std::size_t(cup - 1)]);
    }
    // In pong a score below 1 means the cat won. Elsewhere a title set for the kind comes before
    // the cup, and the test uses the cup passed in, so the praise stays even when the cup's
    // picture is missing.
    if (kind == GameKind::pong)
        card.title = result.score < 1 ? QStringLiteral("Кот победил") : QStringLiteral("Победа!");
    else if (const auto finish = finishTitle(kind))
        card.title = *finish;
    else
        card.title = cup > 0 ? QStringLiteral("Отличная игра!") : QStringLiteral("Игра окончена");
    card.summary = game.summary;
    card.score = unit(kind, result.score);
    card.newRecord = result.newRecord;
    card.recordLine = result.newRecord ? QStringLiteral("Новый рекорд!")
                                       : QStringLiteral("Рекорд: ") + unit(kind, result.record);
    // The index subscripts the names and the coins below, so one outside 0 to 2 is dropped rather
    // than read past their ends.
    for (const int index : result.medals) {
        if (index < 0 || index > 2)
            continue;
        card.medals.push_back(
            {index, GameKinds::medalNames()[index] + QStringLiteral(": ") + goalLabel(kind, index),
             QStringLiteral("+") + CoinWords::count(GameKinds::medalCoins[std::size_t(index)])});
    }
    card.buttons = buttonRow(kind);
    card.buttonSpacing = isCityLevel(kind) ? 10 : 12;
    return card;
}
