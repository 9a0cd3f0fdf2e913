#include "tabs/calendar/IcsWalks.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <cstdlib>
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
    using Clock = std::chrono::steady_clock;
    std::mutex lock;
    std::condition_variable ended;
    std::vector<IcsWalks::Walk> walks;
    // Per walk: when a worker began it, and whether it is to stop.
    std::vector<Clock::time_point> began;
    std::unique_ptr<std::atomic<bool>[]> stop;
    std::size_t taken = 0; // walks handed to a worker
    std::size_t over = 0;  // walks done or left
    // The caller has gone: no other walk begins.
    bool left = false;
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

template <std::size_t N>
bool none(const short (&values)[N])
{
    return values[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

// The rule has no BY part of hours or longer.
bool noDayParts(const icalrecurrencetype& rule)
{
    return none(rule.by_hour) && none(rule.by_day) && none(rule.by_month_day) && none(rule.by_year_day) &&
           none(rule.by_week_no) && none(rule.by_month) && none(rule.by_set_pos);
}

// The rule's BY parts only add times inside each of its steps (seconds of a
// minute or an hour, minutes of an hour), so every step is as the rule has it.
bool insideSteps(const icalrecurrencetype& rule)
{
    switch (rule.freq) {
    case ICAL_SECONDLY_RECURRENCE:
        return noDayParts(rule) && none(rule.by_second) && none(rule.by_minute);
    case ICAL_MINUTELY_RECURRENCE:
        return noDayParts(rule) && none(rule.by_minute);
    case ICAL_HOURLY_RECURRENCE:
        return noDayParts(rule);
    default:
        return false;
    }
}

bool before(const icaltimetype& a, const icaltimetype& b)
{
    return icaltime_compare(a, b) < 0;
}

// One span of the walk: the iterator from `from` (told to begin there when
// `setStart`, else `from` stands for the start) up to `until`, counting the
// readings kept from `counted` on, and all it gave. False when the walk is
// over before that: told to stop, at the limit or past `high`.
bool walkSpan(IcsWalks::Walk& w, const icaltimetype& from, bool setStart, const icaltimetype& until, int limit,
              int& produced, int& given, const std::atomic<bool>& stop)
{
    icalrecurrencetype rule = w.rule;
    rule.rscale = w.scale.empty() ? nullptr : w.scale.data();
    rule.until = until;
    icalrecur_iterator* it = icalrecur_iterator_new(rule, setStart ? w.start : from);
    if (!it)
        return false;
    if (setStart)
        icalrecur_iterator_set_start(it, from);
    const bool low = !icaltime_is_null_time(w.low);
    const bool counted = !icaltime_is_null_time(w.counted);
    const bool high = !icaltime_is_null_time(w.high);
    bool going = true;
    for (icaltimetype next = icalrecur_iterator_next(it); !icaltime_is_null_time(next);
         next = icalrecur_iterator_next(it)) {
        ++given;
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
        if ((!counted || !before(next, w.counted)) && ++produced > limit) {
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
        // walk begins at the last step a day before `low`. A rule whose BY
        // parts only add times inside each step (seconds of a minute) has
        // every step as it is: its walk begins at the step before `low`.
        const qint64 step = *unit * std::max<qint64>(w.rule.interval, 1);
        const qint64 ahead = insideSteps(w.rule) && w.scale.empty() ? 1 : daySeconds;
        const qint64 steps = floorDiv(*fromSeconds - ahead - *startSeconds, step);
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
        int given = 0;
        if (!walkSpan(w, from, setStart, until, limit, produced, given, stop) || last)
            return;
        if (counted && given >= w.rule.count)
            return;
        if (stop.load(std::memory_order_relaxed))
            return;
        *span *= 2;
    }
}

void IcsWalks::Walk::setRule(const char* text)
{
    rule = icalrecurrencetype_from_string(text);
    // libical copies RSCALE for the caller to free.
    if (rule.rscale) {
        scale = rule.rscale;
        std::free(rule.rscale);
        rule.rscale = nullptr;
    }
}

void IcsWalks::run(std::vector<Walk>& walks, int limit, std::chrono::milliseconds budget)
{
    if (walks.empty())
        return;
    auto shared = std::make_shared<Shared>();
    shared->walks = walks;
    shared->began.resize(walks.size());
    shared->stop = std::make_unique<std::atomic<bool>[]>(walks.size());
    const auto work = [shared, limit] {
        std::unique_lock guard(shared->lock);
        while (!shared->left && shared->taken < shared->walks.size()) {
            const std::size_t i = shared->taken++;
            Walk& w = shared->walks[i];
            w.state = Walk::State::running;
            shared->began[i] = Shared::Clock::now();
            // The walk is this worker's alone until it is marked done.
            guard.unlock();
            walk(w, limit, shared->stop[i]);
            guard.lock();
            if (shared->stop[i])
                continue; // left by the caller, who counted it over
            w.state = Walk::State::done;
            ++shared->over;
            shared->ended.notify_all();
        }
    };
    const auto hire = [&] { std::thread(work).detach(); };
    for (std::size_t i = 0; i < std::min(walks.size(), std::size_t(workers)); ++i)
        hire();

    std::unique_lock guard(shared->lock);
    while (shared->over < shared->walks.size()) {
        // The next moment a walk under way runs out of its budget; one begun
        // meanwhile is looked at within a budget.
        auto deadline = Shared::Clock::now() + budget;
        for (std::size_t i = 0; i < shared->taken; ++i)
            if (shared->walks[i].state == Walk::State::running && !shared->stop[i])
                deadline = std::min(deadline, shared->began[i] + budget);
        shared->ended.wait_until(guard, deadline);
        const auto now = Shared::Clock::now();
        for (std::size_t i = 0; i < shared->taken; ++i) {
            if (shared->walks[i].state != Walk::State::running || shared->stop[i] ||
                now < shared->began[i] + budget)
                continue;
            // Left to stop at its next look; another worker takes its place,
            // for the one it runs on may be inside a long call of libical's.
            shared->stop[i] = true;
            ++shared->over;
            hire();
        }
    }
    shared->left = true;
    for (std::size_t i = 0; i < walks.size(); ++i) {
        Walk& from = shared->walks[i];
        walks[i].state = from.state;
        if (from.state != Walk::State::done)
            continue;
        walks[i].found = std::move(from.found);
        walks[i].whole = from.whole;
    }
}

void IcsWalks::uncount(icalrecurrencetype& rule, const icaltimetype& start)
{
    if (rule.count <= 0 || !icaltime_is_null_time(rule.until) || rule.rscale || !noDayParts(rule) ||
        !none(rule.by_second) || !none(rule.by_minute))
        return;
    std::optional<qint64> unit = stepUnit(rule.freq);
    if (rule.freq == ICAL_DAILY_RECURRENCE || rule.freq == ICAL_WEEKLY_RECURRENCE)
        unit = (rule.freq == ICAL_WEEKLY_RECURRENCE ? 7 : 1) * daySeconds;
    const std::optional<qint64> first = secondsOf(start);
    if (!unit || !first || (start.is_date && *unit < daySeconds))
        return;
    // A thousand years at most: far past libical's last year.
    const qint64 steps = std::min(qint64(rule.count - 1) * std::max<qint64>(rule.interval, 1),
                                  1000LL * 366 * daySeconds / *unit);
    const icaltimetype until = readingAt(*first + steps * *unit, start.is_date);
    rule.count = 0;
    // Past libical's last year the rule gives nothing more anyway.
    if (until.year <= lastYear)
        rule.until = until;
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
