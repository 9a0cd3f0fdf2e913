#pragma once

#include "app/HubServices.h"

#include <memory>

class AppDelegate;
class ShelfStore;

// The hub's wiring of the shelf: the one store, and what reaches it from the
// tongue. The shelf panel takes the store over when it arrives.
namespace HubShelf {

// Loads "shelf.json" and checks its files. The coin ledger takes its
// `onCoinEvent` when the ledger arrives.
std::unique_ptr<ShelfStore> makeShelf(const HubServices& services);
// Files, links and texts dropped on the tongue go onto the shelf.
void wireDrops(AppDelegate& hub);

} // namespace HubShelf
