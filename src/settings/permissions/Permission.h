#pragma once

#include "platform/core/NamedEnum.h"

#include <QString>

// The rows of the permissions page, in its order.
NAMED_ENUM(Permission, location, accessibility, calendar, reminders, downloads, voice, tray, services)

// A row's state: granted, askable (the row's button asks), unavailable for
// a reason the row shows in grey, with no button, or not known yet (asked,
// the answer on its way).
struct PermissionState {
    enum class Kind { granted, askable, unavailable, unknown };
    Kind kind = Kind::unknown;
    QString reason;

    static PermissionState granted() { return {Kind::granted, {}}; }
    static PermissionState askable() { return {Kind::askable, {}}; }
    static PermissionState missing(const QString& reason) { return {Kind::unavailable, reason}; }
    static PermissionState unknown() { return {Kind::unknown, {}}; }
    bool operator==(const PermissionState&) const = default;
};
