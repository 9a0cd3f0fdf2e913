/*
 * Closes a level by turning its time, pickups, boss and falls into a score, a rank and the summary
 * lines, then sets over.
 */
#include "platformer/game/CityGame.h"

#include <algorithm>
#include <cmath>

void CityGame::finish()
{
    const auto seconds = qint64(std::trunc(time));
    const qint64 timeBonus = std::max<qint64>(0, 240 - seconds);
    qint64 bossBonus = 0;
    if (boss && boss->dead)
        bossBonus = boss->kind == 2 ? 500 : 200;
    // Replaces the running score. Finishing in 100 s with 20 fish, 2 kittens, a dead boss of kind
    // 1 and one fall gives 200 + 200 + 300 + 420 + 200 - 20 = 1300, rank S.
    const qint64 raw = 10 * qint64(fishGot) + 100 * qint64(kittensGot) + 300 + 3 * timeBonus + bossBonus
        - 20 * qint64(deaths);
    score = int(std::max<qint64>(raw, 300));
    // The rank reads the raw sum, before the floor of 300.
    const QString rank = raw > 1249 ? QStringLiteral("S")
        : raw > 1049               ? QStringLiteral("A")
        : raw >= 800               ? QStringLiteral("B")
                                   : QStringLiteral("C");
    summary = {
        QStringLiteral("Ранг ") + rank,
        QStringLiteral("Время %1 · падений %2").arg(clock(time)).arg(deaths),
        QStringLiteral("Рыбки %1 из %2 · котята %3 из %4")
            .arg(fishGot)
            .arg(totalFish)
            .arg(kittensGot)
            .arg(kittens.size()),
    };
    over = true;
    say(QStringLiteral("finish score=%1 rank=%2 time=%3").arg(score).arg(rank).arg(time, 0, 'f', 2));
}
