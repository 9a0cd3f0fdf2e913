/*
 * Turns the stored records and medals into the page's totals and each card's values. Both read
 * GameStats afresh and keep nothing, so callers must ask again after a change.
 */
#include "games/page/GamesPageModel.h"

#include "games/kinds/GameStats.h"

#include <algorithm>
#include <numeric>

int GamesPageModel::shownMedals(int stored)
{
    return std::clamp(stored, 0, 3);
}

GamesPageModel::Totals GamesPageModel::totals(const GameStats& stats)
{
    Totals sums;
    for (const GameKind kind : allCases<GameKind>()) {
        const int medals = shownMedals(stats.medalCount(kind));
        sums.medals += medals;
        // Adds up the first `medals` entries: two medals pay entries 0 and 1. The clamp above
        // bounds the end.
        sums.coins += std::accumulate(GameKinds::medalCoins.begin(), GameKinds::medalCoins.begin() + medals, 0);
    }
    return sums;
}

GamesPageModel::Card GamesPageModel::card(GameKind kind, const GameStats& stats)
{
    Card shown;
    if (kind == GameKind::murburg) {
        shown.record = stats.passedLevels();
        shown.medals = medalsReached(kind, shown.record);
    } else {
        shown.record = stats.record(kind);
        shown.medals = shownMedals(stats.medalCount(kind));
    }
    if (shown.record < 1)
        shown.recordLine = QStringLiteral("Ещё не играл");
    else if (kind == GameKind::murburg)
        shown.recordLine = QStringLiteral("Пройдено %1 из %2").arg(shown.record).arg(allLevels);
    else
        shown.recordLine = QStringLiteral("Рекорд: ") + unit(kind, shown.record);
    // A kind that requires no other stays open.
    const auto required = requiredKind(kind);
    shown.locked = required && stats.record(*required) == 0;
    return shown;
}
