#pragma once

#include "platform/core/PublishChange.h"

#include <QObject>

// What the tongue's views follow: whether its content is raised out of
// sight, how far along the slide it is, whether it is tucked into the notch,
// and how far the content moves. Observable; `changed` follows only real
// changes. Main thread only.
class TongueState : public QObject {
    Q_OBJECT
public:
    // The strip below a real notch; under a fake notch the whole panel moves.
    static constexpr double defaultLift = 38;

    using QObject::QObject;

    // Raised: where the content is going (or has arrived).
    bool up() const { return up_; }
    // The content as shown: 0 down in view, 1 raised by `lift`; between the
    // two while it slides.
    double raised() const { return raised_; }
    // Tucked into the notch: the tongue shows neither the cat nor its things.
    bool collapsed() const { return collapsed_; }
    double lift() const { return lift_; }
    // Points the content is shown raised by.
    double offset() const { return raised_ * lift_; }

    void setUp(bool up) { publishChange(*this, &TongueState::changed, up_, up); }
    void setRaised(double raised) { publishChange(*this, &TongueState::changed, raised_, raised); }
    void setCollapsed(bool collapsed) { publishChange(*this, &TongueState::changed, collapsed_, collapsed); }
    void setLift(double lift) { publishChange(*this, &TongueState::changed, lift_, lift); }

Q_SIGNALS:
    void changed();

private:
    bool up_ = false;
    double raised_ = 0;
    bool collapsed_ = false;
    double lift_ = defaultLift;
};
