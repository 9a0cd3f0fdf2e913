#include "app/HubTips.h"

#include "app/AppDelegate.h"
#include "app/CatTips.h"
#include "cat/brain/CatBrain.h"
#include "platform/storage/Defaults.h"
#include "shell/CatSettings.h"

#include <QPointer>

namespace HubTips {

std::unique_ptr<CatTips> makeTips(AppDelegate& hub, const HubServices& services)
{
    auto tips = std::make_unique<CatTips>(services.clock, services.scheduler, Defaults::standard(), services.hotKeys);
    QPointer<AppDelegate> guard(&hub);
    tips->canSay = [guard] { return guard && maySay(*guard); };
    tips->say = [guard](const QString& tip) {
        if (!guard)
            return;
        guard->tongueFirst([guard, text = QStringLiteral("кстати, ") + tip] {
            if (guard)
                guard->bubble(text, BubbleStyle::think);
        });
    };
    return tips;
}

bool maySay(AppDelegate& hub)
{
    return CatSettings::on(CatSettings::Flag::speech) && hub.brain().isCalmAtHome() && !hub.shelfOpen() &&
           !hub.tongueHidden() && !hub.screenAsleep() && !hub.gameRuns() && !hub.quiet();
}

} // namespace HubTips
