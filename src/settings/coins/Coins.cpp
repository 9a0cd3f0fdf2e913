/*
 * Keeps the coin balance, the owned items, the day's three quests and the history, and saves them
 * in the defaults. The constructor loads the stored state; start then gives the welcome gift,
 * opens the day and begins polling. Events reach the quests through track, played and poll, which
 * open a new day first if the date has changed and then call advance. A finished quest pays
 * through earn, under the daily cap, while award pays outside it and buy takes coins away. The
 * setters tell listeners about changes, and log records the movements.
 */
#include "settings/coins/Coins.h"

#include "cat/training/Training.h"
#include "platform/core/PublishChange.h"
#include "platform/core/Random.h"
#include "platform/desktop/InputIdle.h"
#include "platform/input/KeyCounter.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Defaults.h"
#include "platform/storage/StoredFile.h"
#include "platform/time/Clock.h"
#include "settings/coins/CoinLists.h"
#include "settings/wardrobe/ShopCatalog.h"
#include "shell/CoinWords.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

const QString balanceKey = QStringLiteral("coins.balance");
const QString ownedKey = QStringLiteral("coins.owned");
const QString questsKey = QStringLiteral("coins.quests");
const QString historyKey = QStringLiteral("coins.history");
const QString dayKey = QStringLiteral("coins.day");
const QString dayEarnedKey = QStringLiteral("coins.dayEarned");
const QString visitDayKey = QStringLiteral("coins.visitDay");
const QString hideDayKey = QStringLiteral("coins.hideDay");
// Beside each once-a-day key (which keeps the last day paid, as before): the
// days recently paid, so a clock set back and forward again pays no day twice.
const QString recentSuffix = QStringLiteral("s");
constexpr qsizetype recentDays = 62;
const QString welcomedKey = QStringLiteral("coins.welcomed");
const QString yarnSetting = QStringLiteral("setting.yarn");

using CoinLists::mostCoins;

// The pools today's three quests are drawn from, one kind from each.
constexpr std::array<QuestKind, 4> chorePool{QuestKind::pet3, QuestKind::note, QuestKind::shelf2, QuestKind::play};
constexpr std::array<QuestKind, 2> restPool{QuestKind::type2000, QuestKind::breakTime};
constexpr std::array<QuestKind, 2> bigPool{QuestKind::type6000, QuestKind::hide};

// The grids whose priced items are put back when not owned; the first offer
// of each is its free default.
constexpr ShopGrid wornGrids[] = {ShopGrid::coats, ShopGrid::hats, ShopGrid::necks, ShopGrid::beds};

} // namespace

Coins::Coins(Services services, QObject* parent)
    : QObject(parent)
    , clock_(services.clock)
    , scheduler_(services.scheduler)
    , random_(services.random)
    , d_(services.defaults)
    , training_(services.training)
    , keys_(services.keys)
    , idle_(services.idle)
{
    saved_ = std::clamp<qint64>(d_.integer(balanceKey).value_or(0), 0, mostCoins);
    const QStringList owned = d_.stringList(ownedKey).value_or(QStringList());
    owned_ = QSet<QString>(owned.begin(), owned.end());
    // A total stored on another day is not taken over, so yesterday's earnings do not use up
    // today's cap.
    if (d_.string(dayKey) == today())
        earnedToday_ = int(std::clamp<qint64>(d_.integer(dayEarnedKey).value_or(0), 0, dailyCap));
    loadLists();
}

void Coins::loadLists()
{
    if (const std::optional<QByteArray> stored = d_.bytes(questsKey)) {
        CoinLists::Decoded<Quest> decoded = CoinLists::decodeQuests(*stored);
        quests_ = std::move(decoded.items);
        // Once copied, what was read replaces the damaged value: the next
        // launch reads it and has nothing to copy again.
        if (setAside(questsKey, *stored, decoded.dropped))
            saveQuests();
    }
    if (const std::optional<QByteArray> stored = d_.bytes(historyKey)) {
        CoinLists::Decoded<CoinEntry> decoded = CoinLists::decodeHistory(*stored);
        history_ = std::move(decoded.items);
        // The newest entries stand first, since log prepends, so cutting the tail loses the
        // oldest.
        if (history_.size() > historyLimit)
            history_.resize(historyLimit);
        if (setAside(historyKey, *stored, decoded.dropped))
            d_.set(historyKey, CoinLists::encode(history_));
    }
}

// Returns true when damaged data was copied to a file, which tells the caller it may overwrite the
// stored value. If the copy fails, loading leaves that value as it was, so the only original is
// not replaced by the shortened list.
bool Coins::setAside(const QString& key, const QByteArray& stored, int dropped)
{
    if (dropped == 0)
        return false;
    const QString path = StoredFile::asidePath(AppPaths::dataFolder() + u'/' + key, clock_, u".json");
    if (!AtomicFile::write(path, stored)) {
        DebugLog::write("coins", key, "не читается целиком, пропущено:", dropped, "— копию сохранить не удалось:", path);
        return false;
    }
    DebugLog::write("coins", key, "не читается целиком, пропущено:", dropped, "— копия в", path);
    return true;
}

// The local date with zero-padded fields, so a day has one spelling and can be compared as a
// string. The day turns at local midnight, not at UTC midnight.
QString Coins::today() const
{
    const QDate date = clock_.localNow().date();
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

QString Coins::title(const Quest& quest) const
{
    const std::optional<QString> key = noteKey ? noteKey() : std::nullopt;
    return Quest::title(quest.kind, key.value_or(QStringLiteral("ё")));
}

void Coins::start()
{
    // The flag makes the gift a one-time event. It is logged and announced directly, because earn
    // ignores amounts below 1 and the gift carries 0.
    if (!d_.boolean(welcomedKey).value_or(false)) {
        d_.set(welcomedKey, true);
        owned_.insert(yarnKey);
        d_.set(ownedKey, QStringList(owned_.begin(), owned_.end()));
        Q_EMIT ownedChanged();
        d_.set(yarnSetting, true);
        log(0, QStringLiteral("Подарок: клубок"));
        if (onEarn)
            onEarn(0, QStringLiteral("подарок: клубок!"));
    }
    // Quests must exist before the first poll, so the day is opened ahead of the timer.
    newDayIfNeeded();
    // Keys pressed before the start do not count.
    lastKeyCount_ = keys_.keyDownCount();
    timer_ = scheduler_.every(pollInterval, [this] { poll(); }, 5);
}

// Puts a priced item that is not owned back to the grid's first offer. Free offers and values the
// catalogue does not list are left alone. Taking the front is sound because a priced match proves
// the list is not empty.
void Coins::validateSelections()
{
    for (const ShopGrid grid : wornGrids) {
        const QString setting = ShopCatalog::settingKey(grid);
        const std::optional<QString> value = d_.string(setting);
        if (!value)
            continue;
        const std::span<const ShopOffer> offers = ShopCatalog::offers(grid);
        const bool priced = std::any_of(offers.begin(), offers.end(), [&](const ShopOffer& offer) {
            return offer.price > 0 && *value == QLatin1StringView(offer.raw);
        });
        if (priced && !owns(ShopCatalog::itemKey(grid, *value)))
            d_.set(setting, QString::fromLatin1(offers.front().raw));
    }
    if (d_.boolean(yarnSetting).value_or(false) && !owns(yarnKey))
        d_.set(yarnSetting, false);
}

void Coins::newDayIfNeeded()
{
    const QString day = today();
    // A missing date also differs from today, so the very first start draws quests here. The day's
    // total is cleared before the visit bonus below is paid, which makes those 3 coins count
    // toward the new day's cap.
    if (d_.string(dayKey) != day) {
        d_.set(dayKey, day);
        d_.set(dayEarnedKey, qint64(0));
        setEarnedToday(0);
        setQuests(makeQuests(hideEnabled ? hideEnabled() : true));
        saveQuests();
    }
    if (firstTimeOn(visitDayKey, day))
        earn(3, QStringLiteral("Первый раз за день"));
}

// Tests and records in one step: the first call for a day returns true and later calls for that
// day return false. The day is marked even if the cap then leaves nothing to credit.
bool Coins::firstTimeOn(const QString& key, const QString& day)
{
    // The list lives under the key with the suffix added, so "coins.visitDay" has its list in
    // "coins.visitDays".
    const QString recentKey = key + recentSuffix;
    QStringList paid = d_.stringList(recentKey).value_or(QStringList());
    // Stored by a version that kept the last day alone.
    if (const std::optional<QString> last = d_.string(key); last && !paid.contains(*last))
        paid.append(*last);
    if (paid.contains(day))
        return false;
    paid.append(day);
    // With 62 days stored, a new one makes 63 and the first in the list is removed.
    if (paid.size() > recentDays)
        paid.remove(0, paid.size() - recentDays);
    d_.set(key, day);
    d_.set(recentKey, paid);
    return true;
}

QList<Quest> Coins::makeQuests(bool hide)
{
    // With hiding off, the big pool shrinks to its first entry, type6000. The order of bigPool
    // matters for this: hide has to stay behind it.
    const std::span<const QuestKind> big = hide ? std::span<const QuestKind>(bigPool) : std::span(bigPool).first(1);
    QList<Quest> quests;
    // The pools share no kind, so the three quests drawn differ and an event moves at most one of
    // them. Both bounds of the draw are included, hence the size minus one.
    for (std::span<const QuestKind> pool : {std::span<const QuestKind>(chorePool), std::span<const QuestKind>(restPool), big})
        quests.append(Quest{pool[std::size_t(random_.integer(0, int(pool.size()) - 1))], 0, false});
    return quests;
}

void Coins::saveQuests() { d_.set(questsKey, CoinLists::encode(quests_)); }

void Coins::earn(qint64 amount, const QString& text)
{
    // Credits what is left under the cap: with 2 coins left, a reward of 3 pays 2, and the history
    // and onEarn are told 2. With nothing left the call ends without a history line.
    const qint64 credited = std::min<qint64>(std::max(dailyCap - earnedToday_, 0), amount);
    if (credited < 1)
        return;
    setEarnedToday(earnedToday_ + int(credited));
    d_.set(dayEarnedKey, qint64(earnedToday_));
    setBalance(saved_ + credited);
    log(credited, text);
    if (onEarn)
        onEarn(credited, QStringLiteral("+") + CoinWords::count(credited));
}

void Coins::award(qint64 amount, const QString& text)
{
    // A full balance takes only what fits, and only that is told and kept.
    const qint64 credited = std::min(amount, mostCoins - saved_);
    if (credited < 1)
        return;
    setBalance(saved_ + credited);
    log(credited, text);
    if (onEarn)
        onEarn(credited, QStringLiteral("+") + CoinWords::count(credited));
}

void Coins::log(qint64 amount, const QString& text)
{
    // Milliseconds divided by 1000.0 keep the fraction, so 1500 ms becomes 1.5 seconds.
    history_.prepend(CoinEntry{double(clock_.now().toMSecsSinceEpoch()) / 1000.0, amount, text});
    if (history_.size() > historyLimit)
        history_.resize(historyLimit);
    d_.set(historyKey, CoinLists::encode(history_));
    Q_EMIT historyChanged();
}

void Coins::advance(Quest::Kind kind, int by)
{
    // A kind that was not drawn today, or whose quest is already done, is ignored, so callers may
    // report events without looking at the quests first.
    const auto it = std::find_if(quests_.cbegin(), quests_.cend(),
                                 [kind](const Quest& quest) { return quest.kind == kind && !quest.done; });
    if (it == quests_.cend())
        return;
    const qsizetype index = it - quests_.cbegin();
    QList<Quest> quests = quests_;
    Quest& quest = quests[index];
    // The sum is taken in 64 bits because poll can pass a step as large as INT32_MAX; it is then
    // held at the goal, the most that decodeQuests accepts.
    quest.progress = int(std::min<qint64>(qint64(quest.progress) + by, quest.goal()));
    if (quest.progress < quest.goal()) {
        setQuests(std::move(quests));
        saveQuests();
        return;
    }
    quest.done = true;
    // The line and the reward are read before the list is moved away, as quest refers into that
    // list.
    const QString line = QStringLiteral("Задание: ") + title(quest);
    const int reward = quest.reward();
    // The quest is published as done before it pays, so a call back into advance from a listener
    // of earn finds it closed and cannot pay it twice. Once the cap is reached the quest still
    // closes and the training still gains 8, without coins.
    setQuests(std::move(quests));
    earn(reward, line);
    training_.gain(8);
    saveQuests();
}

// Training grows by the event's own amount whether or not a matching quest was drawn. The day is
// opened first so that the event counts toward today's quests.
void Coins::track(CoinEvent event)
{
    newDayIfNeeded();
    switch (event) {
    case CoinEvent::pet:
        training_.gain(3);
        advance(QuestKind::pet3, 1);
        break;
    case CoinEvent::note:
        training_.gain(2);
        advance(QuestKind::note, 1);
        break;
    case CoinEvent::shelf:
        training_.gain(1);
        advance(QuestKind::shelf2, 1);
        break;
    case CoinEvent::game:
        training_.gain(10);
        advance(QuestKind::play, 1);
        break;
    case CoinEvent::found:
        training_.gain(10);
        advance(QuestKind::hide, 1);
        // The bonus comes once a day, though further finds that day still train the cat.
        if (firstTimeOn(hideDayKey, today()))
            earn(3, QStringLiteral("Нашёл кота в прятках"));
        break;
    }
}

// Moves the same quest as the game event but without that event's 10 points of training.
void Coins::played()
{
    newDayIfNeeded();
    advance(QuestKind::play, 1);
}

void Coins::poll()
{
    newDayIfNeeded();

    const std::uint32_t count = keys_.keyDownCount();
    // A count lower than the last one means the counter began again from zero, so the whole count
    // is new: after 500, a reading of 20 gives 20 keys.
    const std::uint32_t previous = count < lastKeyCount_ ? 0 : lastKeyCount_;
    lastKeyCount_ = count;
    if (count != previous) {
        const int delta = int(std::min<std::uint32_t>(count - previous, std::uint32_t(INT32_MAX)));
        // The two typing quests come from different pools and can both be open; the same keys then
        // count toward both.
        advance(QuestKind::type2000, delta);
        advance(QuestKind::type6000, delta);
    }

    const bool breakOpen =
        std::any_of(quests_.cbegin(), quests_.cend(),
                    [](const Quest& quest) { return quest.kind == QuestKind::breakTime && !quest.done; });
    if (!breakOpen)
        return;
    const double idle = idle_.secondsSinceInput();
    // A break is noted once the idle time reaches breakIdle but is counted when it falls below
    // breakReturn, that is, when the user is back. Clearing the flag keeps one break from counting
    // again at the next poll.
    if (idle >= breakIdle)
        breakPending_ = true;
    if (breakPending_ && idle < breakReturn) {
        breakPending_ = false;
        advance(QuestKind::breakTime, 1);
    }
}

bool Coins::buy(const QString& key, qint64 price, const QString& title)
{
    // True means the item may be used, not that coins were taken: a free or already owned item
    // passes without a charge or a history line. A price equal to the balance is accepted and
    // leaves 0.
    if (price <= 0 || owns(key))
        return true;
    if (saved_ < price)
        return false;
    // Balance, owned items and history change in this one turn, and the
    // defaults write once per turn: a purchase is kept whole or not at all.
    setBalance(saved_ - price);
    owned_.insert(key);
    d_.set(ownedKey, QStringList(owned_.begin(), owned_.end()));
    Q_EMIT ownedChanged();
    log(-price, QStringLiteral("Покупка: ") + title);
    return true;
}

// An unchanged balance is neither written nor announced. The new value is stored before the
// signal, so listeners read the current one.
void Coins::setBalance(qint64 balance)
{
    if (balance == saved_)
        return;
    saved_ = balance;
    d_.set(balanceKey, saved_);
    Q_EMIT balanceChanged();
}

void Coins::setEarnedToday(int earned) { publishChange(*this, &Coins::earnedTodayChanged, earnedToday_, earned); }

// Publishes without saving; callers follow up with saveQuests, or the change would be lost at the
// next launch.
void Coins::setQuests(QList<Quest> quests) { publishChange(*this, &Coins::questsChanged, quests_, std::move(quests)); }
