#pragma once

#include "cat/brain/Trick.h"
#include "platform/core/NamedEnum.h"

// Everything outside the cat that wants a visible reaction. x values are in
// the home strip's coordinate (points from the notch panel's left edge).
NAMED_ENUM(CatEventKind, swat, capsLock, cursorShake, trick, meow, scared, happy, wave, sleep, wake, tired,
           notice, listen, dig, play, pose, poke, camera)

struct CatEvent {
    CatEventKind kind = CatEventKind::meow;
    // Where to swat, or where the pointer was shaken.
    double x = 0;
    // Caps lock turned on (true) or off.
    bool on = false;
    // The trick asked for.
    Trick which = Trick::sit;

    static constexpr CatEvent swat(double x) { return {CatEventKind::swat, x, false, Trick::sit}; }
    static constexpr CatEvent capsLock(bool on) { return {CatEventKind::capsLock, 0, on, Trick::sit}; }
    static constexpr CatEvent cursorShake(double x) { return {CatEventKind::cursorShake, x, false, Trick::sit}; }
    static constexpr CatEvent trick(Trick which) { return {CatEventKind::trick, 0, false, which}; }
    // The events without a value.
    static constexpr CatEvent plain(CatEventKind kind) { return {kind, 0, false, Trick::sit}; }

    friend constexpr bool operator==(const CatEvent&, const CatEvent&) = default;
};
