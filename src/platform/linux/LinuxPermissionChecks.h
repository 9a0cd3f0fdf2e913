#pragma once

#include "platform/system/PermissionChecks.h"

// The desktop's answers on Linux: the X server's extensions and window
// manager, the tray's hosts, the D-Bus services and the sound inputs. Every
// D-Bus question waits at most half a second, so a hung bus cannot freeze
// the page that asks every 2 s.
class LinuxPermissionChecks final : public PermissionChecks {
public:
    std::optional<QString> windowControl() override;
    std::optional<QString> trayHost() override;
    std::optional<QString> systemServices() override;
    bool audioInput() override;
};
