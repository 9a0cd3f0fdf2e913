#pragma once

class AppDelegate;

// The hub's wiring of the stores' saves: a save that does not reach the disk
// is told at once on standard error, and once in the cat's bubble as soon as
// the cat may speak, so nothing typed or copied looks saved when it is not.
namespace HubStorage {

// Once speech and the shelf are made.
void wireFailedSaves(AppDelegate& hub);

} // namespace HubStorage
