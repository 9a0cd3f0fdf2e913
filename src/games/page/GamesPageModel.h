#pragma once

#include "games/kinds/GameKind.h"

#include <QString>

class GameStats;

// What the games page counts and shows, read from the records and medals.
namespace GamesPageModel {

// Three medals for each of the 35 kinds.
inline constexpr int allMedals = 105;
// The levels of the four chapters.
inline constexpr int allLevels = 28;

struct Totals {
    int medals = 0; // earned over every kind
    int coins = 0;  // what those medals paid
};

struct Card {
    int record = 0;
    int medals = 0; // 0 to 3
    QString recordLine;
    bool locked = false;
};

// A stored count outside 0 to 3 (edited by hand) counts as the nearest end.
int shownMedals(int stored);
Totals totals(const GameStats& stats);
// The map hub's card counts the passed levels and the medals they reach; every
// other card shows its kind's record and medals.
Card card(GameKind kind, const GameStats& stats);

} // namespace GamesPageModel
