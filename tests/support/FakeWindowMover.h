#pragma once

#include "platform/desktop/WindowMover.h"
#include "support/FakeWindowList.h"

#include <QList>

#include <utility>

// A window manager that moves the windows of a `FakeWindowList` when asked,
// unless the test makes it ignore the requests; every request is kept.
class FakeWindowMover final : public WindowMover {
public:
    explicit FakeWindowMover(FakeWindowList& list) : list_(list) {}

    bool trusted() override { return isTrusted; }
    std::optional<quint32> focusedWindow() override { return focused; }
    void moveFrame(quint32 window, Point topLeft) override
    {
        requests.append({window, topLeft});
        if (ignores)
            return;
        for (DesktopWindow& w : list_.list)
            if (w.id == window)
                w.frame = {topLeft.x, topLeft.y - w.frame.height, w.frame.width, w.frame.height};
    }

    bool isTrusted = true;
    std::optional<quint32> focused;
    bool ignores = false;
    QList<std::pair<quint32, Point>> requests;

private:
    FakeWindowList& list_;
};
