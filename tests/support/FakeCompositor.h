#pragma once

#include "platform/desktop/Compositor.h"

#include <QPointer>
#include <QWindow>

#include <vector>

// A compositing manager that runs until the test stops it; the shapes given,
// in order.
class FakeCompositor final : public Compositor {
public:
    struct Shape {
        QPointer<QWindow> window;
        std::optional<QRegion> shape;
    };

    bool running() const override { return running_; }
    void setShape(QWindow& window, const std::optional<QRegion>& shape) override { shapes.push_back({&window, shape}); }

    void setRunning(bool running)
    {
        if (running == running_)
            return;
        running_ = running;
        Q_EMIT runningChanged(running);
    }

    std::vector<Shape> shapes;

private:
    bool running_ = true;
};
