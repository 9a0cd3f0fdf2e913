#include "shelf/panel/ShelfKeyFilter.h"

#include "platform/input/KeyCodes.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>

ShelfKeyFilter::ShelfKeyFilter(QObject* parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

ShelfKeyFilter::~ShelfKeyFilter()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool ShelfKeyFilter::composing() const
{
    return composing_ && composing_ == QApplication::focusWidget();
}

bool ShelfKeyFilter::eventFilter(QObject* receiver, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // The window's copy: Qt hands it on to the widget with the keyboard,
        // and up its parents, through the application's filters each time.
        // An open menu of ours has the keyboard: Escape closes it, not the panel.
        if (!receiver->isWindowType() || !onKey || openMenus_ > 0)
            return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const std::optional<int> code = KeyCode::of(key);
        return code && onKey(ShelfKey{*code, keyModifiers(key.modifiers())});
    }
    case QEvent::InputMethod: {
        const auto& input = static_cast<const QInputMethodEvent&>(*event);
        if (!input.preeditString().isEmpty())
            composing_ = receiver;
        else if (composing_ == receiver)
            composing_ = nullptr;
        if (!input.commitString().isEmpty() && onText)
            onText();
        return false;
    }
    case QEvent::Show:
        if (qobject_cast<QMenu*>(receiver) && openMenus_++ == 0 && onMenuBegan)
            onMenuBegan();
        return false;
    case QEvent::Hide:
        if (qobject_cast<QMenu*>(receiver) && openMenus_ > 0 && --openMenus_ == 0 && onMenuEnded)
            onMenuEnded();
        return false;
    default:
        return false;
    }
}
