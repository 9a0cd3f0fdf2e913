#pragma once

#include "platform/power/PowerAssertions.h"

#include "platform/linux/LazyBus.h"

#include <QDBusConnection>
#include <QString>

// The inhibitors that logind (system bus) and the GNOME session (session bus)
// report. logind names each inhibitor's process; a GNOME inhibitor is
// traced to its process through the window it gave, and one without a
// window cannot be. Desktops whose screen savers keep no such list (KDE's
// and others' org.freedesktop.ScreenSaver) report nothing here.
class LinuxPowerAssertions final : public PowerAssertions {
public:
    explicit LinuxPowerAssertions(LazyBus system = LazyBus::system(),
                                  LazyBus session = LazyBus::session());

    std::optional<std::vector<Assertion>> byProcess() override;

    // logind's "what" is a colon-separated list of kinds; "idle" holds off the
    // display's idle sleep.
    static bool logindKeepsDisplayAwake(const QString& what);
    // The GNOME session's inhibitor flags: 8 inhibits idleness.
    static bool gnomeKeepsDisplayAwake(quint32 flags);

private:
    bool addLogind(std::vector<Assertion>& into);
    bool addGnome(std::vector<Assertion>& into);

    LazyBus system_;
    LazyBus session_;
};
