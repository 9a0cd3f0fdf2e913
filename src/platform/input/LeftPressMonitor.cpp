#include "platform/input/LeftPressMonitor.h"

#include "platform/linux/QtScreens.h"

#include <QCoreApplication>
#include <QMouseEvent>

LeftPressMonitor::LeftPressMonitor(std::function<bool(Point)> onPress, QObject* parent)
    : QObject(parent)
    , onPress_(std::move(onPress))
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

LeftPressMonitor::~LeftPressMonitor()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool LeftPressMonitor::eventFilter(QObject* watched, QEvent* event)
{
    // A press reaches the window first and then its widget: the window alone
    // is watched, so each press is seen once.
    if (!watched->isWindowType())
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (type == QEvent::MouseButtonRelease) {
        const bool taken = swallowing_;
        swallowing_ = false;
        return taken;
    }
    if (type == QEvent::MouseButtonDblClick)
        return swallowing_;
    swallowing_ = onPress_ && onPress_(QtScreens::desktopSpace().fromQt(mouse->globalPosition()));
    return swallowing_;
}
