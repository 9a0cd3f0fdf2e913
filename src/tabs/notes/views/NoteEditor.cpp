#include "tabs/notes/views/NoteEditor.h"

#include "tabs/notes/NoteText.h"

#include <QMimeData>
#include <QTextCursor>

void NoteEditor::load(const QString& text)
{
    setWordWrapMode(NoteText::hasRunLongerThan(text, longestWord)
                        ? QTextOption::WrapAnywhere
                        : QTextOption::WrapAtWordBoundaryOrAnywhere);
    setPlainText(text);
}

void NoteEditor::insertFromMimeData(const QMimeData* source)
{
    const QString text = source ? source->text() : QString();
    const QTextCursor cursor = textCursor();
    // The document counts one paragraph end more than its text holds.
    const qsizetype kept =
        document()->characterCount() - 1 - (cursor.selectionEnd() - cursor.selectionStart());
    if (kept + text.size() > longest && onLongInsert) {
        onLongInsert(text);
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}
