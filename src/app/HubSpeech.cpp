#include "app/HubSpeech.h"

#include "app/AppDelegate.h"
#include "app/TongueController.h"
#include "expression/speech/Speech.h"

#include <QPointer>

namespace HubSpeech {

std::unique_ptr<Speech> makeSpeech(AppDelegate& hub, const HubServices& services)
{
    auto speech =
        std::make_unique<Speech>(hub.brain(), hub.panel(),
                                 Speech::Services{services.clock, services.scheduler, services.random,
                                                  services.screens, services.idle});
    QPointer<AppDelegate> guard(&hub);
    speech->canSpeak = [guard] { return guard && guard->canSpeak(); };
    speech->hushed = [guard] { return !guard || guard->hushed(); };
    speech->reveal = [guard] { return !guard || !guard->tongue() || guard->tongue()->expand(); };
    // The tongue stays out under a bubble (an offer waits 20 s for its
    // answer) and looks again once the bubble has gone.
    if (TongueController* tongue = hub.tongue()) {
        tongue->bubbleShown = [bubble = QPointer<Speech>(speech.get())] { return bubble && bubble->shown(); };
        speech->onGone = [tongue = QPointer<TongueController>(tongue)] {
            if (tongue)
                tongue->evaluate();
        };
    }
    return speech;
}

} // namespace HubSpeech
