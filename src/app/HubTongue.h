#pragma once

#include "app/HubServices.h"

#include <memory>

class AppDelegate;
class CursorTracker;
class TongueController;
struct ScreenInfo;

// The hub's wiring of the tongue: where it hangs, how it follows the cat's
// sleep and rest, and the cursor that brings it out.
namespace HubTongue {

// Lays the tongue out under the notch of the home screen.
void layOut(TongueController& tongue, const ScreenInfo& home);
// The tongue follows the cat's sleep and rest and keeps still while the
// screens sleep; it comes out while the shelf panel opens and stays out
// while it is open.
void wire(AppDelegate& hub);
// The cursor over the notch panel feeds the cat, the tongue and speech; not started yet.
std::unique_ptr<CursorTracker> makeCursorTracker(AppDelegate& hub, const HubServices& services);

} // namespace HubTongue
