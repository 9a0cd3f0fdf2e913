#include "tabs/notes/views/NoteEditor.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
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

void NoteEditor::load(const QString& note, qsizetype at, bool forward)
{
    place(NoteSpans(note), at, forward);
}

void NoteEditor::place(const NoteSpans& note, qsizetype at, bool forward)
{
    // The window, and the lines by its edges it looks at, lie this near `at`.
    constexpr qsizetype reach = hold.units + 2 * (hold.lineUnits + longestWord);
    at = std::clamp<qsizetype>(at, 0, note.size());
    const qsizetype from = std::max<qsizetype>(0, at - reach);
    const NoteSpans::Run around = note.run(from, std::min(note.size(), at + reach));
    const NoteText::Stretch window = NoteText::window(around.text, at - from, hold, longestWord, forward);
    const QStringView shown = around.text.sliced(window.from, window.to - window.from);
    setWordWrapMode(NoteText::hasRunLongerThan(shown, longestWord)
                        ? QTextOption::WrapAnywhere
                        : QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Filling the editor is no edit over all, and leaves no undo.
    head_ = note.sliced(0, from + window.from);
    rest_ = note.sliced(from + window.to, note.size());
    dropped_.reset();
    allSelected_ = false;
    fresh_ = false;
    loading_ = true;
    setPlainText(shown.toString());
    QTextCursor cursor = textCursor();
    cursor.setPosition(int(at - head_.size()));
    setTextCursor(cursor);
    loading_ = false;
    Q_EMIT loaded();
}

QString NoteEditor::shown() const
{
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    return text;
}

NoteSpans NoteEditor::spans() const
{
    NoteSpans whole = head_;
    whole.append(shown());
    whole.append(rest_);
    return whole;
}

void NoteEditor::rebase(const QString& note)
{
    const qsizetype shownSize = document()->characterCount() - 1;
    if (note.size() != head_.size() + shownSize + rest_.size())
        return;
    const NoteSpans whole(note);
    head_ = whole.sliced(0, head_.size());
    rest_ = whole.sliced(note.size() - rest_.size(), note.size());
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
    if (loading_)
        return;
    const bool fresh = std::exchange(fresh_, false);
    const int steps = document()->availableUndoSteps();
    if (fresh) {
        // An undone drop can no longer be redone.
        if (dropped_ && showsPart())
            dropped_.reset();
        const int before = document()->characterCount() - 1 - added + removed;
        if (allSelected_ && showsPart() && position == 0 && removed >= before && before > 0)
            dropped_ = Dropped{std::exchange(head_, NoteSpans()), std::exchange(rest_, NoteSpans()), steps};
        return;
    }
    // An undo back past the edit that dropped them brings the head and the
    // rest back; its redo drops them again.
    if (!dropped_)
        return;
    const bool undone = steps < dropped_->step;
    if (undone && !showsPart()) {
        head_ = dropped_->head;
        rest_ = dropped_->rest;
    } else if (!undone && showsPart()) {
        head_ = NoteSpans();
        rest_ = NoteSpans();
    }
}

void NoteEditor::keyPressEvent(QKeyEvent* event)
{
    if (showsPart()) {
        if (event->matches(QKeySequence::MoveToEndOfDocument) && !rest_.isEmpty()) {
            const NoteSpans whole = spans();
            place(whole, whole.size(), false);
            return;
        }
        if (event->matches(QKeySequence::MoveToStartOfDocument) && !head_.isEmpty()) {
            place(spans(), 0, true);
            return;
        }
        // Past the window's edge the window moves on, the cursor kept, and
        // the key moves it there.
        const bool down =
            event->matches(QKeySequence::MoveToNextLine) || event->matches(QKeySequence::MoveToNextPage);
        const bool up = event->matches(QKeySequence::MoveToPreviousLine) ||
                        event->matches(QKeySequence::MoveToPreviousPage);
        if (down && !rest_.isEmpty() && cursorOnEdgeLine(false))
            move(true, false);
        else if (up && !head_.isEmpty() && cursorOnEdgeLine(true))
            move(false, false);
    }
    QPlainTextEdit::keyPressEvent(event);
}

void NoteEditor::wheelEvent(QWheelEvent* event)
{
    const int towardEnd = -event->angleDelta().y();
    const QScrollBar* bar = verticalScrollBar();
    if (towardEnd > 0 && !rest_.isEmpty() && bar->value() >= bar->maximum()) {
        move(true, true);
        // What was the last line shows first.
        verticalScrollBar()->setValue(textCursor().block().firstLineNumber());
        event->accept();
        return;
    }
    if (towardEnd < 0 && !head_.isEmpty() && bar->value() <= bar->minimum()) {
        move(false, true);
        event->accept();
        return;
    }
    QPlainTextEdit::wheelEvent(event);
}

void NoteEditor::move(bool forward, bool edge)
{
    const qsizetype shownEnd = head_.size() + document()->characterCount() - 1;
    const qsizetype at = edge ? (forward ? shownEnd : head_.size()) : notePosition(textCursor().position());
    place(spans(), at, forward);
}

bool NoteEditor::cursorOnEdgeLine(bool first) const
{
    const QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    if (block != (first ? document()->firstBlock() : document()->lastBlock()))
        return false;
    const QTextLayout* layout = block.layout();
    const QTextLine line = layout ? layout->lineForTextPosition(cursor.positionInBlock()) : QTextLine();
    if (!line.isValid())
        return true;
    return line.lineNumber() == (first ? 0 : layout->lineCount() - 1);
}

bool NoteEditor::holds(const QString& text) const
{
    const QTextCursor cursor = textCursor();
    const qsizetype from = cursor.selectionStart();
    const qsizetype to = cursor.selectionEnd();
    // The document counts one paragraph end more than its text holds.
    if (document()->characterCount() - 1 - (to - from) + text.size() > hold.units)
        return false;
    // The text's lines, its first and last joined to what stays of the lines
    // around the selection.
    const QTextBlock first = document()->findBlock(int(from));
    const QTextBlock last = document()->findBlock(int(to));
    qsizetype lines = document()->blockCount();
    qsizetype line = from - first.position();
    qsizetype longest = 0;
    for (const QChar c : text) {
        if (NoteText::isLineBreak(c)) {
            longest = std::max(longest, line);
            line = 0;
            ++lines;
        } else {
            ++line;
        }
    }
    longest = std::max(longest, line + last.position() + last.length() - 1 - to);
    return lines <= hold.lines && longest <= hold.lineUnits;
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
    if (holds(text)) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Into the note in place of the selection (over a selection of all, the
    // text alone), no undo step; the window that ends with it shows, the
    // cursor after it, where what is typed next goes.
    NoteSpans whole;
    qsizetype at = text.size();
    if (selectsAll()) {
        whole.append(text);
    } else {
        const QTextCursor cursor = textCursor();
        const QString middle = shown();
        whole = head_;
        whole.append(middle, 0, cursor.selectionStart());
        whole.append(text);
        whole.append(middle, cursor.selectionEnd(), middle.size());
        whole.append(rest_);
        at = head_.size() + cursor.selectionStart() + text.size();
    }
    place(whole, at, false);
    Q_EMIT replaced();
}

QMimeData* NoteEditor::createMimeDataFromSelection() const
{
    if (!showsPart() || !selectsAll())
        return QPlainTextEdit::createMimeDataFromSelection();
    auto* whole = new QMimeData;
    whole->setText(note());
    return whole;
}
