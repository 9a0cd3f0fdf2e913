#pragma once

#include "app/HubServices.h"

#include <memory>

class AppDelegate;
class ColorPick;
class SystemStats;

// The hub's wiring of the «Комп» page's two models, the system statistics
// with their heat check and the colour picker: both made with the hub, the
// page shows them (`HubShelf`).
namespace HubMonitor {

std::unique_ptr<SystemStats> makeStats(const HubServices& services);
// The picker samples the screens through the loupe overlays.
std::unique_ptr<ColorPick> makeColorPick(const HubServices& services);

// At launch: the heat check runs for the life of the app. Its complaint is
// logged; the cat's answer (`onHot`) comes with the hub's reactions.
void startHeatWatch(AppDelegate& hub);

} // namespace HubMonitor
