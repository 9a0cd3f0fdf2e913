#include "app/HubMonitor.h"

#include "app/AppDelegate.h"
#include "platform/storage/Defaults.h"
#include "system/color/ColorPick.h"
#include "system/color/views/LoupeSampler.h"
#include "system/stats/SystemStats.h"

namespace HubMonitor {

std::unique_ptr<SystemStats> makeStats(const HubServices& services)
{
    return std::make_unique<SystemStats>(services.counters, services.clock, services.scheduler);
}

std::unique_ptr<ColorPick> makeColorPick(const HubServices& services)
{
    return std::make_unique<ColorPick>(ColorPick::Services{Defaults::standard(), services.scheduler,
                                                           services.pasteboard,
                                                           [] { return std::make_unique<LoupeSampler>(); }});
}

void startHeatWatch(AppDelegate& hub)
{
    hub.stats().startHeatWatch();
}

} // namespace HubMonitor
