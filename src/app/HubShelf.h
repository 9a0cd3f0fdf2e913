#pragma once

#include "app/HubServices.h"
#include "shelf/panel/ShelfHooks.h"

#include <memory>

class AppDelegate;
class ShelfController;

// The hub's wiring of the shelf: the one shelf panel with its store, the
// pages and hooks it is handed from the layers above it, and what reaches it
// from the tongue.
namespace HubShelf {

// The page views of the subsystems above the shelf, one row per page: a page
// not listed shows nothing under its title.
ShelfPageViews pages(AppDelegate& hub, const HubServices& services);
// The header's action of each of those pages that has one.
decltype(ShelfHooks::headerActions) headerActions(AppDelegate& hub, const HubServices& services);
// What the panel's keys and tab bar use of those subsystems.
ShelfHooks hooks(AppDelegate& hub, const HubServices& services);

// Loads "shelf.json", builds the panel round the notch panel's frame and
// starts it; swipes act only while the screens are awake and no game runs.
// A note written and an item put on the shelf count for the coin ledger.
std::unique_ptr<ShelfController> makeShelf(AppDelegate& hub, const HubServices& services);
// Files, links and texts dropped on the tongue go onto the shelf; a click on
// it opens or closes the panel.
void wireTongue(AppDelegate& hub);

} // namespace HubShelf
