#pragma once

#include "platform/time/Scheduler.h"
#include "settings/permissions/Permission.h"
#include "settings/window/SettingsActions.h"

#include <QWidget>

class FormSection;
class PermissionRow;
class Permissions;

// The cat window's "Разрешения" page: one row per permission, rebuilt each
// time a state changes. While shown it reads the states every 2 s and when
// any window of the app gains focus (back from the desktop's settings).
class PermissionsPage final : public QWidget {
    Q_OBJECT
public:
    PermissionsPage(Permissions& permissions, SettingsActions actions, QWidget* parent = nullptr);

    PermissionRow* row(Permission permission) const;
    // How many times the rows were built.
    int builds() const { return builds_; }

private:
    void build();

    Permissions& permissions_;
    SettingsActions actions_;
    TimerHandle following_;
    FormSection* section_ = nullptr;
    QList<PermissionRow*> rows_;
    int builds_ = 0;
};
