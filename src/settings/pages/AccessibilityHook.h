#pragma once

#include <QWidget>

#include <functional>

// What the character page needs of the accessibility permission the
// prankster's window pushing depends on. An empty member counts as granted:
// no row and no prompt.
struct AccessibilityHook {
    // Whether the permission is held now; asked again whenever it may have changed.
    std::function<bool()> granted;
    // Asks the system to prompt the user for it.
    std::function<void()> ask;
    // The one-line hint with its button (`AccessibilityRow`).
    std::function<QWidget*(QWidget* parent)> row;
};
