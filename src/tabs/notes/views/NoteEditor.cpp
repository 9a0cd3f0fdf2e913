#include "tabs/notes/views/NoteEditor.h"

#include "tabs/notes/NoteText.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

NoteEditor::NoteEditor(QWidget* parent)
    : QPlainTextEdit(parent)
{
    // What the selection was is what the edit that follows replaced: the
    // document tells of the edit before the editor tells of the selection.
    connect(this, &QPlainTextEdit::selectionChanged, this, [this] { allSelected_ = selectsAll(); });
    // A new step in the undo history comes before the change it makes;
    // an undo or a redo adds none.
    connect(document(), &QTextDocument::undoCommandAdded, this, [this] { fresh_ = true; });
    connect(document(), &QTextDocument::contentsChange, this, &NoteEditor::contentsChanged);
}

void NoteEditor::load(const QString& note)
{
    const qsizetype shown = NoteText::cutPlace(note, longest, longestWord);
    const QStringView start = QStringView(note).first(shown);
    setWordWrapMode(NoteText::hasRunLongerThan(start, longestWord)
                        ? QTextOption::WrapAnywhere
                        : QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Filling the editor is no edit over all, and leaves no undo.
    rest_ = note.mid(shown);
    dropped_.reset();
    allSelected_ = false;
    fresh_ = false;
    setPlainText(start.toString());
}

QString NoteEditor::note() const
{
    QString shown = document()->toRawText();
    shown.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    return shown + rest_;
}

bool NoteEditor::selectsAll() const
{
    const QTextCursor cursor = textCursor();
    // The document counts one paragraph end more than its text holds.
    return cursor.hasSelection() && cursor.selectionStart() == 0 &&
           cursor.selectionEnd() == document()->characterCount() - 1;
}

void NoteEditor::contentsChanged(int position, int removed, int added)
{
    const bool fresh = std::exchange(fresh_, false);
    const int steps = document()->availableUndoSteps();
    if (fresh) {
        // An undone drop can no longer be redone.
        if (dropped_ && !rest_.isEmpty())
            dropped_.reset();
        const int before = document()->characterCount() - 1 - added + removed;
        if (allSelected_ && !rest_.isEmpty() && position == 0 && removed >= before && before > 0)
            dropped_ = Dropped{std::exchange(rest_, QString()), steps};
        return;
    }
    // An undo back past the edit that dropped the rest brings it back; its redo drops it again.
    if (!dropped_)
        return;
    const bool undone = steps < dropped_->step;
    if (undone && rest_.isEmpty())
        rest_ = dropped_->rest;
    else if (!undone && !rest_.isEmpty())
        rest_.clear();
}

bool NoteEditor::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText();
}

void NoteEditor::insertFromMimeData(const QMimeData* source)
{
    if (!source || source->formats().isEmpty())
        return;
    const QString text = source->text();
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

QMimeData* NoteEditor::createMimeDataFromSelection() const
{
    if (rest_.isEmpty() || !selectsAll())
        return QPlainTextEdit::createMimeDataFromSelection();
    auto* whole = new QMimeData;
    whole->setText(note());
    return whole;
}
