#include "tabs/calendar/IcsWalks.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace {

// What the workers and the caller share; the caller may leave before they end.
struct Shared {
    std::mutex lock;
    std::condition_variable ended;
    std::vector<IcsWalks::Walk> walks;
    std::vector<std::string> scales; // the rules' RSCALE texts, owned here
    std::size_t taken = 0;           // walks handed to a worker
    std::size_t finished = 0;
    // The caller has gone: walks under way end at their next look, and no
    // other begins.
    std::atomic<bool> stop = false;
};

constexpr qint64 daySeconds = 86400;
// libical gives nothing after this year.
constexpr int lastYear = 2582;
// A rule of seconds, minutes or hours is first walked this many of its steps far.
constexpr qint64 firstSteps = 3600;

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - (a % b < 0 ? 1 : 0);
}

// A reading as seconds on a clock without zones or summer time, as libical
// counts; none for a date Qt's calendar has not (the year 0).
std::optional<qint64> secondsOf(const icaltimetype& t)
{
    const QDate date(t.year, t.month, t.day);
    if (!date.isValid())
        return std::nullopt;
    const qint64 time = t.is_date ? 0 : t.hour * 3600 + t.minute * 60 + t.second;
    return (date.toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * daySeconds + time;
}

icaltimetype readingAt(qint64 seconds, bool date)
{
    const qint64 days = floorDiv(seconds, daySeconds);
    const QDate day = QDate(1970, 1, 1).addDays(days);
    icaltimetype reading = icaltime_null_time();
    reading.year = day.year();
    reading.month = day.month();
    reading.day = day.day();
    reading.is_date = date ? 1 : 0;
    if (!date) {
        const qint64 rest = seconds - days * daySeconds;
        reading.hour = int(rest / 3600);
        reading.minute = int(rest / 60 % 60);
        reading.second = int(rest % 60);
    }
    return reading;
}

// Seconds in one step of a rule of seconds, minutes or hours; none for days and longer.
std::optional<qint64> stepUnit(icalrecurrencetype_frequency frequency)
{
    switch (frequency) {
    case ICAL_SECONDLY_RECURRENCE:
        return 1;
    case ICAL_MINUTELY_RECURRENCE:
        return 60;
    case ICAL_HOURLY_RECURRENCE:
        return 3600;
    default:
        return std::nullopt;
    }
}

bool before(const icaltimetype& a, const icaltimetype& b)
{
    return icaltime_compare(a, b) < 0;
}

// One span of the walk: the iterator from `from` (told to begin there when
// `setStart`, else `from` stands for the start) up to `until`, counting the
// readings kept. False when the walk is over before that: told to stop, at
// the limit or past `high`.
bool walkSpan(IcsWalks::Walk& w, const icaltimetype& from, bool setStart, const icaltimetype& until, int limit,
              int& produced, const std::atomic<bool>& stop)
{
    icalrecurrencetype rule = w.rule;
    rule.until = until;
    icalrecur_iterator* it = icalrecur_iterator_new(rule, setStart ? w.start : from);
    if (!it)
        return false;
    if (setStart)
        icalrecur_iterator_set_start(it, from);
    const bool low = !icaltime_is_null_time(w.low);
    const bool high = !icaltime_is_null_time(w.high);
    bool going = true;
    for (icaltimetype next = icalrecur_iterator_next(it); !icaltime_is_null_time(next);
         next = icalrecur_iterator_next(it)) {
        if (stop.load(std::memory_order_relaxed)) {
            going = false;
            break;
        }
        if (low && before(next, w.low))
            continue;
        if (high && before(w.high, next)) {
            going = false;
            break;
        }
        if (++produced > limit) {
            w.whole = false;
            going = false;
            break;
        }
        next.zone = nullptr;
        w.found.push_back(next);
    }
    icalrecur_iterator_free(it);
    return going;
}

// Values of a BY… list, which ends at the array's end or at the end mark.
template <std::size_t N, typename Each>
bool forEach(const short (&values)[N], Each each)
{
    bool any = false;
    for (std::size_t i = 0; i < N && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        each(values[i]);
        any = true;
    }
    return any;
}

bool leap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

void IcsWalks::walk(Walk& w, int limit, const std::atomic<bool>& stop)
{
    // A counted rule is walked from its beginning, where its count begins.
    const bool counted = w.rule.count > 0;
    const bool later = !counted && !icaltime_is_null_time(w.low) && before(w.start, w.low);
    const std::optional<qint64> unit = stepUnit(w.rule.freq);
    icaltimetype from = later ? w.low : w.start;
    std::optional<qint64> fromSeconds = secondsOf(from);
    bool setStart = later;
    if (const std::optional<qint64> startSeconds = secondsOf(w.start);
        later && unit && fromSeconds && startSeconds && !w.start.is_date) {
        // Told where to begin, libical's walk of hours, minutes or seconds
        // leaves the rule's steps. With a step of the rule as its start, the
        // rule gives the same times, on its own steps, from the day after
        // that start (on the start's day itself libical may skip some): the
        // walk begins at the last step a day before `low`.
        const qint64 step = *unit * std::max<qint64>(w.rule.interval, 1);
        const qint64 steps = floorDiv(*fromSeconds - daySeconds - *startSeconds, step);
        fromSeconds = *startSeconds + std::max<qint64>(steps, 0) * step;
        from = readingAt(*fromSeconds, false);
        setStart = false;
    }
    // The walk's end: the weeks asked, or the rule's own, whichever comes first.
    icaltimetype end = w.high;
    if (!icaltime_is_null_time(w.rule.until) && (icaltime_is_null_time(end) || before(w.rule.until, end)))
        end = w.rule.until;

    std::optional<qint64> span;
    if (unit && fromSeconds)
        span = firstSteps * *unit;
    for (;;) {
        icaltimetype until = end;
        bool last = true;
        if (span) {
            const icaltimetype spanEnd = readingAt(*fromSeconds + *span, from.is_date);
            if (spanEnd.year <= lastYear && (icaltime_is_null_time(end) || before(spanEnd, end))) {
                until = spanEnd;
                last = false;
            }
        }
        // Each span walks again from the beginning, so what came before it counts.
        w.found.clear();
        int produced = 0;
        if (!walkSpan(w, from, setStart, until, limit, produced, stop) || last)
            return;
        if (counted && produced >= w.rule.count)
            return;
        if (stop.load(std::memory_order_relaxed))
            return;
        *span *= 2;
    }
}

void IcsWalks::run(std::vector<Walk>& walks, int limit, std::chrono::milliseconds budget)
{
    if (walks.empty())
        return;
    auto shared = std::make_shared<Shared>();
    shared->walks = walks;
    shared->scales.reserve(walks.size());
    for (Walk& w : shared->walks) {
        if (!w.rule.rscale)
            continue;
        shared->scales.emplace_back(w.rule.rscale);
        w.rule.rscale = shared->scales.back().data();
    }
    const auto work = [shared, limit] {
        for (;;) {
            std::unique_lock guard(shared->lock);
            if (shared->stop || shared->taken == shared->walks.size())
                return;
            Walk& w = shared->walks[shared->taken++];
            w.state = Walk::State::running;
            // The walk is this worker's alone until it is marked done.
            guard.unlock();
            walk(w, limit, shared->stop);
            guard.lock();
            w.state = Walk::State::done;
            ++shared->finished;
            shared->ended.notify_all();
        }
    };
    for (std::size_t i = 0; i < std::min(walks.size(), std::size_t(workers)); ++i)
        std::thread(work).detach();

    std::unique_lock guard(shared->lock);
    shared->ended.wait_for(guard, budget, [&] { return shared->finished == shared->walks.size(); });
    shared->stop = true;
    for (std::size_t i = 0; i < walks.size(); ++i) {
        Walk& from = shared->walks[i];
        walks[i].state = from.state;
        if (from.state != Walk::State::done)
            continue;
        walks[i].found = std::move(from.found);
        walks[i].whole = from.whole;
    }
}

bool IcsWalks::canOccur(const icalrecurrencetype& rule)
{
    // Other calendars' months and days are not judged here.
    if (rule.rscale && std::string(rule.rscale) != "GREGORIAN")
        return true;
    // libical's clock has no second 60, leap or not: a rule by seconds that
    // keeps only second 60 is matched on no day.
    bool someSecond = false;
    const bool bySecond = forEach(rule.by_second, [&](short s) { someSecond = someSecond || (s >= 0 && s < 60); });
    if (rule.freq == ICAL_SECONDLY_RECURRENCE && bySecond && !someSecond)
        return false;

    std::array<bool, 13> months{};
    std::array<bool, 63> monthDays{}; // -31…31, shifted by 31
    std::array<bool, 733> yearDays{}; // -366…366, shifted by 366
    std::array<bool, 8> weekdays{};   // 1 Sunday … 7 Saturday
    const auto mark = [](auto& table, int index) {
        if (index >= 0 && index < int(table.size()))
            table[std::size_t(index)] = true;
    };
    const bool byMonth = forEach(rule.by_month, [&](short m) { mark(months, icalrecurrencetype_month_month(m)); });
    const bool byMonthDay = forEach(rule.by_month_day, [&](short d) { mark(monthDays, d + 31); });
    const bool byYearDay = forEach(rule.by_year_day, [&](short d) { mark(yearDays, d + 366); });
    const bool byDay =
        forEach(rule.by_day, [&](short d) { mark(weekdays, int(icalrecurrencetype_day_day_of_week(d))); });
    if (!byMonth && !byMonthDay && !byYearDay && !byDay)
        return true;

    // The Gregorian calendar repeats its days and weekdays every 400 years.
    static constexpr std::array<int, 12> lengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int weekday = 7; // 1 January 2000 was a Saturday
    for (int year = 2000; year < 2400; ++year) {
        const int yearLength = leap(year) ? 366 : 365;
        int yearDay = 0;
        for (int month = 1; month <= 12; ++month) {
            const int length = lengths[std::size_t(month - 1)] + (month == 2 && leap(year) ? 1 : 0);
            for (int day = 1; day <= length; ++day, ++yearDay, weekday = weekday % 7 + 1) {
                if (byMonth && !months[std::size_t(month)])
                    continue;
                if (byMonthDay && !monthDays[std::size_t(day + 31)] && !monthDays[std::size_t(day - length - 1 + 31)])
                    continue;
                if (byYearDay && !yearDays[std::size_t(yearDay + 1 + 366)] &&
                    !yearDays[std::size_t(yearDay - yearLength + 366)])
                    continue;
                if (byDay && !weekdays[std::size_t(weekday)])
                    continue;
                return true;
            }
        }
    }
    return false;
}
