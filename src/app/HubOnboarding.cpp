/*
 * Builds the introduction and connects it to the hub in separate steps. What it needs from the hub
 * is handed over as callbacks holding a guarded pointer, so they look the hub up when called and
 * give null once it is gone. Wiring comes after making, since it fills callbacks on the
 * introduction the hub already holds.
 */
#include "app/HubOnboarding.h"

#include "app/HubCallback.h"
#include "app/HubMenus.h"
#include "app/HubWatchers.h"
#include "platform/storage/Defaults.h"
#include "settings/onboarding/Onboarding.h"
#include "settings/permissions/Permissions.h"
#include "shell/CatSettings.h"

namespace HubOnboarding {

std::unique_ptr<Onboarding> make(AppDelegate& hub, const HubServices& services)
{
    const QPointer<AppDelegate> guard(&hub);
    // `services` is captured by reference, so it must outlive the introduction; the calendar is
    // fetched anew at each call.
    const auto permissions = [guard, &services]() -> std::unique_ptr<Permissions> {
        if (!guard)
            return nullptr;
        return std::make_unique<Permissions>(
            services.scheduler, Permissions::Sources{services.permissions, services.location, guard->calendar(),
                                                     services.recognizer, Defaults::standard()});
    };
    return std::make_unique<Onboarding>(
        Onboarding::Services{services.scheduler, services.location, services.hotKeys,
                             [guard]() -> CatSpriteSheet* { return guard ? guard->sprites() : nullptr; },
                             permissions, services.screens});
}

void wire(AppDelegate& hub)
{
    Onboarding& onboarding = hub.onboarding();
    onboarding.onWeather = onHub(hub, HubWatchers::askWeather);
    onboarding.onName = onHub(hub, HubMenus::renamed);
    onboarding.onFinish = onHub(hub, [](AppDelegate& h) { h.showCat(CatPage::home); });
    // The flag is read once, here, not again when the delay ends.
    if (!CatSettings::onboarded())
        hub.after(showDelay, onHub(hub, show));
}

void show(AppDelegate& hub)
{
    hub.onboarding().show();
    HubMenus::bindKeys(hub, hub.onboarding().window());
}

} // namespace HubOnboarding
