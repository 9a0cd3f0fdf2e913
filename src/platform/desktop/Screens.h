#pragma once

#include "platform/core/Geometry.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// One display as the cat's geometry sees it, in model coordinates.
struct ScreenInfo {
    QString name;
    Rect frame;
    // The frame without the desktop's panels: its top is the bottom of the top panel.
    Rect visibleFrame;
    // The height of a camera housing cut into the top edge; 0 without one.
    double safeAreaTopInset = 0;
    // The strips of the top edge left and right of the camera housing.
    std::optional<Rect> auxiliaryTopLeft;
    std::optional<Rect> auxiliaryTopRight;

    friend bool operator==(const ScreenInfo&, const ScreenInfo&) = default;
};

// The displays, in the system's order, and word of any change to them.
class Screens : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QList<ScreenInfo> screens() const = 0;

    // The display that holds the larger part of a window's frame, as the
    // window's own screen; none when the frame lies on no display.
    std::optional<ScreenInfo> holding(const Rect& frame) const;

Q_SIGNALS:
    // Displays were added, removed, moved, resized, or their panels changed.
    void changed();
};
