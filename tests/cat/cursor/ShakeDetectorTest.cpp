#include "cat/cursor/ShakeDetector.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Pointer positions every eighth of a second (exact in binary, so the 0.8 s
// and 2 s limits are compared without rounding).
constexpr double tick = 0.125;

struct Sample {
    Point p;
    double t;
};

std::vector<Sample> along(const std::vector<Point>& points, double step = tick)
{
    std::vector<Sample> samples;
    for (std::size_t i = 0; i < points.size(); ++i)
        samples.push_back({points[i], double(i) * step});
    return samples;
}

// Left and right between 0 and `amplitude`, starting at 0.
std::vector<Point> zigzag(double amplitude, int moves)
{
    std::vector<Point> points{{0, 500}};
    for (int i = 1; i <= moves; ++i)
        points.push_back({i % 2 ? amplitude : 0, 500});
    return points;
}

std::vector<double> shakes(const std::vector<Sample>& samples)
{
    ShakeDetector detector;
    std::vector<double> at;
    for (const Sample& s : samples)
        if (detector.add(s.p, s.t))
            at.push_back(s.t);
    return at;
}

TEST(ShakeDetectorTest, FourQuickLongReversalsMakeOneShake)
{
    // Vertical moves between the horizontal ones count for nothing.
    std::vector<Point> withVertical;
    for (const Point& p : zigzag(60, 5)) {
        withVertical.push_back(p);
        withVertical.push_back({p.x, p.y + 80});
    }
    // Steps under a point, however many, never make a swing.
    std::vector<Point> creeping{{0, 0}};
    for (int leg = 0; leg < 6; ++leg)
        for (int i = 0; i < 80; ++i)
            creeping.push_back({creeping.back().x + (leg % 2 ? -0.9 : 0.9), 0});
    // A reversal after only 30 points wipes the three turns before it, so
    // the shake needs four long reversals after it.
    const std::vector<Point> interrupted{{0, 0}, {60, 0}, {0, 0}, {60, 0}, {30, 0}, {60, 0},
                                         {0, 0}, {60, 0}, {0, 0}, {60, 0}, {0, 0}};

    const struct {
        const char* name;
        std::vector<Sample> samples;
        std::vector<double> expected;
    } cases[] = {
        // The first movement is no reversal; the fifth move is the fourth.
        {"four reversals after 60 points", along(zigzag(60, 5)), {5 * tick}},
        {"three reversals", along(zigzag(60, 4)), {}},
        {"exactly 50 points", along(zigzag(50, 5)), {5 * tick}},
        {"49 points", along(zigzag(49, 12)), {}},
        {"vertical moves between", along(withVertical, tick / 2), {5 * tick}},
        {"too slow: 0.3 s a swing", along(zigzag(60, 12), 0.3), {}},
        // Four turns 0.75 s apart from first to last are quick enough.
        {"0.25 s a swing", along(zigzag(60, 12), 0.25), {1.25}},
        {"steps under a point", along(creeping, 0.001), {}},
        {"a short swing between", along(interrupted), {10 * tick}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shakes(c.samples), c.expected);
    }
}

TEST(ShakeDetectorTest, ShakingOnFiresAgainOnlyMoreThanTwoSecondsAfterTheLastShake)
{
    // Shaking without a break for four seconds.
    const std::vector<double> at = shakes(along(zigzag(60, 32)));
    // The first at 0.625 s; the turns counted after it pile up, but the next
    // shake waits until more than 2 s have passed: 2.625 s is not enough.
    EXPECT_EQ(at, (std::vector<double>{0.625, 2.75}));
}

} // namespace
