#pragma once

#include "platform/core/DesktopSpace.h"
#include "platform/desktop/Screens.h"

class QScreen;

// The displays as Qt reports them. The visible frame is Qt's available
// geometry (the work area the window manager publishes), so the top panel's
// height is the gap between the two tops. Linux displays have no camera
// housing: the inset is 0 and there are no auxiliary areas.
class QtScreens final : public Screens {
    Q_OBJECT
public:
    explicit QtScreens(QObject* parent = nullptr);

    QList<ScreenInfo> screens() const override;

    // The conversion to and from Qt's coordinates for the present primary
    // screen; every window places itself through it.
    static DesktopSpace desktopSpace();

private:
    void watch(QScreen* screen);
    // Qt reports one change as several signals; they reach `changed` once.
    void changeSoon();

    bool changePending_ = false;
};
