/*
 * Builds the hub's watchers from the shared services and later connects them to the cat's
 * reactions. The make functions only construct; the start functions first set a watcher's callback
 * and then start it, so that nothing noticed at the start is lost. The watchers themselves are
 * reached through the hub, which must already hold them when a start function or placeFullScreen
 * runs. Those that touch the sound server have their start put off until after the first paint,
 * with their callbacks already set.
 */
#include "app/HubWatchers.h"

#include "app/AppDelegate.h"
#include "app/HubCallback.h"
#include "app/HubReactions.h"
#include "platform/desktop/Screens.h"
#include "platform/files/FileEvents.h"
#include "platform/linux/XdgApplicationRegistry.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/Defaults.h"
#include "shell/CatSettings.h"
#include "system/watchers/CameraWatcher.h"
#include "system/watchers/DownloadWatcher.h"
#include "system/watchers/FullScreenWatcher.h"
#include "system/watchers/InstallerWatcher.h"
#include "system/watchers/NetworkWatcher.h"
#include "system/watchers/SystemWatcher.h"
#include "system/watchers/VolumeWatcher.h"
#include "system/weather/WeatherWatcher.h"

namespace HubWatchers {

std::unique_ptr<FullScreenWatcher> makeFullScreen(const HubServices& services)
{
    return std::make_unique<FullScreenWatcher>(services.windows, services.scheduler);
}

// The file events come from a factory, called separately here, for the installers and for the
// downloads, so these three don't share one object.
std::unique_ptr<SystemWatcher> makeSystem(const HubServices& services)
{
    return std::make_unique<SystemWatcher>(
        SystemWatcher::Services{services.clock, services.scheduler, services.power, services.sound, services.windows},
        services.fileEvents(), SystemWatcher::captureFolders());
}

// The downloads folder is watched here as well as by the download watcher; the application folders
// are the other half of what this one is given.
std::unique_ptr<InstallerWatcher> makeInstallers(const HubServices& services)
{
    return std::make_unique<InstallerWatcher>(
        services.fileEvents(), services.volumes, services.clock, services.scheduler,
        InstallerWatcher::Folders{XdgApplicationRegistry::applicationFolders(), AppPaths::downloadsFolder()});
}

std::unique_ptr<DownloadWatcher> makeDownloads(const HubServices& services)
{
    return std::make_unique<DownloadWatcher>(services.fileEvents(), services.clock, services.scheduler,
                                             AppPaths::downloadsFolder());
}

std::unique_ptr<NetworkWatcher> makeNetwork(const HubServices& services)
{
    return std::make_unique<NetworkWatcher>(services.network, services.session, services.clock, services.scheduler);
}

std::unique_ptr<VolumeWatcher> makeVolume(const HubServices& services)
{
    return std::make_unique<VolumeWatcher>(services.sound, services.clock);
}

std::unique_ptr<CameraWatcher> makeCamera(const HubServices& services)
{
    return std::make_unique<CameraWatcher>(services.cameras, services.scheduler);
}

// Defaults::standard() is read while the watcher is made, so the standard defaults must be set
// before the hub builds its watchers.
std::unique_ptr<WeatherWatcher> makeWeather(const HubServices& services)
{
    return std::make_unique<WeatherWatcher>(WeatherWatcher::Services{
        services.clock, services.scheduler, Defaults::standard(), services.location, services.http,
        WeatherWatcher::openMeteo()});
}

void startWeather(AppDelegate& hub)
{
    // Set even when onboarding isn't done: a later askWeather may start the watcher and doesn't
    // set the callback itself.
    hub.weatherWatcher().onWear = onHub<CatWear>(hub, HubReactions::wearChanged);
    if (CatSettings::onboarded())
        askWeather(hub);
}

void askWeather(AppDelegate& hub)
{
    // Asking whether it runs makes repeated calls harmless to the order: whichever caller comes
    // first starts the watcher, be it the launch or a scarf rule.
    WeatherWatcher& weather = hub.weatherWatcher();
    if (weather.running())
        weather.refresh();
    else
        weather.start();
}

void startSystemAndCamera(AppDelegate& hub)
{
    hub.systemWatcher().onEvent = onHub<const SystemEvent&>(hub, HubReactions::systemEvent);
    // It reads the sound server's default output as it starts, and the first
    // read opens libpulse and connects: after the tongue is on screen.
    hub.afterFirstPaint([&hub] { hub.systemWatcher().start(); });
    // Only a camera coming on is news.
    hub.cameraWatcher().onChange = onHub<bool>(hub, [](AppDelegate& h, bool inUse) {
        if (inUse)
            HubReactions::cameraOn(h);
    });
    hub.cameraWatcher().start();
}

void startDownloadsNetworkVolumeAndInstallers(AppDelegate& hub)
{
    hub.downloadWatcher().onFinished = onHub<const QString&>(hub, HubReactions::downloaded);
    hub.downloadWatcher().start();
    hub.networkWatcher().onChange = onHub<bool>(hub, HubReactions::networkChanged);
    hub.networkWatcher().start();
    // Both volume callbacks share one reaction; its flag is true for full volume and false for
    // mute.
    hub.volumeWatcher().onMax = onHub(hub, [](AppDelegate& h) { HubReactions::volumeReaction(h, true); });
    hub.volumeWatcher().onMute = onHub(hub, [](AppDelegate& h) { HubReactions::volumeReaction(h, false); });
    hub.afterFirstPaint([&hub] { hub.volumeWatcher().start(); });
    hub.installerWatcher().onFound =
        onHub<const InstallerWatcher::Installer&>(hub, HubReactions::offerRemoval);
    hub.installerWatcher().start();
}

void startFullScreen(AppDelegate& hub)
{
    // One callback serves both directions: true sets the full-screen blocker and false lifts it,
    // leaving other blockers to their own callers.
    hub.fullScreenWatcher().onHide =
        onHub<bool>(hub, [](AppDelegate& h, bool hide) { h.block(Blocker::fullScreen, hide); });
    // The check needs onHide in place, so that a full screen already there at launch can hide the
    // tongue at once.
    hub.fullScreenWatcher().check();
    hub.fullScreenWatcher().start();
}

void placeFullScreen(AppDelegate& hub, const Rect& panel, const ScreenInfo& home)
{
    FullScreenWatcher& watcher = hub.fullScreenWatcher();
    // Both frames are replaced before the check; checking between them would judge the new panel
    // against the old screen.
    watcher.area = panel;
    watcher.screen = home.frame;
    watcher.check();
}

} // namespace HubWatchers
