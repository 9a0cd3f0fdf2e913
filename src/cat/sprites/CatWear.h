#pragma once

// The weather wear the cat puts on by itself, worked out from the forecast at
// run time and never stored: an option set over a signed raw value.
struct CatWear {
    int rawValue = 0;

    // The scarf overlay is drawn.
    static const CatWear scarf;
    // Carried and logged; nothing draws it.
    static const CatWear rain;

    constexpr bool isEmpty() const { return rawValue == 0; }
    constexpr bool contains(CatWear items) const { return (rawValue & items.rawValue) == items.rawValue; }
    constexpr CatWear subtracting(CatWear items) const { return {rawValue & ~items.rawValue}; }

    friend constexpr CatWear operator|(CatWear a, CatWear b) { return {a.rawValue | b.rawValue}; }
    friend constexpr bool operator==(CatWear, CatWear) = default;
};

inline constexpr CatWear CatWear::scarf{1};
inline constexpr CatWear CatWear::rain{2};
