/*
 * Works out the centred frame in the screens' own coordinates and converts the finished rectangle
 * to Qt's only for the move.
 */
#include "shell/WindowPlacement.h"

#include "platform/linux/QtScreens.h"

#include <QWidget>

void WindowPlacement::centre(QWidget& window, const Screens& screens)
{
    const QList<ScreenInfo> all = screens.screens();
    if (all.isEmpty())
        return;
    const Rect visible = all.first().visibleFrame;
    const Size size{double(window.width()), double(window.height())};
    // With midX at 960, a window 400 wide starts at 760.
    const Rect frame{visible.midX() - size.width / 2, visible.midY() - size.height / 2, size.width, size.height};
    window.move(QtScreens::desktopSpace().toQt(frame).topLeft().toPoint());
}
