#pragma once

#include <QObject>
#include <QRegion>

#include <optional>

class QWindow;

// The desktop's compositing manager, which blends the clear parts of a window
// with what lies below it. Without one a clear part shows black unless the
// window's shape leaves it out; the shape is set here too.
class Compositor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool running() const = 0;
    // The part of `window` that shows, in the window's device pixels; none:
    // all of it, as windows are.
    virtual void setShape(QWindow& window, const std::optional<QRegion>& shape) = 0;

Q_SIGNALS:
    void runningChanged(bool running);
};
