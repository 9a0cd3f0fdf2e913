#pragma once

#include "expression/effects/EffectSquares.h"
#include "expression/effects/FireColors.h"
#include "platform/core/Geometry.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

// A dragon's flame as chunky 3-point squares: it grows from the mouth to the
// target over 8 frames, flickers there throwing embers, then recedes from
// the mouth and fades until frame 31. Every frame is worked out afresh from
// hashes of the frame and segment numbers, so nothing is kept or allocated
// per frame and each frame can be drawn again the same.
class FireBreathView : public QWidget {
    Q_OBJECT
public:
    // The frame from which the tail recedes.
    static constexpr int recedeFrame = 23;

    explicit FireBreathView(QWidget* parent = nullptr);

    // Points in model coordinates: the mouth, the target and the panel's origin.
    Point from() const { return from_; }
    Point to() const { return to_; }
    Point origin() const { return origin_; }
    int frameNo() const { return frameNo_; }
    const FireColors& colors() const { return colors_; }
    void setFrom(Point from) { from_ = from; }
    void setTo(Point to) { to_ = to; }
    void setOrigin(Point origin) { origin_ = origin; }
    void setColors(const FireColors& colors) { colors_ = colors; }
    // Shows frame `frameNo`.
    void setFrameNo(int frameNo);

    // A number from 0 to 1 for x: the last mixing steps of MurmurHash2 on its low 16 bits.
    static double hash(std::uint32_t x)
    {
        x ^= x >> 13;
        x *= 0x5BD1E995u;
        x ^= x >> 15;
        return double(x & 0xFFFFu) / 65535.0;
    }

    // Which segments (3 points apart, from the mouth) a frame draws, and how opaque.
    struct Phase {
        int first = 0;
        int last = 0;
        double alpha = 1;
        // The flame's length so far, 0 to 1.
        double growth = 0;
    };
    static Phase phase(int frameNo, int segments)
    {
        const double f = frameNo;
        const bool receding = frameNo >= recedeFrame;
        const double growth = std::min((f + 1) / 8, 1.0);
        return {receding ? int((f - 22) / 9 * segments) : 0, int(growth * segments),
                receding ? std::max(1 - 0.6 * (f - 22) / 9, 0.0) : 1.0, growth};
    }

    // Calls visit(point, colour, segment) for every square of a frame in
    // drawing order: `point` in model coordinates before snapping, the
    // segment's number, or -1 for an ember.
    template <class Visit>
    static void forEachSquare(Point from, Point to, int frameNo, const FireColors& colors, Visit&& visit)
    {
        const double dx = to.x - from.x, dy = to.y - from.y;
        const double length = std::max(std::hypot(dx, dy), 1.0);
        const double ux = dx / length, uy = dy / length; // along the flame
        const double px = -uy, py = ux;                  // its left-hand normal
        const int segments = int(std::floor(length / 3));
        const double span = std::max(segments, 1);
        const Phase p = phase(frameNo, segments);
        const auto f = std::uint32_t(frameNo);

        for (int i = p.first; i <= p.last; ++i) {
            const auto n = std::uint32_t(i);
            const double w = i / span; // 0 at the mouth, 1 at the target
            // The flame billows at its end: 16.5 points at the target.
            const double half = 9 * w + 1.5 + (w > 0.85 ? (w - 0.85) * 40 : 0);
            const double wobble = w * (2 * hash((n * 73856093u) ^ (f * 19349663u) ^ 83492791u) - 1);
            const double cx = from.x + ux * 3 * i + px * 3 * wobble;
            const double cy = from.y + uy * 3 * i + py * 3 * wobble;
            const std::uint32_t seed = (f * 83492791u) ^ (n * 73856093u);
            const double axis = std::max(half, 0.1);
            for (double e = -half; e <= half; e += 3) {
                const auto k = std::uint32_t(int((e + 20) * 3));
                const double q = hash((k * 19349663u) ^ seed);
                const double t = std::abs(e) / axis;
                if (t > 0.65 && q < 0.45)
                    continue; // ragged edges
                const std::uint32_t rgb = t < 0.3 && w < 0.7 ? colors.core
                                          : t < 0.6          ? colors.mid
                                          : std::max(w, q) > 0.8 ? colors.edge
                                                                 : colors.outer;
                visit(Point{cx + px * e, cy + py * e}, EffectSquares::color(rgb, p.alpha), i);
            }
        }

        if (p.growth < 1 || frameNo < 8)
            return;
        // Ten embers fly out of the target, flattened, drifting on and rising.
        std::uint32_t t = 0;
        for (int k = 0; k < 30; k += 3, t += 73856093u) {
            const int age = (frameNo - 8 + k) % 12;
            if (age == 11)
                continue;
            const double angle = 2 * std::numbers::pi * hash(t ^ 0x0812C459u);
            const double distance = age * 2.4 * (hash(t ^ 0x0A614597u) + 0.6);
            visit(Point{to.x + distance * std::cos(angle) + ux * age, to.y + distance * std::sin(angle) * 0.6 + 0.8 * age},
                  EffectSquares::color(age > 4 ? colors.outer : colors.mid, p.alpha * (1 - age / 12.0)), -1);
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Point from_;
    Point to_;
    Point origin_;
    int frameNo_ = 0;
    FireColors colors_;
};
