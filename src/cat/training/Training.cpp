/*
 * Keeps a running total of points, derives the level from it, and saves the total and the day's
 * share in the settings. The constructor restores them, falling back to zero for a count that
 * can't be read; after that `gain` is the one place that adds points. Level, progress and points
 * to the next level are worked out from the total at each call, so they can't disagree with it.
 */
#include "cat/training/Training.h"

#include "platform/log/DebugLog.h"
#include "platform/storage/Defaults.h"
#include "platform/time/CalendarDays.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString xpKey = QStringLiteral("training.xp");
const QString todayKey = QStringLiteral("training.today");
const QString dayKey = QStringLiteral("training.day");
const QString sinceKey = QStringLiteral("training.since");
const QString dayFormat = QStringLiteral("yyyy-MM-dd");

// A stored count: whole and not negative, or nothing.
std::optional<qint64> count(const Defaults& store, const QString& key)
{
    if (const std::optional<qint64> n = store.integer(key))
        return *n >= 0 ? n : std::nullopt;
    // A real that holds a whole number counts; the store keeps what it is given.
    const std::optional<double> r = store.real(key);
    // The bound lies below the largest qint64 (about 9.22e18), so the cast can't overflow; NaN
    // fails the comparisons.
    if (r && *r >= 0 && *r < 9e18 && std::floor(*r) == *r)
        return qint64(*r);
    return std::nullopt;
}

} // namespace

Training::Training(Clock& clock, Defaults& defaults, QObject* parent)
    : QObject(parent)
    , clock_(clock)
    , defaults_(defaults)
{
    if (defaults_.contains(xpKey)) {
        if (const std::optional<qint64> xp = count(defaults_, xpKey))
            xp_ = *xp;
        else
            DebugLog::write("training", "опыт в настройках не читается — считаю с нуля");
    }

    if (const std::optional<QDateTime> since = defaults_.date(sinceKey); since && since->isValid()) {
        since_ = *since;
    } else {
        // A missing start is normal on a first run, so only a stored value that can't be read is
        // logged.
        if (defaults_.contains(sinceKey))
            DebugLog::write("training", "начало обучения в настройках не читается — считаю с сегодняшнего дня");
        since_ = clock_.now();
        defaults_.set(sinceKey, since_);
    }

    const std::optional<QString> day = defaults_.string(dayKey);
    if (defaults_.contains(dayKey) && (!day || !QDate::fromString(*day, dayFormat).isValid()))
        DebugLog::write("training", "день обучения в настройках не читается — день считается новым");
    // A count from another day, or one whose day can't be read, is passed over and `today_` stays
    // 0.
    if (day == dayText() && defaults_.contains(todayKey)) {
        const std::optional<qint64> today = defaults_.integer(todayKey);
        const qint64 kept = std::clamp<qint64>(today.value_or(0), 0, dailyCap);
        if (!today || kept != *today)
            DebugLog::write("training", "опыт за сегодня вне 0…150 — взято", kept);
        today_ = int(kept);
    }
}

QString Training::dayText() const
{
    return clock_.localNow().date().toString(dayFormat);
}

int Training::levelFor(qint64 xp)
{
    int level = 1;
    while (level < topLevel && xp >= levelStart(level + 1))
        ++level;
    return level;
}

qint64 Training::levelStart(int level)
{
    // Each level takes 20 points more than the one before: level 2 starts at 20, level 3 at 60,
    // level 10 at 900.
    return 10 * qint64(level - 1) * level;
}

double Training::progress() const
{
    const int l = level();
    if (l >= topLevel)
        return 1;
    // At 35 points the level is 2, and (35 - 20) / (60 - 20) gives 0.375.
    return double(xp_ - levelStart(l)) / double(levelStart(l + 1) - levelStart(l));
}

qint64 Training::toNext() const
{
    const int l = level();
    return l >= topLevel ? 0 : levelStart(l + 1) - xp_;
}

int Training::days() const
{
    const std::optional<qint64> d = CalendarDays::daysBetween(since_, clock_.now(), clock_.timeZone());
    // The starting day counts as 1; a clock set back to before the start also gives 1.
    return d ? int(std::clamp<qint64>(*d + 1, 1, std::numeric_limits<int>::max())) : 1;
}

void Training::gain(int points)
{
    const QString day = dayText();
    if (defaults_.string(dayKey) != day) {
        defaults_.set(dayKey, day);
        if (today_ != 0) {
            today_ = 0;
            Q_EMIT changed();
        }
    }
    // With 140 gained today, 25 points add only 10; at the cap, or for zero or negative points,
    // nothing is added.
    const int room = std::min(dailyCap - today_, points);
    if (room <= 0)
        return;
    const int before = level();
    // A total near the top of the range stays there rather than wrapping.
    xp_ = xp_ > std::numeric_limits<qint64>::max() - room ? std::numeric_limits<qint64>::max() : xp_ + room;
    today_ += room;
    defaults_.set(xpKey, xp_);
    defaults_.set(todayKey, qint64(today_));
    Q_EMIT changed();
    const int after = level();
    DebugLog::write("training", QStringLiteral("+%1 опыта, всего").arg(room), xp_, "уровень", after);
    if (after <= before || !onLevelUp)
        return;
    QList<Trick> unlocked;
    // One gain can cross several levels: 150 points from zero pass the starts at 20, 60 and 120
    // and reach level 4, so the tricks of levels 2 to 4 are gathered together.
    for (const Trick trick : allCases<Trick>())
        if (unlockLevel(trick) > before && unlockLevel(trick) <= after)
            unlocked.append(trick);
    onLevelUp(after, unlocked);
}
