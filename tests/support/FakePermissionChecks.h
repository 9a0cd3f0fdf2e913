#pragma once

#include "platform/system/PermissionChecks.h"
#include "platform/time/Scheduler.h"

#include <vector>

// The desktop's answers as the test sets them; counts the questions. The
// answers asked aside come at once, or, with `answerLater`, that many seconds
// later on the scheduler's (virtual) time, as a slow bus or sound server would give them.
class FakePermissionChecks final : public PermissionChecks {
public:
    std::optional<QString> windowControlMissing;
    std::optional<QString> trayMissing;
    std::optional<QString> servicesMissing;
    std::optional<QString> inputMissing;
    std::optional<QString> locationMissing;
    int asked = 0;
    int busQuestions = 0;
    int soundQuestions = 0;

    std::optional<QString> windowControl() override { return ++asked, windowControlMissing; }
    void audioInput(Answer answer) override
    {
        ++soundQuestions;
        reply(std::move(answer), &FakePermissionChecks::inputMissing);
    }
    void trayHost(Answer answer) override
    {
        ++busQuestions;
        reply(std::move(answer), &FakePermissionChecks::trayMissing);
    }
    void systemServices(Answer answer) override
    {
        ++busQuestions;
        reply(std::move(answer), &FakePermissionChecks::servicesMissing);
    }
    void locationService(Answer answer) override
    {
        ++busQuestions;
        reply(std::move(answer), &FakePermissionChecks::locationMissing);
    }

    void answerLater(Scheduler& scheduler, double seconds)
    {
        scheduler_ = &scheduler;
        delay_ = seconds;
    }

private:
    void reply(Answer answer, std::optional<QString> FakePermissionChecks::*missing)
    {
        if (!scheduler_) {
            answer(this->*missing);
            return;
        }
        pending_.push_back(scheduler_->after(delay_, [this, answer = std::move(answer), missing] { answer(this->*missing); }));
    }

    Scheduler* scheduler_ = nullptr;
    double delay_ = 0;
    std::vector<TimerHandle> pending_;
};
