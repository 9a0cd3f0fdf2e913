#pragma once

#include "games/kinds/GameKind.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

class GameBase;
class GamePlate;
class QPainter;

// The heads-up display: a dark capsule under the tongue with the game's
// title, score, hearts, time and the way out.
namespace GameHud {

struct Item {
    enum class Role { title, score, ownHearts, opponentHearts, time, exit };
    Role role;
    QString text;
};

// The items the game's fields call for, in order.
std::vector<Item> items(GameKind kind, const GameBase& game);
// Three hearts make a row: full for each life, empty for the rest of three.
QString hearts(int lives);
// "0:" and the whole seconds left, two digits; none left reads 0:00.
QString time(double seconds);

// Where the capsule is centred: the screen's middle, under the tongue.
QPointF centre(const GameBase& game);
// The capsule holding `items`, centred on `centre`.
QRectF frame(const std::vector<Item>& items, QPointF centre);
// The capsule comes from `plates`.
void paint(QPainter& painter, GamePlate& plates, const std::vector<Item>& items, QPointF centre);

} // namespace GameHud
