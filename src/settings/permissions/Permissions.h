#pragma once

#include "platform/time/Scheduler.h"
#include "settings/permissions/Permission.h"
#include "settings/window/SettingsActions.h"

#include <QObject>

#include <map>
#include <optional>
#include <set>

class CatCalendar;
class Defaults;
class LocationSource;
class PermissionChecks;
class SpeechRecognizer;

// What the app may use on this desktop, one state per permission, read again
// on `refresh`: the hub makes the one the app uses; the permissions page
// follows it every 2 s while shown and whenever a window of the app gains
// focus, and the character page asks it whether windows can be pushed.
// The tray, services, voice and location rows are asked aside (D-Bus, the
// sound server): their states follow when the answers come (not known until
// the first), and a question still unanswered is not asked again. The place
// given or refused is read at once; whether there is a service to ask for
// it is asked aside, so the row never offers to ask a service that is not there.
class Permissions final : public QObject {
    Q_OBJECT
public:
    static constexpr double refreshSeconds = 2.0;

    struct Sources {
        PermissionChecks& checks;
        LocationSource& location;
        CatCalendar& calendar;
        SpeechRecognizer& recognizer;
        Defaults& defaults;
    };

    Permissions(Scheduler& scheduler, Sources sources, QObject* parent = nullptr);

    // As of the last refresh (the first is made here), or the last answer.
    PermissionState state(Permission permission) const;
    // Reads every state again, or asks for it; `changed` when one differs.
    void refresh();
    // Refreshes every `refreshSeconds` until the handle goes.
    [[nodiscard]] TimerHandle follow();
    // The row's button; nothing for a permission without one.
    void ask(Permission permission, const SettingsActions& actions);

    // Whether the Downloads folder at `path` can be listed.
    static bool listable(const QString& path);

Q_SIGNALS:
    void changed();

private:
    // Nothing for the rows asked aside.
    std::optional<PermissionState> read(Permission permission) const;
    void askAside();
    PermissionState answer(Permission permission, const std::optional<QString>& missing) const;
    void answered(Permission permission, PermissionState state);

    Scheduler& scheduler_;
    Sources sources_;
    std::map<Permission, PermissionState> states_;
    std::set<Permission> asking_;
};
