#pragma once

#include "expression/effects/EffectSquares.h"
#include "platform/core/Geometry.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

// One firework in 51 frames: a rocket with a fading trail rises from the
// launch point over 15 frames, bursts with a white flash, and two rings of
// sparks fly out, fall, twinkle and fade.
class FireworksView : public QWidget {
    Q_OBJECT
public:
    static constexpr int burstFrame = 15;

    // Green, violet, orange (also the trail), pink, yellow (also the rocket's head).
    static constexpr std::array<std::uint32_t, 5> palette{0x7CE05C, 0xB07CF0, 0xF8A040, 0xFF7AD0, 0xF8E070};

    struct Spark {
        // Direction times speed, in burst radii.
        double dx = 0;
        double dy = 0;
        int color = 0; // into the palette
        int twinkle = 0; // blink phase, 0 to 2
    };

    // The generator behind every firework's pattern: 64-bit linear
    // congruential steps (Knuth's MMIX constants).
    struct Generator {
        std::uint64_t state;
        std::uint64_t step() { return state = state * 6364136223846793005u + 1442695040888963407u; }
        // From 0 up to but excluding 1.
        double draw() { return double(step() >> 33) / 2147483648.0; }
    };

    explicit FireworksView(QWidget* parent = nullptr);

    // Points in model coordinates: the launch, the burst and the panel's origin.
    Point from() const { return from_; }
    Point to() const { return to_; }
    Point origin() const { return origin_; }
    int frameNo() const { return frameNo_; }
    const std::vector<Spark>& sparks() const { return sparks_; }
    void setPath(Point from, Point to);
    void setOrigin(Point origin);
    void setFrameNo(int frameNo);
    // The 34 sparks of one firework: 22 in the outer ring, 12 in the inner,
    // each ring in a colour of its own.
    void makeSparks(std::uint64_t seed);

    // Where the rocket is `t` frames after the launch (an ease-out over 15 frames).
    static Point rocketAt(Point from, Point to, double t);

    // Calls visit(point, side, colour) for every square of frame `frameNo` in
    // drawing order; `point` is the square's corner in model coordinates
    // before snapping, `side` its size in points.
    template <class Visit>
    static void forEachSquare(Point from, Point to, int frameNo, const std::vector<Spark>& sparks, Visit&& visit)
    {
        if (frameNo < burstFrame) {
            for (int k = 4; k >= 1; --k)
                visit(rocketAt(from, to, std::max(frameNo - 0.3 * k, 0.0)), EffectSquares::grid,
                      EffectSquares::color(palette[2], 1 - 0.2 * k));
            const Point head = rocketAt(from, to, frameNo);
            visit(Point{head.x - 1.5, head.y - 1.5}, 6.0, EffectSquares::color(palette[4], 1));
            return;
        }
        const int b = frameNo - burstFrame;
        if (b <= 2)
            visit(Point{to.x - 4.5, to.y - 4.5}, 9.0, QColor::fromRgbF(1, 1, 0.94f, float(1 - 0.3 * b)));
        const double c = b / 36.0;
        const double radius = 78 * (1 - (1 - c) * (1 - c) * (1 - c));
        const double drop = 34 * c * c;
        const double alpha = 1 - c * c;
        for (const Spark& spark : sparks) {
            // In the second half every spark blinks off every third frame.
            if (c > 0.5 && (b + spark.twinkle) % 3 == 0)
                continue;
            visit(Point{to.x + radius * spark.dx, to.y + radius * spark.dy - drop}, EffectSquares::grid,
                  EffectSquares::color(palette[std::size_t(spark.color)], alpha));
            if (c < 0.35)
                visit(Point{to.x + 0.82 * radius * spark.dx, to.y + 0.82 * radius * spark.dy - drop},
                      EffectSquares::grid, EffectSquares::color(palette[std::size_t(spark.color)], 0.45 * alpha));
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Point from_;
    Point to_;
    Point origin_;
    int frameNo_ = 0;
    std::vector<Spark> sparks_;
};
