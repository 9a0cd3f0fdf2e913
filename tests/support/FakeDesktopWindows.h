#pragma once

#include "platform/desktop/DesktopWindows.h"

#include <QList>

// The desktop's windows as the test sets them: screens covered by a
// full-screen window, and the window manager's news sent by hand.
class FakeDesktopWindows final : public DesktopWindows {
public:
    bool menuBarShown(const Rect& screen) override
    {
        ++looks;
        for (const Rect& covered : fullScreen)
            if (covered.intersects(screen))
                return false;
        return true;
    }

    QList<Rect> fullScreen;
    int looks = 0;

    void switchSpace() { Q_EMIT spaceChanged(); }
    void activate() { Q_EMIT activeWindowChanged(); }
    void close() { Q_EMIT windowClosed(); }
    void open(const QString& instance, const QString& windowClass) { Q_EMIT windowOpened(instance, windowClass); }
};
