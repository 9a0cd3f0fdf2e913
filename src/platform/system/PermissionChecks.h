#pragma once

#include <QString>

#include <functional>
#include <optional>

// What this desktop lets the app do, for the permissions page. Linux asks
// the user for none of these: each is there or not, and when not, the
// answer says what is missing in the user's words. Asked every few seconds
// while the page shows, on the main thread: what the X server tells is read
// at once; what takes a D-Bus or sound-server question is answered later, so
// a slow or hung server never holds up the page.
class PermissionChecks {
public:
    // What is missing, or nothing when all is there.
    using Answer = std::function<void(std::optional<QString> missing)>;

    virtual ~PermissionChecks() = default;

    // Pushing other windows and pasting into them: XInput 2, XTEST and an
    // EWMH window manager, on an X11 session (not Wayland's).
    virtual std::optional<QString> windowControl() = 0;

    // Asked aside: `answer` is called once, on the main thread, at once or
    // later (a server that does not answer within half a second counts as
    // missing). The caller guards what `answer` captures.
    //
    // Some sound input the microphone can record from.
    virtual void audioInput(Answer answer) = 0;
    // Someone shows the tray icon: a StatusNotifier host or an XEmbed tray.
    virtual void trayHost(Answer answer) = 0;
    // The session and system buses, logind and UPower.
    virtual void systemServices(Answer answer) = 0;
    // The service that tells the computer's place (GeoClue), running or
    // started on demand.
    virtual void locationService(Answer answer) = 0;
};
