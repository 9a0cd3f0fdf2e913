#include "app/HubNotes.h"

#include "app/HubServices.h"
#include "tabs/notes/NotesStore.h"

namespace HubNotes {

std::unique_ptr<NotesStore> makeStore(HubServices& services)
{
    return std::make_unique<NotesStore>(services.clock, services.scheduler, services.workspace);
}

} // namespace HubNotes
