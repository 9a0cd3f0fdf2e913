#pragma once

#include <memory>

class AppDelegate;
class Roamer;
class YarnToss;
struct HubServices;

// The hub's wiring of the cat's outings: the roamer and the yarn ball made
// on the notch panel, and what they ask the hub.
namespace HubRoam {

std::unique_ptr<Roamer> makeRoamer(AppDelegate& hub, const HubServices& services);
std::unique_ptr<YarnToss> makeYarnToss(AppDelegate& hub, const HubServices& services);
// The press on the yarn ball goes to the toss; a click on the roaming cat
// meows and pokes it; the tongue ignores the click that ends a grab; the
// roaming cat's menu shows the training level.
void wire(AppDelegate& hub);
// Whether the cat may go out, and the tongue coming out first.
void wireTongue(AppDelegate& hub);

} // namespace HubRoam
