#include "platform/input/ScrollEvent.h"

#include <QWheelEvent>

namespace {

// Qt counts a wheel's step as 120 eighths of a degree.
constexpr double angleStep = 120;

} // namespace

std::optional<ScrollEvent> ScrollEvent::of(const QWheelEvent& event)
{
    ScrollEvent scroll;
    scroll.inverted = event.inverted();
    if (!event.pixelDelta().isNull()) {
        scroll.precise = true;
        scroll.deltaX = event.pixelDelta().x();
        scroll.deltaY = event.pixelDelta().y();
    } else {
        scroll.deltaX = event.angleDelta().x() / angleStep;
        scroll.deltaY = event.angleDelta().y() / angleStep;
    }
    switch (event.phase()) {
    case Qt::NoScrollPhase:
        break;
    case Qt::ScrollBegin:
        scroll.phase = Phase::began;
        break;
    case Qt::ScrollUpdate:
        scroll.phase = Phase::changed;
        break;
    case Qt::ScrollEnd:
        scroll.phase = Phase::ended;
        break;
    case Qt::ScrollMomentum:
        scroll.momentum = true;
        break;
    }
    if (scroll.deltaX == 0 && scroll.deltaY == 0 && scroll.phase == Phase::none && !scroll.momentum)
        return std::nullopt;
    return scroll;
}
