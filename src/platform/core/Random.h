#pragma once

#include <cstdint>
#include <iterator>
#include <random>
#include <utility>

// Where models get chance from. Every draw goes through unit(), so a test can
// script exact draws and a seed replays the same life.
class Random {
public:
    virtual ~Random() = default;

    // A value in [0, 1).
    virtual double unit() = 0;

    // A value in [lo, hi).
    double uniform(double lo, double hi) { return lo + unit() * (hi - lo); }
    // A whole number in [lo, hi], both ends included.
    int integer(int lo, int hi);
    // True with probability p.
    bool chance(double p) { return unit() < p; }

    template <class Container>
    auto& pick(Container& items)
    {
        auto it = std::begin(items);
        std::advance(it, integer(0, int(std::size(items)) - 1));
        return *it;
    }

    // Puts the items in a random order, every order as likely.
    template <class Container>
    void shuffle(Container& items)
    {
        using std::swap;
        for (int i = int(std::size(items)) - 1; i > 0; --i)
            swap(items[std::size_t(i)], items[std::size_t(integer(0, i))]);
    }
};

class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
    // Seeded from the system's entropy source.
    SeededRandom();

    double unit() override;

private:
    std::mt19937_64 engine_;
};
