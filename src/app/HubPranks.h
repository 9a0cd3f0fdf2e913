#pragma once

#include "app/HubServices.h"

#include <memory>

class AppDelegate;
class Prankster;
class ShelfStore;

// The cat's pranks: when it may play one, and the shelf its cards fall off.
namespace HubPranks {

// The prankster over the cat, the notch panel and speech, with the hub's
// gates and the shelf; not started.
std::unique_ptr<Prankster> makePrankster(AppDelegate& hub, const HubServices& services);
// Cards are knocked off `shelf` and settled there; nothing once it is gone.
void wireShelf(Prankster& prankster, ShelfStore* shelf);

} // namespace HubPranks
