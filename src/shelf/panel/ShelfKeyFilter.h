#pragma once

#include "shelf/panel/ShelfKey.h"

#include <QObject>
#include <QPointer>

#include <functional>

// The application's key presses, before any view sees them, for the shelf
// panel's keys; and the menus of the app opening and closing. An input
// method's pre-edit (text being composed, not yet typed) is followed, so
// Return beside it goes to the input method.
class ShelfKeyFilter : public QObject {
    Q_OBJECT
public:
    explicit ShelfKeyFilter(QObject* parent = nullptr);
    ~ShelfKeyFilter() override;

    // Answers whether the key was used; a used key goes no further.
    std::function<bool(const ShelfKey& key)> onKey;
    // An input method put text into the widget that has the keyboard.
    std::function<void()> onText;
    // The first menu of the app opened, the last one closed.
    std::function<void()> onMenuBegan;
    std::function<void()> onMenuEnded;

    // An input method is composing text in the widget that has the keyboard.
    bool composing() const;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    int openMenus_ = 0;
    // The widget whose pre-edit is not empty.
    QPointer<QObject> composing_;
};
