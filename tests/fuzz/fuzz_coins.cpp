// The coin ledger's stored lists: both are read entry by entry from any bytes
// (keeping a copy of what could not be read), the ledger then runs a day on
// them, and what it writes reads back the same.

#include "FuzzSupport.h"

#include "cat/training/Training.h"
#include "platform/core/Random.h"
#include "platform/desktop/InputIdle.h"
#include "platform/input/KeyCounter.h"
#include "platform/storage/Defaults.h"
#include "platform/time/VirtualTime.h"
#include "settings/coins/CoinLists.h"
#include "settings/coins/Coins.h"

namespace {

// The reading stays at 1500 however often it is asked, so two readings differ by nothing: no key
// presses arrive while the ledger runs.
struct NoKeys final : KeyCounter {
    std::uint32_t keyDownCount() override { return 1500; }
};

// Fixed at 400 seconds, whatever the virtual clock does.
struct LongIdle final : InputIdle {
    double secondsSinceInput() override { return 400; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = FuzzSupport::bytesOf(data, size);
    // The first decode may leave entries out, so the round trip starts from the items it kept
    // rather than from the bytes.
    const CoinLists::Decoded<Quest> quests = CoinLists::decodeQuests(bytes);
    if (CoinLists::decodeQuests(CoinLists::encode(quests.items)).items != quests.items)
        FuzzSupport::broken("the quests changed across a save");
    const CoinLists::Decoded<CoinEntry> history = CoinLists::decodeHistory(bytes);
    if (CoinLists::decodeHistory(CoinLists::encode(history.items)).items != history.items)
        FuzzSupport::broken("the history changed across a save");

    VirtualTime time;
    Defaults defaults;
    defaults.set(QStringLiteral("coins.quests"), bytes);
    defaults.set(QStringLiteral("coins.history"), bytes);
    // The stored day is the clock's own date, so the ledger finds the lists marked as today's.
    defaults.set(QStringLiteral("coins.day"), time.localNow().date().toString(Qt::ISODate));
    // A fixed seed: the same input plays out the same way when it is replayed.
    SeededRandom random(1);
    NoKeys keys;
    LongIdle idle;
    Training training(time, defaults);
    Coins coins({time, time, random, defaults, training, keys, idle});
    coins.start();
    for (const CoinEvent event : allCases<CoinEvent>())
        coins.track(event);
    time.advance(60);
    // The result of the purchase is dropped: with too few coins it may be refused, and the bounds
    // below have to hold either way.
    coins.award(5, QStringLiteral("медаль"));
    (void)coins.buy(QStringLiteral("hat.bow"), 40, QStringLiteral("Бант"));
    // Both ends are allowed: a progress of 0 and one equal to the goal.
    for (const Quest& quest : coins.quests())
        if (quest.progress < 0 || quest.progress > quest.goal())
            FuzzSupport::broken("a quest's progress left its range");
    if (coins.history().size() > Coins::historyLimit || coins.balance() < 0)
        FuzzSupport::broken("the ledger left its bounds");
    return 0;
}
