#pragma once

#include "app/HubServices.h"

#include <memory>

class AppDelegate;
class CatTips;

// The hub's wiring of the daily tips: when the cat may give one, and how it says it.
namespace HubTips {

// Not started. A tip is spent only when it can be heard: the speech switch
// is asked with the cat's calm at home and the hub's gates.
std::unique_ptr<CatTips> makeTips(AppDelegate& hub, const HubServices& services);
// The tips' `canSay`: false once the hub is gone.
bool maySay(AppDelegate& hub);

} // namespace HubTips
