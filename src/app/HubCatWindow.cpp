/*
 * Puts the cat window together from the hub's models and the platform services. The models are
 * bundled once into a page maker, and the window receives that maker as a callback, so a page is
 * built only when the window asks for it. The window also gets the check for which pages are
 * available, and passes its own actions and page switch in with each request.
 */
#include "app/HubCatWindow.h"

#include "app/AppDelegate.h"
#include "platform/storage/Defaults.h"
#include "settings/permissions/Permissions.h"
#include "settings/window/CatWindowPages.h"
#include "settings/window/SettingsWindow.h"

namespace HubCatWindow {

std::unique_ptr<SettingsWindow> make(AppDelegate& hub, HubServices& services, GameStats& games,
                                     SettingsActions actions)
{
    // Made with the window's first page, kept as long as the window's controller.
    auto permissions = std::make_shared<Permissions>(
        services.scheduler, Permissions::Sources{services.permissions, services.location, hub.calendar(),
                                                 services.recognizer, Defaults::standard()});
    const CatWindowPages pages({services.clock, services.scheduler, Defaults::standard(), hub.coins(), games,
                                hub.sprites(), hub.training(), services.hotKeys, services.workspace, *permissions,
                                hub.clipboard(), hub.calendar(), hub.lyrics(), hub.musicWatcher(), &hub.sounds(),
                                &hub.timers(), hub.alerts()});
    // The callback holds its own copies of `pages` and of the shared pointer, so both outlive this
    // function, and the permissions stay alive while the callback does. Its `actions` parameter is
    // the one the window hands in, not the outer one, which has been moved away.
    return std::make_unique<SettingsWindow>(
        SettingsWindow::Services{services.clock, services.scheduler, hub.sprites(), services.screens}, std::move(actions),
        [pages, permissions](CatPage page, const SettingsActions& actions, const SettingsWindow::PageSwitch& openPage,
                             QWidget* parent) { return pages.make(page, actions, openPage, parent); },
        &CatWindowPages::available);
}

} // namespace HubCatWindow
