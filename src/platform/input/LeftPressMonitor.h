#pragma once

#include "platform/core/Geometry.h"

#include <QObject>

#include <functional>

// The application's local monitor of left presses: every left press in one
// of our own windows reaches `onPress` (its point in model coordinates)
// before the window sees it. A press `onPress` takes (answering true) is
// swallowed together with its release, so the window under it sees neither;
// the others go on as usual. It watches from creation to destruction. Main
// thread only.
class LeftPressMonitor final : public QObject {
public:
    explicit LeftPressMonitor(std::function<bool(Point)> onPress, QObject* parent = nullptr);
    ~LeftPressMonitor() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(Point)> onPress_;
    // A press was taken; its release (and a double click's second press) goes too.
    bool swallowing_ = false;
};
