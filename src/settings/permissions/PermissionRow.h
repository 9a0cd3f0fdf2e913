#pragma once

#include "settings/permissions/Permission.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// One permission: its symbol, title and what it is for, then a green
// "Разрешено", the "Разрешить" button, in grey why it cannot be had here,
// or "проверяю…" while that is asked. Built afresh with the state read by
// its page.
class PermissionRow final : public QWidget {
    Q_OBJECT
public:
    PermissionRow(const QString& icon, const QString& title, const QString& why, const PermissionState& state,
                  std::function<void()> action, QWidget* parent = nullptr);

    // Null unless the state is askable.
    QPushButton* button() const { return button_; }
    // What stands on the right: "Разрешено", the button's "Разрешить", the
    // reason or "проверяю…".
    QString shownState() const;

private:
    QPushButton* button_ = nullptr;
    QLabel* mark_ = nullptr;
};
