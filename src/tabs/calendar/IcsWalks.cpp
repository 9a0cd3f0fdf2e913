#include "tabs/calendar/IcsWalks.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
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
    bool left = false; // the caller has gone: begin no more walks
};

void walkOne(IcsWalks::Walk& w, int limit)
{
    icalrecur_iterator* it = icalrecur_iterator_new(w.rule, w.start);
    if (!it)
        return;
    const bool low = !icaltime_is_null_time(w.low);
    const bool high = !icaltime_is_null_time(w.high);
    if (low && icaltime_compare(w.low, w.start) > 0)
        icalrecur_iterator_set_start(it, w.low);
    int produced = 0;
    for (icaltimetype next = icalrecur_iterator_next(it); !icaltime_is_null_time(next);
         next = icalrecur_iterator_next(it)) {
        if (++produced > limit) {
            w.whole = false;
            break;
        }
        if (low && icaltime_compare(next, w.low) < 0)
            continue;
        if (high && icaltime_compare(next, w.high) > 0)
            break;
        next.zone = nullptr;
        w.found.push_back(next);
    }
    icalrecur_iterator_free(it);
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
            if (shared->left || shared->taken == shared->walks.size())
                return;
            Walk& w = shared->walks[shared->taken++];
            w.state = Walk::State::running;
            // The walk is this worker's alone until it is marked done.
            guard.unlock();
            walkOne(w, limit);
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

bool IcsWalks::canOccur(const icalrecurrencetype& rule)
{
    // Other calendars' months and days are not judged here.
    if (rule.rscale && std::string(rule.rscale) != "GREGORIAN")
        return true;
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
