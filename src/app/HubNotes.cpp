#include "app/HubNotes.h"

#include "app/HubServices.h"
#include "tabs/notes/NotesStore.h"

namespace HubNotes {

std::unique_ptr<NotesStore> makeStore(HubServices& services)
{
    // Watched, so notes another program writes into the file (a folder kept
    // in step between machines) come in instead of being written over.
    return std::make_unique<NotesStore>(services.clock, services.scheduler, services.workspace,
                                        NotesStore::file(), services.fileEvents());
}

} // namespace HubNotes
