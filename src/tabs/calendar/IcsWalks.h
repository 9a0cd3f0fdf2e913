#pragma once

#include <libical/ical.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

// Repetition rules walked through libical's iterator, on worker threads.
// Between two occurrences the iterator searches inside one call that only an
// end date can cut short, so every walk has one: the end of the days asked,
// and a rule of seconds, minutes or hours is walked in spans that double,
// each with its own end. Between spans, and between occurrences, a walk
// looks whether it has been told to stop, and then ends: a rule that takes
// too long costs at most about twice its budget.
class IcsWalks {
public:
    // Walks run side by side, so a slow one holds up no other.
    static constexpr int workers = 4;

    struct Walk {
        enum class State { waiting, running, done };
        icalrecurrencetype rule{};
        std::string scale;    // the rule's RSCALE, kept here for the walk
        icaltimetype start{}; // the event's first start, without zone
        icaltimetype low{};   // readings before it are skipped; null from the start
        icaltimetype counted{}; // readings before it do not count to the limit; null: all do
        icaltimetype high{};  // the walk ends after it; null at the rule's end
        // What `run` gives back: done with its readings, or still running at
        // the end of its budget (and told to stop); never run, waiting.
        State state = State::waiting;
        std::vector<icaltimetype> found;
        bool whole = true; // false when it stopped at the limit

        // The rule from its text, RSCALE kept by the walk.
        void setRule(const char* text);
    };

    // Runs the walks side by side, each up to `limit` counted readings; each
    // may take `budget` from when it begins, and one still running then is
    // told to stop and left. Returns when every walk is done or left.
    static void run(std::vector<Walk>& walks, int limit, std::chrono::milliseconds budget);
    // One walk, on the calling thread, until it is done or `stop` is set.
    static void walk(Walk& walk, int limit, const std::atomic<bool>& stop);

    // A counted rule of fixed steps (no BY part) as the same rule ending at
    // its last step: walked so, a later day is reached from the step before
    // it, not through every step counted from the start.
    static void uncount(icalrecurrencetype& rule, const icaltimetype& start);

    // False for a rule no day or time can match (the 30th of February, the
    // 31st of April, the first day of the year in June, second 60 of a rule
    // by seconds…), which libical would look for until its last year.
    static bool canOccur(const icalrecurrencetype& rule);
};
