#pragma once

#include "app/HubServices.h"

#include <memory>

class AppDelegate;
class CatTips;

// The hub's wiring of the daily tips: when the cat may give one, and how it says it.
namespace HubTips {

// Not started. A tip is spent only when it can be heard (`maySay`); its
// `canSay` is false once the hub is gone.
std::unique_ptr<CatTips> makeTips(AppDelegate& hub, const HubServices& services);
// The speech switch, the cat calm at home, the screens awake, and a bubble
// may show (`AppDelegate::canSpeak`).
bool maySay(AppDelegate& hub);

} // namespace HubTips
