#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

class HotKeys;

// One system-wide keyboard shortcut, registered from its creation until
// unregister() or until it is destroyed, so an action never outlives the
// owner that keeps the key.
class HotKey {
public:
    HotKey() = default;
    HotKey(HotKey&& other) noexcept;
    HotKey& operator=(HotKey&& other) noexcept;
    HotKey(const HotKey&) = delete;
    HotKey& operator=(const HotKey&) = delete;
    ~HotKey() { unregister(); }

    // Gives the key back and forgets both actions; later calls do nothing.
    void unregister();
    // The key's number within the process; never reused.
    std::uint32_t id() const { return id_; }

private:
    friend class HotKeys;
    HotKey(HotKeys* keys, std::uint32_t id)
        : keys_(keys)
        , id_(id)
    {
    }

    QPointer<HotKeys> keys_;
    std::uint32_t id_ = 0;
};

// Where hot keys are registered: runs a key's action when it is pressed and
// its release action when it is let go, whichever application is in front.
// Main thread only.
class HotKeys : public QObject {
public:
    // `keyCode` is one of KeyCode's, `modifiers` KeyModifier flags. Nothing
    // when the system refuses the combination (another program holds it).
    // A refused key still uses up an id.
    std::optional<HotKey> add(int keyCode, unsigned modifiers, std::function<void()> action,
                              std::function<void()> onRelease = {});

    // What the key types in the current keyboard layout without modifiers,
    // trimmed of white space; nothing when that leaves no text.
    virtual std::optional<QString> character(int keyCode) = 0;

protected:
    // Takes the key from the system for `id`; false when refused.
    virtual bool grab(std::uint32_t id, int keyCode, unsigned modifiers) = 0;
    virtual void ungrab(std::uint32_t id) = 0;
    // The system reports a registered key's events here.
    void pressed(std::uint32_t id);
    void released(std::uint32_t id);

private:
    friend class HotKey;
    void remove(std::uint32_t id);

    std::uint32_t nextID_ = 1;
    std::map<std::uint32_t, std::function<void()>> actions_;
    std::map<std::uint32_t, std::function<void()>> releases_;
};
