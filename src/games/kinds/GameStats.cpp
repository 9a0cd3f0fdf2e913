/*
 * Keeps the best score and medal count of each kind in memory and writes a table back to the store
 * as soon as one of its values rises. A finished game enters through submit(), which raises the
 * record, then the medals, then pays training; the record comes first because the map hub's medals
 * are counted from the records. Coins and training go straight to a connected callback, or else
 * pile up in the store until handOverPending() finds a callback to take them.
 */
#include "games/kinds/GameStats.h"

#include "platform/log/DebugLog.h"
#include "platform/storage/Defaults.h"

#include <QStringList>

#include <algorithm>

// The two tables are stored as text lists of "kind=number" entries: the store
// has no dictionary type, and one entry per item lets a damaged entry be
// dropped on its own instead of taking the whole table with it.

namespace {

const QString recordsKey = QStringLiteral("games.records");
const QString medalsKey = QStringLiteral("games.medals");
// Rewards earned while nothing received them: "coins reason" entries, and points.
const QString pendingCoinsKey = QStringLiteral("games.pendingCoins");
const QString pendingTrainingKey = QStringLiteral("games.pendingTraining");
// More training than a lifetime of games earns; a stored sum beyond it is damage.
constexpr qint64 mostPendingTraining = 1'000'000'000;

// The stored training still to hand over; a damaged sum counts as none.
qint64 pendingTraining(const Defaults& store)
{
    const qint64 points = store.integer(pendingTrainingKey).value_or(0);
    // Checked at every reading, because handOverPending() casts the sum to int: the upper limit
    // still fits a 32-bit one.
    if (points < 0 || points > mostPendingTraining) {
        DebugLog::write("games", pendingTrainingKey, QStringLiteral("вне пределов, пропущено:"), points);
        return 0;
    }
    return points;
}

QHash<QString, int> loadTable(const Defaults& store, const QString& key)
{
    QHash<QString, int> table;
    if (!store.contains(key))
        return table;
    const auto entries = store.stringList(key);
    if (!entries) {
        DebugLog::write("games", key, QStringLiteral("не список — таблица пуста"));
        return table;
    }
    for (const QString& entry : *entries) {
        const qsizetype equals = entry.indexOf(u'=');
        bool ok = false;
        // The sign needs a key before it: "=5" finds it at 0 and an entry without one at -1, and
        // both leave `ok` false. "snake=12" gives the key snake and the value 12; if a key comes
        // twice, the later entry wins.
        const int value = equals > 0 ? entry.mid(equals + 1).toInt(&ok) : 0;
        if (!ok) {
            DebugLog::write("games", key, QStringLiteral("пропущено:"), entry);
            continue;
        }
        table.insert(entry.left(equals), value);
    }
    return table;
}

void storeTable(Defaults& store, const QString& key, const QHash<QString, int>& table)
{
    QStringList entries;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        entries.append(it.key() + u'=' + QString::number(it.value()));
    // A hash lists its keys in no fixed order; sorting makes equal tables give equal lists.
    entries.sort();
    store.set(key, entries);
}

} // namespace

GameStats::GameStats(Defaults& store, QObject* parent)
    : QObject(parent)
    , store_(store)
    , records_(loadTable(store, recordsKey))
    , medals_(loadTable(store, medalsKey))
{
}

int GameStats::record(GameKind kind) const
{
    return records_.value(rawValue(kind), 0);
}

int GameStats::medalCount(GameKind kind) const
{
    return medals_.value(rawValue(kind), 0);
}

GameStats::Submission GameStats::submit(GameKind kind, int score)
{
    Submission result;
    const int old = record(kind);
    // A kind without a record reads as 0, so a first score has to be above 0 to be stored.
    if (old < score) {
        records_.insert(rawValue(kind), score);
        storeTable(store_, recordsKey, records_);
        result.newRecord = true;
    }

    // Judged by this score rather than by the record; award() does nothing unless the count rises,
    // so a weaker game takes no medal away.
    result.newMedals = award(kind, medalsReached(kind, score));
    // The map hub is never played for a score: its medals count passed levels.
    const bool hubMedals = isCityLevel(kind) && !award(GameKind::murburg, medalsReached(GameKind::murburg, passedLevels())).empty();
    if (result.newRecord || !result.newMedals.empty() || hubMedals)
        Q_EMIT changed();

    gainTraining(trainingPerGame);
    if (onPlayed)
        onPlayed();
    return result;
}

int GameStats::passedLevels() const
{
    int passed = 0;
    for (const GameKindChapter& chapter :
         {GameKinds::cityLevels, GameKinds::witchLevels, GameKinds::guardLevels, GameKinds::dragonLevels})
        passed += int(std::count_if(chapter.begin(), chapter.end(), [this](GameKind level) { return record(level) > 0; }));
    return passed;
}

std::vector<int> GameStats::award(GameKind kind, int reached)
{
    const int have = medalCount(kind);
    if (have >= reached)
        return {};
    std::vector<int> earned;
    QStringList names;
    int coins = 0;
    // Starts at the first medal not yet held; the max keeps a negative stored count from indexing
    // below 0. Holding 1 and reaching 3 runs over the indices 1 and 2 and pays 10 + 15 = 25 coins.
    for (int i = std::max(have, 0); i < reached; ++i) {
        earned.push_back(i);
        names.append(GameKinds::medalNames()[i].toLower());
        coins += GameKinds::medalCoins[std::size_t(i)];
    }
    // The new count is kept before the coins are paid, so a callback that asks for medalCount()
    // already sees it.
    medals_.insert(rawValue(kind), reached);
    storeTable(store_, medalsKey, medals_);
    payCoins(coins, title(kind) + QStringLiteral(": ") + names.join(QStringLiteral(", ")));
    return earned;
}

void GameStats::payCoins(int coins, const QString& reason)
{
    if (onMedalCoins) {
        onMedalCoins(coins, reason);
        return;
    }
    QStringList pending = store_.stringList(pendingCoinsKey).value_or(QStringList());
    // The amount comes first and ends at the first blank, so the reason may hold blanks of its
    // own.
    pending.append(QString::number(coins) + u' ' + reason);
    store_.set(pendingCoinsKey, pending);
}

void GameStats::gainTraining(int points)
{
    if (onTraining) {
        onTraining(points);
        return;
    }
    store_.set(pendingTrainingKey, std::min(pendingTraining(store_) + points, mostPendingTraining));
}

void GameStats::handOverPending()
{
    if (onMedalCoins && store_.contains(pendingCoinsKey)) {
        const QStringList pending = store_.stringList(pendingCoinsKey).value_or(QStringList());
        // Removed before the callbacks run, so that a nested call finds nothing to pay a second
        // time.
        store_.remove(pendingCoinsKey);
        for (const QString& entry : pending) {
            const qsizetype blank = entry.indexOf(u' ');
            bool ok = false;
            const int coins = entry.left(blank).toInt(&ok);
            // Without a blank, left(-1) gives the whole entry, which may still parse as a number;
            // the test of `blank` drops such an entry.
            if (ok && blank > 0)
                onMedalCoins(coins, entry.mid(blank + 1));
        }
    }
    if (onTraining && store_.contains(pendingTrainingKey)) {
        const qint64 points = pendingTraining(store_);
        store_.remove(pendingTrainingKey);
        if (points > 0)
            onTraining(int(points));
    }
}
