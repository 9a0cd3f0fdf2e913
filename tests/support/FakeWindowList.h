#pragma once

#include "platform/desktop/WindowList.h"

// Windows set by the test, front first; counts how often they were read.
class FakeWindowList final : public WindowList {
public:
    QList<DesktopWindow> windows() override
    {
        ++reads;
        return list;
    }

    // An ordinary window of another application.
    static DesktopWindow window(quint32 id, const Rect& frame) { return {id, frame, 4242, std::nullopt}; }

    QList<DesktopWindow> list;
    int reads = 0;
};
