#pragma once

#include <libical/ical.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <vector>

// Repetition rules walked through libical's iterator, off the main thread.
// Between two occurrences the iterator searches inside one call that only an
// end date can cut short, so every walk has one: the end of the weeks asked,
// and a rule of seconds, minutes or hours is walked in spans that double,
// each with its own end. Between spans, and between occurrences, a walk
// looks whether the caller has stopped waiting, and then ends: a rule that
// takes too long costs at most about twice the wait.
class IcsWalks {
public:
    // Walks run side by side, so a slow one holds up no other.
    static constexpr int workers = 4;

    struct Walk {
        enum class State { waiting, running, done };
        icalrecurrencetype rule{};
        icaltimetype start{}; // the event's first start, without zone
        icaltimetype low{};   // readings before it are skipped; null from the start
        icaltimetype high{};  // the walk ends after it; null at the rule's end
        // What `run` gives back: done with its readings, still running at
        // the end of the budget (and told to stop), or never begun.
        State state = State::waiting;
        std::vector<icaltimetype> found;
        bool whole = true; // false when it stopped at the limit
    };

    // Runs the walks, each up to `limit` readings, waiting at most `budget`.
    static void run(std::vector<Walk>& walks, int limit, std::chrono::milliseconds budget);
    // One walk, on the calling thread, until it is done or `stop` is set.
    static void walk(Walk& walk, int limit, const std::atomic<bool>& stop);

    // False for a rule no day or time can match (the 30th of February, the
    // 31st of April, the first day of the year in June, second 60 of a rule
    // by seconds…), which libical would look for until its last year.
    static bool canOccur(const icalrecurrencetype& rule);
};
