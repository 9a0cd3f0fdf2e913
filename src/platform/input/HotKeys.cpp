#include "platform/input/HotKeys.h"

#include <utility>

HotKey::HotKey(HotKey&& other) noexcept
    : keys_(std::exchange(other.keys_, nullptr))
    , id_(std::exchange(other.id_, 0))
{
}

HotKey& HotKey::operator=(HotKey&& other) noexcept
{
    if (this != &other) {
        unregister();
        keys_ = std::exchange(other.keys_, nullptr);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void HotKey::unregister()
{
    if (HotKeys* keys = keys_.data())
        keys->remove(id_);
    keys_ = nullptr;
}

std::optional<HotKey> HotKeys::add(int keyCode, unsigned modifiers, std::function<void()> action,
                                   std::function<void()> onRelease)
{
    const std::uint32_t id = nextID_++;
    if (!grab(id, keyCode, modifiers))
        return std::nullopt;
    actions_[id] = std::move(action);
    if (onRelease)
        releases_[id] = std::move(onRelease);
    return HotKey(this, id);
}

void HotKeys::remove(std::uint32_t id)
{
    ungrab(id);
    actions_.erase(id);
    releases_.erase(id);
}

void HotKeys::pressed(std::uint32_t id)
{
    // A copy: the action may unregister its own key.
    if (auto it = actions_.find(id); it != actions_.end())
        if (const auto action = it->second)
            action();
}

void HotKeys::released(std::uint32_t id)
{
    if (auto it = releases_.find(id); it != releases_.end())
        if (const auto action = it->second)
            action();
}
