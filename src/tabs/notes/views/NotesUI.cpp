#include "tabs/notes/views/NotesUI.h"

void NotesUI::setNoteID(std::optional<QUuid> id)
{
    if (noteID_ == id)
        return;
    noteID_ = id;
    Q_EMIT noteIDChanged();
}

void NotesUI::countFocusTick()
{
    ++focusTick_;
    Q_EMIT focusTickChanged();
}
