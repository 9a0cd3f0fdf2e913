/*
 * Lists the displays in model coordinates and tells when they change. Screens present at
 * construction and those added later are both watched, and the signals lead to changeSoon(), which
 * folds a burst into one queued changed().
 */
#include "platform/linux/QtScreens.h"

#include <QGuiApplication>
#include <QScreen>

QtScreens::QtScreens(QObject* parent) : Screens(parent)
{
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        changeSoon();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &QtScreens::changeSoon);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &QtScreens::changeSoon);
}

void QtScreens::watch(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &QtScreens::changeSoon);
    connect(screen, &QScreen::availableGeometryChanged, this, &QtScreens::changeSoon);
}

void QtScreens::changeSoon()
{
    if (changePending_)
        return;
    changePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so a change that comes while listeners run is queued as a
            // new report rather than lost.
            changePending_ = false;
            Q_EMIT changed();
        },
        Qt::QueuedConnection);
}

DesktopSpace QtScreens::desktopSpace()
{
    // Model y counts up from the primary screen's bottom edge.
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Without a primary screen the conversion rests on an empty rectangle.
    return DesktopSpace(primary ? QRectF(primary->geometry()) : QRectF());
}

QList<ScreenInfo> QtScreens::screens() const
{
    // One conversion serves the whole list, so the frames share an origin.
    const DesktopSpace space = desktopSpace();
    QList<ScreenInfo> result;
    // Qt lists the primary screen first.
    for (const QScreen* screen : QGuiApplication::screens()) {
        ScreenInfo info;
        info.name = screen->name();
        info.frame = space.fromQt(QRectF(screen->geometry()));
        info.visibleFrame = space.fromQt(QRectF(screen->availableGeometry()));
        result.append(info);
    }
    return result;
}
