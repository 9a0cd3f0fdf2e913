#include "tabs/timers/CatTimer.h"

#include "platform/core/PublishChange.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Defaults.h"
#include "platform/storage/StoredFile.h"
#include "platform/time/Clock.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

const QString stateKey = QStringLiteral("timer.state");
const QString soundKey = QStringLiteral("timer.sound");
const QString lastKey = QStringLiteral("timer.last");

// Timers ending this close together end in one check with one ring.
constexpr qint64 finishSlackMs = 300;
constexpr double fireTolerance = 0.2;
// Platform timers count no time while the machine sleeps, so a wait is never
// longer than this: a timer that ended during sleep ends soon after waking,
// not only once its whole remaining wait has passed awake.
constexpr double longestWait = 60;
constexpr double ringTolerance = 0.1;

QString quoted(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The names as the log shows a list of texts: ["Чай", "Кофе"].
QString namesText(const QList<RunningTimer>& timers)
{
    QStringList names;
    for (const RunningTimer& t : timers)
        names << quoted(t.name);
    return QLatin1Char('[') + names.join(QLatin1String(", ")) + QLatin1Char(']');
}

double secondsBetween(const QDateTime& from, const QDateTime& to)
{
    return double(from.msecsTo(to)) / 1000.0;
}

QDateTime later(const QDateTime& time, double seconds)
{
    return time.addMSecs(std::llround(seconds * 1000.0));
}

// The last length set in the timers tab; a stored length out of range reads as the default.
qint64 storedLastSeconds(const Defaults& defaults)
{
    const qint64 seconds = defaults.integer(lastKey).value_or(300);
    return std::abs(double(seconds)) <= RunningTimer::longest ? seconds : 300;
}

} // namespace

CatTimer::CatTimer(Clock& clock, Scheduler& scheduler, Defaults& defaults, QObject* parent)
    : QObject(parent)
    , clock_(clock)
    , scheduler_(scheduler)
    , defaults_(defaults)
    , sound_(defaults.string(soundKey).value_or(QStringLiteral("Glass")))
    , lastSeconds_(storedLastSeconds(defaults))
{
    restore();
    schedule();
}

CatTimer::~CatTimer()
{
    // A global key left grabbed would swallow every Space press on the desktop.
    if (holdsSpace_ && releaseSpaceKey)
        releaseSpaceKey();
}

void CatTimer::restore()
{
    const std::optional<Defaults::Value> stored = defaults_.value(stateKey);
    if (!stored)
        return;
    const QByteArray* bytes = std::get_if<QByteArray>(&*stored);
    std::optional<SavedRead> read = bytes ? readSaved(*bytes) : std::nullopt;
    const bool nothingRead = !read || (read->saved.timers.isEmpty() && read->saved.favorites.isEmpty() &&
                                       read->saved.recent.isEmpty() && read->skipped > 0);
    if (nothingRead) {
        const QString* text = std::get_if<QString>(&*stored);
        const QByteArray raw = bytes ? *bytes : text ? text->toUtf8() : QByteArray();
        if (const std::optional<QString> copy = keepAside(raw, {})) {
            defaults_.remove(stateKey);
            notices_.tell(QStringLiteral("таймеры не читаются — отложил их"),
                          QStringLiteral("сохранённые таймеры не читаются — отложил их в %1 и начинаю с чистого листа")
                              .arg(*copy));
        }
        return;
    }
    // One bad timer hides no other: the good ones come back, the stored text
    // stays whole in a copy, and what was read replaces it, so the next start
    // has nothing to tell again. Without a copy the stored text stays as it is.
    bool replace = false;
    if (read->skipped > 0) {
        const QString what = QStringLiteral("пропущено непонятных записей: %1").arg(read->skipped);
        if (const std::optional<QString> copy = keepAside(*bytes, what)) {
            replace = true;
            notices_.tell(QStringLiteral("таймеры: пропустил непонятных записей: %1").arg(read->skipped),
                          QStringLiteral("таймеры: ") + what + QStringLiteral(" — копия в ") + *copy);
        }
    }

    const QDateTime now = clock_.now();
    QList<RunningTimer> missed;
    for (RunningTimer& t : read->saved.timers)
        (t.end && *t.end <= now ? missed : timers_).append(std::move(t));
    favorites_ = std::move(read->saved.favorites);
    recent_ = std::move(read->saved.recent);
    if (missed.isEmpty()) {
        if (replace)
            save();
        return;
    }

    DebugLog::write(QStringLiteral("timer"), "время вышло, пока программа была закрыта", namesText(missed));
    // Saved at once, so a second start does not report them again.
    save();
    // The hub sets its callbacks right after creating the engine.
    scheduler_.post(0, this, [this, missed] {
        if (onMissed)
            onMissed(missed);
    });
}

// What cannot be read is kept beside the data, so the next save does not
// silently replace the only copy of the user's timers. `what` was left out of
// what was read; empty when nothing was read. Gives the copy's path.
std::optional<QString> CatTimer::keepAside(const QByteArray& stored, const QString& what)
{
    const QString path = StoredFile::asidePath(AppPaths::dataFolder() + QStringLiteral("/timer-state"), clock_, u".json");
    // Only a copy written whole lets the stored value go.
    if (!AtomicFile::write(path, stored)) {
        DebugLog::write(QStringLiteral("timer"), "сохранённые таймеры не читаются; отложить не удалось:", path);
        return std::nullopt;
    }
    if (what.isEmpty())
        DebugLog::write(QStringLiteral("timer"), "сохранённые таймеры не читаются; отложены в", path);
    else
        DebugLog::write(QStringLiteral("timer"), QStringLiteral("сохранённые таймеры:"), what,
                        QStringLiteral("копия в"), path);
    return path;
}

void CatTimer::save()
{
    defaults_.set(stateKey, Saved{timers_, favorites_, recent_}.toJson());
}

void CatTimer::schedule()
{
    fire_.cancel();
    std::optional<QDateTime> earliest;
    for (const RunningTimer& t : timers_)
        if (t.end && (!earliest || *t.end < *earliest))
            earliest = t.end;
    if (!earliest)
        return;
    const double delay = std::clamp(secondsBetween(clock_.now(), *earliest), 0.0, longestWait);
    fire_ = scheduler_.after(delay, [this] { finishDue(); }, fireTolerance);
}

void CatTimer::finishDue()
{
    const QDateTime limit = clock_.now().addMSecs(finishSlackMs);
    QList<RunningTimer> finished;
    QList<RunningTimer> rest;
    for (const RunningTimer& t : timers_)
        (t.end && *t.end <= limit ? finished : rest).append(t);
    if (finished.isEmpty()) {
        schedule();
        return;
    }

    const bool shown = showsClock();
    setTimers(rest);
    schedule();
    save();
    DebugLog::write(QStringLiteral("timer"), "время вышло", namesText(finished));
    ring(finished.first().color);
    notifyShowsClock(shown);
    if (onFinish)
        onFinish(finished);
}

void CatTimer::ring(qint64 color)
{
    setRingColor(color);
    ringStarted_ = clock_.uptime();
    play();
    ringLoop_ = scheduler_.every(ringPeriod, [this] { ringTick(); }, ringTolerance);
    if (!holdsSpace_ && holdSpaceKey)
        holdsSpace_ = holdSpaceKey([self = QPointer<CatTimer>(this)] {
            if (self)
                self->silence();
        });
}

void CatTimer::ringTick()
{
    if (clock_.uptime() - ringStarted_ >= ringLimit)
        silence();
    else
        play();
}

void CatTimer::play()
{
    if (sound_.isEmpty())
        return;
    if (playSound) {
        playSound(sound_);
        return;
    }
    if (!toldNoSound_) {
        toldNoSound_ = true;
        DebugLog::write(QStringLiteral("timer"), "звук звонка не подключён:", sound_);
    }
}

void CatTimer::silence()
{
    if (!ringColor_)
        return;
    const bool shown = showsClock();
    ringLoop_.cancel();
    if (holdsSpace_) {
        holdsSpace_ = false;
        if (releaseSpaceKey)
            releaseSpaceKey();
    }
    setRingColor(std::nullopt);
    DebugLog::write(QStringLiteral("timer"), "звонок выключен");
    notifyShowsClock(shown);
}

std::optional<QUuid> CatTimer::start(const TimerPreset& preset)
{
    if (preset.seconds < 1)
        return std::nullopt;
    const bool shown = showsClock();
    const RunningTimer timer{QUuid::createUuid(), preset.name, preset.color, preset.seconds,
                             double(preset.seconds), clock_.now().addSecs(preset.seconds), 0};
    setTimers(timers_ + QList<RunningTimer>{timer});

    QList<TimerPreset> recent = recent_;
    recent.removeAll(preset);
    recent.prepend(preset);
    if (recent.size() > maxRecent)
        recent.resize(maxRecent);
    setRecent(std::move(recent));

    DebugLog::write(QStringLiteral("timer"), "старт", preset.name, preset.seconds, "с");
    schedule();
    save();
    notifyShowsClock(shown);
    return timer.id;
}

void CatTimer::pause(const QUuid& id)
{
    const QDateTime now = clock_.now();
    const bool known = changeTimer(id, [&](RunningTimer& t) {
        if (!t.end)
            return;
        // Never less than a second, so a resumed timer still gets to ring.
        t.left = std::max(1.0, secondsBetween(now, *t.end));
        t.end.reset();
    });
    if (!known)
        return;
    schedule();
    save();
}

void CatTimer::resume(const QUuid& id)
{
    const QDateTime now = clock_.now();
    const bool known = changeTimer(id, [&](RunningTimer& t) {
        if (t.end)
            return;
        t.end = later(now, t.left);
        t.left = 0;
    });
    if (!known)
        return;
    schedule();
    save();
}

void CatTimer::add(const QUuid& id, qint64 seconds)
{
    const bool known = changeTimer(id, [&](RunningTimer& t) {
        t.total += double(seconds);
        if (t.end)
            t.end = t.end->addSecs(seconds);
        else
            t.left += double(seconds);
    });
    if (!known)
        return;
    schedule();
    save();
}

void CatTimer::stop(const QUuid& id)
{
    const bool shown = showsClock();
    QList<RunningTimer> rest = timers_;
    rest.removeIf([&](const RunningTimer& t) { return t.id == id; });
    setTimers(std::move(rest));
    schedule();
    save();
    notifyShowsClock(shown);
}

void CatTimer::setColor(const QUuid& id, qint64 color)
{
    if (!changeTimer(id, [&](RunningTimer& t) { t.color = color; }))
        return;
    schedule();
    save();
}

void CatTimer::toggleFavorite(const TimerPreset& preset)
{
    QList<TimerPreset> favorites = favorites_;
    const qsizetype at = favorites.indexOf(preset);
    if (at >= 0)
        favorites.removeAt(at);
    else
        favorites.append(preset);
    setFavorites(std::move(favorites));
    save();
}

void CatTimer::forget(const TimerPreset& preset)
{
    QList<TimerPreset> recent = recent_;
    recent.removeAll(preset);
    setRecent(std::move(recent));
    save();
}

qint64 CatTimer::nextColor() const
{
    for (qint64 c = 0; c < qint64(rgb.size()); ++c)
        if (std::none_of(timers_.begin(), timers_.end(), [c](const RunningTimer& t) { return t.color == c; }))
            return c;
    return timers_.size() % qint64(rgb.size());
}

std::optional<RunningTimer> CatTimer::nearest() const
{
    const RunningTimer* best = nullptr;
    for (const RunningTimer& t : timers_)
        if (t.end && (!best || *t.end < *best->end))
            best = &t;
    if (best)
        return *best;
    if (!timers_.isEmpty())
        return timers_.first();
    return std::nullopt;
}

void CatTimer::setSound(const QString& name)
{
    defaults_.set(soundKey, name);
    publishChange(*this, &CatTimer::soundChanged, sound_, name);
}

void CatTimer::setLastSeconds(qint64 seconds)
{
    defaults_.set(lastKey, seconds);
    publishChange(*this, &CatTimer::lastSecondsChanged, lastSeconds_, seconds);
}

bool CatTimer::changeTimer(const QUuid& id, const std::function<void(RunningTimer&)>& change)
{
    QList<RunningTimer> timers = timers_;
    const auto it = std::find_if(timers.begin(), timers.end(), [&](const RunningTimer& t) { return t.id == id; });
    if (it == timers.end())
        return false;
    change(*it);
    setTimers(std::move(timers));
    return true;
}

void CatTimer::setTimers(QList<RunningTimer> timers)
{
    publishChange(*this, &CatTimer::timersChanged, timers_, std::move(timers));
}

void CatTimer::setFavorites(QList<TimerPreset> favorites)
{
    publishChange(*this, &CatTimer::favoritesChanged, favorites_, std::move(favorites));
}

void CatTimer::setRecent(QList<TimerPreset> recent)
{
    publishChange(*this, &CatTimer::recentChanged, recent_, std::move(recent));
}

void CatTimer::setRingColor(std::optional<qint64> color)
{
    publishChange(*this, &CatTimer::ringColorChanged, ringColor_, color);
}

void CatTimer::notifyShowsClock(bool before)
{
    if (showsClock() != before)
        Q_EMIT showsClockChanged(!before);
}
