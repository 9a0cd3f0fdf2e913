#include "platform/x11/LeavingWindows.h"

#include "platform/core/MainThread.h"

#include <QEvent>
#include <QGuiApplication>

#include <algorithm>
#include <utility>

namespace {

bool leaving(const QWindow& window)
{
    return !window.isVisible() && window.isExposed();
}

} // namespace

void LeavingWindows::whenGone(QObject& context, std::function<void()> then)
{
    std::vector<QWindow*> windows;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (leaving(*window))
            windows.push_back(window);
    if (windows.empty())
        then();
    else
        new LeavingWindows(context, std::move(windows), std::move(then));
}

LeavingWindows::LeavingWindows(QObject& context, std::vector<QWindow*> windows, std::function<void()> then)
    : QObject(&context), then_(std::move(then))
{
    for (QWindow* window : windows) {
        windows_.emplace_back(window);
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, &LeavingWindows::check, Qt::QueuedConnection);
    }
}

bool LeavingWindows::eventFilter(QObject* watched, QEvent* event)
{
    // Qt has taken in the window's new exposure by the time its event comes.
    if (event->type() == QEvent::Expose || event->type() == QEvent::Show)
        check();
    return QObject::eventFilter(watched, event);
}

void LeavingWindows::check()
{
    // A window shown again stays: it is no longer waited for.
    std::erase_if(windows_, [](const QPointer<QWindow>& window) { return !window || !leaving(*window); });
    if (!windows_.empty() || !then_)
        return;
    // Out of the window's own event, which is still being delivered.
    MainThread::post(parent(), std::exchange(then_, nullptr));
    deleteLater();
}
