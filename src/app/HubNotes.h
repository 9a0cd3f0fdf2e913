#pragma once

#include <memory>

class NotesStore;
struct HubServices;

// The hub's wiring of the notes: the one store, which the shelf panel's
// notes page reads and drives.
namespace HubNotes {

// Made with the hub: the file is read here, and again when another program
// changes it. The hub flushes its pending save at quit.
std::unique_ptr<NotesStore> makeStore(HubServices& services);

} // namespace HubNotes
