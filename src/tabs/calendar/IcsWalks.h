#pragma once

#include <libical/ical.h>

#include <chrono>
#include <cstddef>
#include <vector>

// Repetition rules walked through libical's iterator, off the main thread.
// Between two occurrences the iterator may search for centuries inside one
// call nobody can interrupt, so the caller waits only so long: a walk still
// running then is left to end on its own, and its answer is never read.
class IcsWalks {
public:
    // Walks run side by side, so one that never ends holds up no other.
    static constexpr int workers = 4;

    struct Walk {
        enum class State { waiting, running, done };
        icalrecurrencetype rule{};
        icaltimetype start{}; // the event's first start, without zone
        icaltimetype low{};   // readings before it are skipped; null from the start
        icaltimetype high{};  // the walk ends after it; null at the rule's end
        // What `run` gives back: done with its readings, still running at
        // the end of the budget, or never begun.
        State state = State::waiting;
        std::vector<icaltimetype> found;
        bool whole = true; // false when it stopped at the limit
    };

    // Runs the walks, each up to `limit` readings, waiting at most `budget`.
    static void run(std::vector<Walk>& walks, int limit, std::chrono::milliseconds budget);

    // False for a rule no day can match (the 30th of February, the 31st of
    // April, the first day of the year in June…), which libical would look
    // for until its last year.
    static bool canOccur(const icalrecurrencetype& rule);
};
