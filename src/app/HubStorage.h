#pragma once

class AppDelegate;

// The hub's wiring of what the stores must tell: a save that does not reach
// the disk, and what a load set aside (a damaged or foreign file, a shelf too
// long to load whole). Each is told at once on standard error, and once a run
// in the cat's bubble as soon as the cat may speak, so nothing typed or
// copied looks saved when it is not, and nothing goes aside unsaid.
namespace HubStorage {

// Once the stores are made; speech, when there is one, too.
void wireNotices(AppDelegate& hub);

} // namespace HubStorage
