#pragma once

#include "platform/core/NamedEnum.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Everything the game panel can run: six mini-games, the platformer's map hub
// and its 28 levels in four chapters of seven. The case name is the key of
// the stored records and medals and never changes.
NAMED_ENUM(GameKind, chase, runner, fish, pong, typing, snake, murburg, //
           city, city2, city3, city4, city5, city6, city7,              //
           witch1, witch2, witch3, witch4, witch5, witch6, witch7,      //
           guard1, guard2, guard3, guard4, guard5, guard6, guard7,      //
           dragon1, dragon2, dragon3, dragon4, dragon5, dragon6, dragon7)

using GameKindChapter = std::array<GameKind, 7>;

namespace GameKinds {
// The seven levels of a chapter, in case order from its first.
constexpr GameKindChapter chapterFrom(GameKind first)
{
    GameKindChapter levels{};
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = GameKind(int(first) + int(i));
    return levels;
}
inline constexpr GameKindChapter cityLevels = chapterFrom(GameKind::city);
inline constexpr GameKindChapter witchLevels = chapterFrom(GameKind::witch1);
inline constexpr GameKindChapter guardLevels = chapterFrom(GameKind::guard1);
inline constexpr GameKindChapter dragonLevels = chapterFrom(GameKind::dragon1);
// What menus and the games page offer; the levels are reached through the map hub.
inline constexpr std::array<GameKind, 7> menuCases{GameKind::chase,  GameKind::runner, GameKind::fish,
                                                   GameKind::pong,   GameKind::typing, GameKind::snake,
                                                   GameKind::murburg};
// Medal indices 0, 1, 2 are bronze, silver and gold everywhere.
const QStringList& medalNames();
inline constexpr std::array<int, 3> medalCoins{5, 10, 15};
} // namespace GameKinds

QString title(GameKind kind);
// A one-line description for the games page.
QString about(GameKind kind);
// The result card's title after a level; none for the mini-games and the map hub.
std::optional<QString> finishTitle(GameKind kind);

bool isCityLevel(GameKind kind);
bool isWitchLevel(GameKind kind);
bool isGuardLevel(GameKind kind);
bool isDragonLevel(GameKind kind);
// The platformer level a kind opens: -1 for the map hub, 0 ... 27 for the
// levels in kind order; none for the mini-games.
std::optional<int> platformerLevel(GameKind kind);
// The next level of the same chapter; none after a chapter's seventh level.
std::optional<GameKind> nextCity(GameKind kind);
// The level that must have a record before this one opens.
std::optional<GameKind> requiredKind(GameKind kind);
QString lockLabel(GameKind kind);
// The base name of the kind's music file.
QString musicName(GameKind kind);

// The scores that earn medals 0, 1 and 2.
std::array<int, 3> goals(GameKind kind);
// How many of the kind's goals a score reaches.
int medalsReached(GameKind kind, int score);
// The text under medal `index` (0 ... 2).
QString goalLabel(GameKind kind, int index);
// The score with its Russian unit, declined for the number.
QString unit(GameKind kind, int score);
