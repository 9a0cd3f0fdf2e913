#pragma once

#include "platform/desktop/Screens.h"

// Displays set by the test; setting them announces a change as Qt would.
class FakeScreens final : public Screens {
public:
    QList<ScreenInfo> screens() const override { return screens_; }

    void set(QList<ScreenInfo> screens)
    {
        screens_ = std::move(screens);
        Q_EMIT changed();
    }

    // A display without a camera housing, its top panel `topPanel` points high.
    static ScreenInfo plain(const QString& name, const Rect& frame, double topPanel)
    {
        return {name, frame, {frame.x, frame.y, frame.width, frame.height - topPanel}, 0, std::nullopt, std::nullopt};
    }

    // A display with a camera housing `inset` points high between top-bar
    // halves `left` and `right` points wide.
    static ScreenInfo notched(const QString& name, const Rect& frame, double inset, double left, double right)
    {
        const double top = frame.maxY() - inset;
        return {name,
                frame,
                {frame.x, frame.y, frame.width, frame.height - inset},
                inset,
                Rect{frame.x, top, left, inset},
                Rect{frame.maxX() - right, top, right, inset}};
    }

private:
    QList<ScreenInfo> screens_;
};
