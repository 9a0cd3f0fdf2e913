#pragma once

// Model geometry in points: global desktop coordinates with the origin at the
// bottom-left of the primary screen and y growing upward. Qt's y-down
// coordinates appear only at the window boundary (see DesktopSpace).

#include <algorithm>
#include <cmath>

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    constexpr double minX() const { return x; }
    constexpr double maxX() const { return x + width; }
    constexpr double midX() const { return x + width / 2; }
    constexpr double minY() const { return y; }
    constexpr double maxY() const { return y + height; }
    constexpr double midY() const { return y + height / 2; }
    constexpr Point origin() const { return {x, y}; }
    constexpr Size size() const { return {width, height}; }
    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }

    constexpr bool contains(Point p) const { return p.x >= x && p.x < maxX() && p.y >= y && p.y < maxY(); }
    constexpr bool intersects(const Rect& o) const
    {
        return !isEmpty() && !o.isEmpty() && x < o.maxX() && o.x < maxX() && y < o.maxY() && o.y < maxY();
    }
    constexpr Rect insetBy(double dx, double dy) const { return {x + dx, y + dy, width - 2 * dx, height - 2 * dy}; }
    constexpr Rect offsetBy(double dx, double dy) const { return {x + dx, y + dy, width, height}; }
    // Grown outward to whole points on every side.
    Rect integral() const
    {
        const double left = std::floor(x), bottom = std::floor(y);
        return {left, bottom, std::ceil(maxX()) - left, std::ceil(maxY()) - bottom};
    }
    constexpr Rect intersected(const Rect& o) const
    {
        const double l = std::max(x, o.x), r = std::min(maxX(), o.maxX());
        const double b = std::max(y, o.y), t = std::min(maxY(), o.maxY());
        if (r <= l || t <= b)
            return {};
        return {l, b, r - l, t - b};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};
