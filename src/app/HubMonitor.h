#pragma once

#include "app/HubServices.h"

#include <QString>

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

// At launch: a picked colour is shown by the cat at home.
void wireColorPick(AppDelegate& hub);
// At launch: the heat check runs for the life of the app; the cat complains
// of the heat (`heat`).
void startHeatWatch(AppDelegate& hub);

// The picked colour's text, "… — в буфере", while the cat is at home and in sight.
void colorPicked(AppDelegate& hub, const QString& text);
// The processor runs hot: the tired cat says so, unless it keeps out of sight or quiet.
void heat(AppDelegate& hub);

} // namespace HubMonitor
