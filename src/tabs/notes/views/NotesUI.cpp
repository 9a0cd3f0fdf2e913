#include "tabs/notes/views/NotesUI.h"

#include "platform/core/PublishChange.h"

void NotesUI::setNoteID(std::optional<QUuid> id)
{
    publishChange(*this, &NotesUI::noteIDChanged, noteID_, id);
}

void NotesUI::countFocusTick()
{
    ++focusTick_;
    Q_EMIT focusTickChanged();
}
