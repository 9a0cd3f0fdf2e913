#pragma once

#include "platform/time/Scheduler.h"

#include <QObject>

#include <functional>

class CatBrain;
class NotchPanel;

// Judges a resting pointer again when what lies under it moves: the cat (any
// change the brain publishes) or the panel the pointer is over. Switched on
// while the pointer is over that panel; the check runs once, a moment after a
// burst of changes. Nothing polls the pointer, so a resting pointer over a
// resting cat costs nothing: movements of the pointer itself are heard
// anyway.
class StillPointerCheck : public QObject {
    Q_OBJECT
public:
    // At most this late after the cat or the panel moved under the pointer.
    static constexpr double delay = 1.0 / 30;

    StillPointerCheck(CatBrain& brain, NotchPanel* panel, Scheduler& scheduler, std::function<void()> check,
                      QObject* parent = nullptr);

    void setOn(bool on);
    bool isOn() const { return on_; }

private:
    void moved();

    Scheduler& scheduler_;
    std::function<void()> check_;
    TimerHandle due_;
    bool on_ = false;
};
