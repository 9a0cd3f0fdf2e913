#pragma once

#include "platform/core/UnitWords.h"

// Coins counted in Russian: "1 монета", "3 монеты", "5 монет"; and as a
// price paid, "за 21 монету".
namespace CoinWords {

inline QString count(qint64 n)
{
    return declined(n, {"монета", "монеты", "монет"});
}
inline QString paid(qint64 n)
{
    return declined(n, {"монету", "монеты", "монет"});
}

} // namespace CoinWords
