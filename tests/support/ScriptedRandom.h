#pragma once

#include "platform/core/Random.h"

#include <deque>
#include <initializer_list>

// Draws given by the test, in order; once they run out, a seeded sequence.
class ScriptedRandom final : public Random {
public:
    explicit ScriptedRandom(std::initializer_list<double> units = {}, std::uint64_t seed = 1)
        : units_(units), fallback_(seed)
    {
    }

    void push(double unit) { units_.push_back(unit); }
    // The draw that makes integer(lo, hi) give `value`.
    void pushInteger(int value, int lo, int hi) { units_.push_back((value - lo + 0.5) / double(hi - lo + 1)); }
    int remaining() const { return int(units_.size()); }
    int drawn() const { return drawn_; }

    double unit() override
    {
        ++drawn_;
        if (units_.empty())
            return fallback_.unit();
        const double u = units_.front();
        units_.pop_front();
        return u;
    }

private:
    std::deque<double> units_;
    SeededRandom fallback_;
    int drawn_ = 0;
};
