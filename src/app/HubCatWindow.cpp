#include "app/HubCatWindow.h"

#include "app/AppDelegate.h"
#include "platform/storage/Defaults.h"
#include "settings/window/CatWindowPages.h"
#include "settings/window/SettingsWindow.h"

namespace HubCatWindow {

std::unique_ptr<SettingsWindow> make(AppDelegate& hub, HubServices& services, GameStats& games,
                                     SettingsActions actions)
{
    const CatWindowPages pages({services.clock, services.scheduler, Defaults::standard(), hub.coins(), games,
                                hub.sprites(), hub.training(), services.hotKeys, services.workspace, &hub.sounds(),
                                &hub.timers(), hub.alerts()});
    return std::make_unique<SettingsWindow>(
        SettingsWindow::Services{services.clock, services.scheduler, hub.sprites()}, std::move(actions),
        [pages](CatPage page, const SettingsActions& actions, QWidget* parent) {
            return pages.make(page, actions, parent);
        },
        &CatWindowPages::available);
}

} // namespace HubCatWindow
