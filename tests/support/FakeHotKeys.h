#pragma once

#include "platform/input/HotKeys.h"

#include <QHash>

#include <set>
#include <utility>

// Hot keys without a desktop: the test holds combinations for "other
// programs", presses keys and sets what the layout types.
class FakeHotKeys final : public HotKeys {
public:
    using Combination = std::pair<int, unsigned>; // key code, modifiers

    // Combinations other programs hold.
    std::set<Combination> taken;
    QHash<int, QString> characters;

    std::optional<QString> character(int keyCode) override
    {
        if (auto it = characters.constFind(keyCode); it != characters.cend())
            return *it;
        return std::nullopt;
    }

    // Registered combinations by id.
    const std::map<std::uint32_t, Combination>& grabbed() const { return grabbed_; }

    // True when a registered key took the press.
    bool press(int keyCode, unsigned modifiers)
    {
        for (const auto& [id, combination] : grabbed_)
            if (combination == Combination{keyCode, modifiers}) {
                down_ = id;
                pressed(id);
                return true;
            }
        return false;
    }
    void release()
    {
        if (down_)
            released(std::exchange(down_, 0));
    }

protected:
    bool grab(std::uint32_t id, int keyCode, unsigned modifiers) override
    {
        const Combination combination{keyCode, modifiers};
        if (taken.count(combination))
            return false;
        for (const auto& [other, held] : grabbed_)
            if (held == combination)
                return false;
        grabbed_[id] = combination;
        return true;
    }
    void ungrab(std::uint32_t id) override { grabbed_.erase(id); }

private:
    std::map<std::uint32_t, Combination> grabbed_;
    std::uint32_t down_ = 0;
};
