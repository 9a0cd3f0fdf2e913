/*
 * Connects the tips to the hub: `canSay` asks `maySay` whether the moment suits, and `say` brings
 * the tongue out before the bubble shows.
 */
#include "app/HubTips.h"

#include "app/AppDelegate.h"
#include "app/CatTips.h"
#include "app/HubCallback.h"
#include "app/HubServices.h"
#include "cat/brain/CatBrain.h"
#include "platform/speech/SpeechRecognizer.h"
#include "platform/storage/Defaults.h"
#include "shell/CatSettings.h"

#include <QPointer>

namespace HubTips {

std::unique_ptr<CatTips> makeTips(AppDelegate& hub, const HubServices& services)
{
    auto tips = std::make_unique<CatTips>(services.clock, services.scheduler, Defaults::standard(), services.hotKeys);
    tips->canSay = [guard = QPointer<AppDelegate>(&hub)] { return guard && maySay(*guard); };
    tips->voiceWorks = [&recognizer = services.recognizer] { return CatSettings::voice() && recognizer.available(); };
    // The text is built and captured by value because the inner closure may run later, when the
    // `tip` reference is no longer valid.
    tips->say = onHub<const QString&>(hub, [](AppDelegate& h, const QString& tip) {
        h.tongueFirst(onHub(h, [text = QStringLiteral("кстати, ") + tip](AppDelegate& later) {
            later.bubble(text, BubbleStyle::think);
        }));
    });
    return tips;
}

// Reads the current state on each call, so an answer holds only for that moment.
bool maySay(AppDelegate& hub)
{
    return CatSettings::on(CatSettings::Flag::speech) && hub.brain().isCalmAtHome() && !hub.screenAsleep() &&
           hub.canSpeak();
}

} // namespace HubTips
