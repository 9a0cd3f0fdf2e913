/*
 * Connects the action's own triggered signal to run, which calls the closure unless it is empty.
 */
#include "shell/ActionMenuItem.h"

ActionMenuItem::ActionMenuItem(const QString& title, std::function<void()> handler, QObject* parent)
    : QAction(title, parent), handler_(std::move(handler))
{
    connect(this, &QAction::triggered, this, &ActionMenuItem::run);
}

void ActionMenuItem::run()
{
    if (handler_)
        handler_();
}
