#pragma once

#include "settings/pages/AccessibilityHook.h"
#include "settings/window/SettingsWindow.h"

#include <QWidget>

#include <functional>

class Permissions;
class QPushButton;

// The character page's hint while the prankster cannot push windows here:
// "Открыть" goes to the permissions page, which says what is missing. There
// is no system prompt to show on Linux.
class AccessibilityRow final : public QWidget {
    Q_OBJECT
public:
    static const QString text;

    explicit AccessibilityRow(std::function<void()> open, QWidget* parent = nullptr);

    // The character page's hook: granted while windows can be pushed here
    // (read again at each question), no system prompt, and this row opening
    // the permissions page.
    static AccessibilityHook hook(Permissions& permissions, SettingsWindow::PageSwitch openPage);

    QPushButton* button() const { return button_; }

private:
    QPushButton* button_;
};
