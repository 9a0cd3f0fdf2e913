#pragma once

#include "app/HubServices.h"

#include <memory>

class AppDelegate;
class CameraWatcher;
class DownloadWatcher;
class FullScreenWatcher;
class InstallerWatcher;
class NetworkWatcher;
class SystemWatcher;
class VolumeWatcher;
class WeatherWatcher;
struct ScreenInfo;
struct Rect;

// The hub's system watchers: each is made idle with the hub and started at
// its place in the launch. They log what they notice; the cat's answers
// (`onEvent`, `onChange`, `onHide`, …, the reactions of `HubReactions`) are
// set just before each start.
namespace HubWatchers {

std::unique_ptr<FullScreenWatcher> makeFullScreen(const HubServices& services);
std::unique_ptr<SystemWatcher> makeSystem(const HubServices& services);
std::unique_ptr<InstallerWatcher> makeInstallers(const HubServices& services);
std::unique_ptr<DownloadWatcher> makeDownloads(const HubServices& services);
std::unique_ptr<NetworkWatcher> makeNetwork(const HubServices& services);
std::unique_ptr<VolumeWatcher> makeVolume(const HubServices& services);
std::unique_ptr<CameraWatcher> makeCamera(const HubServices& services);
// Over Open-Meteo's public service.
std::unique_ptr<WeatherWatcher> makeWeather(const HubServices& services);

// The system and volume watchers read the sound server as they start: they
// start after the tongue's first paint (AppDelegate::afterFirstPaint).
void startSystemAndCamera(AppDelegate& hub);
void startDownloadsNetworkVolumeAndInstallers(AppDelegate& hub);
// At launch the weather starts only once the onboarding is done; a scarf
// rule that comes to follow the weather asks for it (the cat window's scarf
// action, `HubReactions::scarfRuleChanged`).
void startWeather(AppDelegate& hub);
// The first ask starts the weather watcher, later ones refresh it.
void askWeather(AppDelegate& hub);
// Looks once, then follows the home screen's full screen, hiding the tongue
// while it lasts (the full-screen blocker, `AppDelegate::block`).
void startFullScreen(AppDelegate& hub);
// The notch panel was laid out: the full-screen watcher judges by its frame and the home screen's.
void placeFullScreen(AppDelegate& hub, const Rect& panel, const ScreenInfo& home);

} // namespace HubWatchers
