#include "app/AppDelegate.h"

#include "app/StatusItem.h"
#include "app/core/NotchGeometry.h"
#include "app/core/NotchPanel.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/SessionEvents.h"
#include "platform/log/DebugLog.h"
#include "platform/time/Scheduler.h"

#include <QApplication>

AppDelegate::AppDelegate(Services services, QObject* parent) : QObject(parent), services_(services) {}

AppDelegate::~AppDelegate() = default;

void AppDelegate::launch()
{
    becomeAccessory();
    showPanel();
    setupStatusItem();
    // The features that live on the notch panel are wired here, only when it exists.
    observeScreensAndSession();
}

void AppDelegate::terminate() { DebugLog::stop(); }

void AppDelegate::after(double seconds, std::function<void()> action)
{
    services_.scheduler.post(seconds, this, std::move(action));
}

void AppDelegate::becomeAccessory()
{
    // No main window: the app lives in its panels and the status item.
    QApplication::setQuitOnLastWindowClosed(false);
}

void AppDelegate::showPanel()
{
    const std::optional<ScreenInfo> home = NotchGeometry::homeScreen(services_.screens);
    if (!home)
        return;
    const Rect frame = NotchGeometry::panelRect(NotchGeometry::notchRect(*home));
    if (!panel_)
        panel_ = std::make_unique<NotchPanel>(frame);
    panel_->setFrame(frame);
    panel_->orderFrontRegardless();
}

void AppDelegate::screensChanged() { showPanel(); }

void AppDelegate::pauseCat() { screenAsleep_ = true; }

void AppDelegate::resumeCat() { screenAsleep_ = false; }

void AppDelegate::setupStatusItem() { statusItem_ = std::make_unique<StatusItem>(); }

void AppDelegate::observeScreensAndSession()
{
    connect(&services_.screens, &Screens::changed, this, &AppDelegate::screensChanged);
    SessionEvents* session = &services_.session;
    connect(session, &SessionEvents::screensDidSleep, this, &AppDelegate::pauseCat);
    connect(session, &SessionEvents::sessionDidResignActive, this, &AppDelegate::pauseCat);
    connect(session, &SessionEvents::screensDidWake, this, &AppDelegate::resumeCat);
    connect(session, &SessionEvents::sessionDidBecomeActive, this, &AppDelegate::resumeCat);
}
