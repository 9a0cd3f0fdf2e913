#pragma once

#include "platform/core/NamedEnum.h"

#include <bitset>

// What keeps the cat out of the user's sight: the screens asleep (the screen
// saver too), the session locked or not in front, a full-screen window over
// the tongue, a game, the open shelf panel.
NAMED_ENUM(Blocker, asleep, locked, fullScreen, game, panel)

// The blockers that hold now, counted together: each begins and ends on its
// own, in any order and overlapping, and the cat is seen again only once the
// last has ended. The hub keeps the one set (`AppDelegate::block`).
class Blockers {
public:
    // False when it held so already.
    bool set(Blocker blocker, bool holds)
    {
        const auto bit = static_cast<std::size_t>(blocker);
        if (held_.test(bit) == holds)
            return false;
        held_.set(bit, holds);
        return true;
    }
    bool holds(Blocker blocker) const { return held_.test(static_cast<std::size_t>(blocker)); }
    bool any() const { return held_.any(); }
    // Nobody can see the screen: it sleeps, or the session is locked.
    bool unseen() const { return holds(Blocker::asleep) || holds(Blocker::locked); }

private:
    std::bitset<caseCount<Blocker>()> held_;
};
