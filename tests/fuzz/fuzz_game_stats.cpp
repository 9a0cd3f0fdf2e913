// The games' records, medals and pending rewards from a stored defaults file:
// every table loads, every kind answers, a game is submitted and the pending
// rewards are handed over.

#include "FuzzSupport.h"

#include "games/kinds/GameStats.h"
#include "platform/storage/Defaults.h"
#include "platform/time/VirtualTime.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = FuzzSupport::scratchFile(FuzzSupport::bytesOf(data, size));
    const VirtualTime time;
    Defaults store(path, time);
    GameStats stats(store);
    int last = 0;
    for (const GameKind kind : allCases<GameKind>()) {
        last = stats.record(kind);
        (void)stats.medalCount(kind);
    }
    stats.submit(GameKind::runner, last);
    stats.submit(GameKind::fish, 1000);
    stats.onMedalCoins = [](int, const QString&) {};
    stats.onTraining = [](int points) {
        if (points < 0)
            FuzzSupport::broken("negative training handed over");
    };
    stats.handOverPending();
    return 0;
}
