#include "cat/cursor/StillPointerCheck.h"

#include "cat/brain/CatBrain.h"
#include "shell/NotchPanel.h"

namespace {

constexpr double tolerance = 0.005;

} // namespace

StillPointerCheck::StillPointerCheck(CatBrain& brain, NotchPanel* panel, Scheduler& scheduler,
                                     std::function<void()> check, QObject* parent)
    : QObject(parent)
    , scheduler_(scheduler)
    , check_(std::move(check))
{
    connect(&brain, &CatBrain::changed, this, &StillPointerCheck::moved);
    if (panel)
        connect(panel, &NotchPanel::frameChanged, this, &StillPointerCheck::moved);
}

void StillPointerCheck::setOn(bool on)
{
    on_ = on;
    if (!on)
        due_.cancel();
}

void StillPointerCheck::moved()
{
    // A frame of the cat publishes several changes: one check answers them all,
    // and it runs outside the brain's own step.
    if (on_ && !due_.isActive())
        due_ = scheduler_.after(delay, check_, tolerance);
}
