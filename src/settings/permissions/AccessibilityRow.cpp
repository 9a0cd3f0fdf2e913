/*
 * Builds a one-line hint with an "Открыть" button, and packs an access check and the making of
 * that row into a hook. The check rereads the permissions and reduces one of them to a bool; the
 * factory gives a new row at each call, whose button switches to the permissions page.
 */
#include "settings/permissions/AccessibilityRow.h"

#include "settings/permissions/Permissions.h"
#include "shell/WindowButton.h"
#include "shell/WindowInk.h"
#include "shell/UiFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

const QString AccessibilityRow::text = QStringLiteral("Толкать окна — нужен доступ «Универсальный доступ»");

AccessibilityRow::AccessibilityRow(std::function<void()> open, QWidget* parent)
    : QWidget(parent)
    , button_(new WindowButton(QStringLiteral("Открыть"), this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* hint = new QLabel(text, this);
    hint->setFont(UiFont::system(12));
    WindowInk::makeSecondary(*hint);
    row->addWidget(hint);
    row->addStretch(1);
    row->addWidget(button_);
    // Calling an empty std::function throws, so a row made without a handler lets the click pass.
    connect(button_, &QPushButton::clicked, this, [open = std::move(open)] {
        if (open)
            open();
    });
}

AccessibilityHook AccessibilityRow::hook(Permissions& permissions, SettingsWindow::PageSwitch openPage)
{
    AccessibilityHook made;
    // Refreshes first because state() returns only the stored value. `permissions` is held by
    // reference and must outlive the hook.
    made.granted = [&permissions] {
        permissions.refresh();
        return permissions.state(Permission::accessibility).kind == PermissionState::Kind::granted;
    };
    made.row = [openPage = std::move(openPage)](QWidget* parent) {
        return new AccessibilityRow([openPage] { SettingsActions::call(openPage, CatPage::permissions); }, parent);
    };
    return made;
}
