#pragma once

#include "settings/coins/CoinEntry.h"
#include "settings/coins/Quest.h"

#include <QByteArray>
#include <QList>

// The stored forms of "coins.quests" and "coins.history": compact JSON arrays
// of objects. Reading goes entry by entry, so one damaged entry costs only
// itself; `dropped` counts what was left out (an array that cannot be read at
// all counts as one).
namespace CoinLists {

// The most a balance holds, and so the most any one movement can be.
inline constexpr qint64 mostCoins = 1'000'000'000;

template <class T>
struct Decoded {
    QList<T> items;
    int dropped = 0;
};

// Entries with an unknown kind, a progress outside 0 to the goal or a field
// of the wrong type are dropped.
Decoded<Quest> decodeQuests(const QByteArray& stored);
// Entries without a date within about 3,000 years of 1970, an amount within
// a billion coins either way, or a text are dropped.
Decoded<CoinEntry> decodeHistory(const QByteArray& stored);

QByteArray encode(const QList<Quest>& quests);
QByteArray encode(const QList<CoinEntry>& history);

} // namespace CoinLists
