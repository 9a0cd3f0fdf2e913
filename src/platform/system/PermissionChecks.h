#pragma once

#include <QString>

#include <optional>

// What this desktop lets the app do, for the permissions page. Linux asks
// the user for none of these: each is there or not, and when not, the
// answer says what is missing in the user's words. Asked every few seconds
// while the page shows, so each answer is quick.
class PermissionChecks {
public:
    virtual ~PermissionChecks() = default;

    // Pushing other windows and pasting into them: XInput 2, XTEST and an
    // EWMH window manager, on an X11 session (not Wayland's).
    virtual std::optional<QString> windowControl() = 0;
    // Someone shows the tray icon: a StatusNotifier host or an XEmbed tray.
    virtual std::optional<QString> trayHost() = 0;
    // The session and system buses, logind and UPower.
    virtual std::optional<QString> systemServices() = 0;
    // Some sound input the microphone can record from.
    virtual bool audioInput() = 0;
};
