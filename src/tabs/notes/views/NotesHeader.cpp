/*
 * Builds a label that follows the number of notes in the store.
 */
#include "tabs/notes/views/NotesHeader.h"

#include "shelf/panel/ShelfView.h"
#include "tabs/notes/NotesStore.h"

#include <QLabel>

QWidget* NotesHeader::count(NotesStore& notes)
{
    QLabel* label = ShelfView::headerText();
    const auto follow = [label, &notes] {
        label->setText(QString::number(notes.notes().size()));
        label->setVisible(!notes.notes().isEmpty());
    };
    follow();
    // With the label as context, the connection ends when the label is deleted.
    QObject::connect(&notes, &NotesStore::notesChanged, label, follow);
    return label;
}
