#include "tabs/notes/views/NoteEditor.h"

#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace {

// The note as the document holds it: a carriage return and the line feed
// after it are one line break there, so the note's positions stay the
// document's (a lone carriage return or line feed is one break either way).
QString withLineFeeds(QString text)
{
    if (text.contains(u'\r'))
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// The document's text with its paragraph and line separators as line feeds.
QString plain(QString text)
{
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    return text;
}

// A key that types: a character, Backspace or Delete; not a shortcut (Ctrl+X cuts).
bool types(const QKeyEvent& key)
{
    if (key.matches(QKeySequence::Cut))
        return false;
    if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete)
        return true;
    return !key.text().isEmpty() && !(key.modifiers() & Qt::ControlModifier);
}

// What `after` holds in place of a stretch of `before`, the ends they share
// left out. Compared a stretch at a time, so a huge note is copied nowhere.
NoteHistory::Edit difference(const NoteSpans& before, const QString& after)
{
    constexpr qsizetype stretch = 64 * 1024;
    const qsizetype shorter = std::min(before.size(), after.size());
    const QStringView theirs(after);
    qsizetype start = 0;
    while (start < shorter) {
        const qsizetype end = std::min(shorter, start + stretch);
        const NoteSpans::Run run = before.run(start, end);
        const QStringView other = theirs.sliced(start, end - start);
        if (run.text == other) {
            start = end;
            continue;
        }
        start += std::mismatch(run.text.begin(), run.text.end(), other.begin()).first - run.text.begin();
        break;
    }
    qsizetype same = 0;
    while (same < shorter - start) {
        const qsizetype length = std::min(stretch, shorter - start - same);
        const NoteSpans::Run run = before.run(before.size() - same - length, before.size() - same);
        const QStringView other = theirs.sliced(after.size() - same - length, length);
        if (run.text == other) {
            same += length;
            continue;
        }
        same += std::mismatch(run.text.rbegin(), run.text.rend(), other.rbegin()).first - run.text.rbegin();
        break;
    }
    return {start, before.sliced(start, before.size() - same), NoteSpans(after).sliced(start, after.size() - same)};
}

} // namespace

NoteEditor::NoteEditor(QWidget* parent)
    : QPlainTextEdit(parent)
{
    // The note's own undo is kept instead (history_).
    setUndoRedoEnabled(false);
    // What the selection was is what the edit that follows replaced: the
    // document tells of the edit before the editor tells of the selection.
    connect(this, &QPlainTextEdit::selectionChanged, this, [this] { allSelected_ = selectsAll(); });
    connect(document(), &QTextDocument::contentsChange, this, &NoteEditor::contentsChanged);
}

void NoteEditor::load(const QString& note, qsizetype at)
{
    leave();
    ++loads_;
    none_ = false;
    history_.clear();
    place(NoteSpans(withLineFeeds(note)), at, false);
}

void NoteEditor::unload()
{
    load(QString(), 0);
    none_ = true;
}

void NoteEditor::reload(const QString& note, qsizetype at)
{
    const QString text = withLineFeeds(note);
    const NoteHistory::Edit change = difference(spans(), text);
    history_.changedElsewhere(change);
    // A cursor after the change stays by the same text.
    if (change.at < at && change.at + change.removed.size() <= at)
        at += change.inserted.size() - change.removed.size();
    place(NoteSpans(text), at, false);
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
    // Filling the editor is no edit.
    head_ = note.sliced(0, from + window.from);
    rest_ = note.sliced(from + window.to, note.size());
    allSelected_ = false;
    loading_ = true;
    setPlainText(shown.toString());
    shown_ = plain(document()->toRawText());
    QTextCursor cursor = textCursor();
    cursor.setPosition(int(at - head_.size()));
    setTextCursor(cursor);
    loading_ = false;
    history_.close();
    Q_EMIT loaded();
}

NoteSpans NoteEditor::spans() const
{
    NoteSpans whole = head_;
    whole.append(shown_);
    whole.append(rest_);
    return whole;
}

void NoteEditor::rebase(const QString& note)
{
    if (note.size() != head_.size() + shown_.size() + rest_.size())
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
    // The document may tell of more than changed (a whole block, or past
    // its end); the text after what it tells of is as it was.
    const qsizetype before = shown_.size();
    const qsizetype after = document()->characterCount() - 1;
    qsizetype from = std::clamp<qsizetype>(position, 0, before);
    qsizetype oldEnd = std::min(before, from + removed);
    qsizetype newEnd = std::min(after, from + added);
    if (before - oldEnd != after - newEnd) {
        from = 0;
        oldEnd = before;
        newEnd = after;
    }
    QTextCursor range(document());
    range.setPosition(int(from));
    range.setPosition(int(newEnd), QTextCursor::KeepAnchor);
    const QString inserted = plain(range.selectedText());
    const QString gone = shown_.sliced(from, oldEnd - from);
    shown_.replace(from, oldEnd - from, inserted);
    if (putting_)
        return;
    if (allSelected_ && showsPart() && from == 0 && oldEnd == before && before > 0) {
        // An edit over all the window shows is over the whole note.
        NoteSpans whole = std::exchange(head_, NoteSpans());
        whole.append(gone);
        whole.append(std::exchange(rest_, NoteSpans()));
        history_.record({0, whole, NoteSpans(inserted)}, typing_);
        return;
    }
    // What changed, without the ends it left as they were.
    qsizetype start = 0;
    const qsizetype shorter = std::min(gone.size(), inserted.size());
    while (start < shorter && gone[start] == inserted[start])
        ++start;
    qsizetype end = 0;
    while (end < shorter - start && gone[gone.size() - 1 - end] == inserted[inserted.size() - 1 - end])
        ++end;
    if (start + end == gone.size() && start + end == inserted.size())
        return;
    history_.record({head_.size() + from + start, NoteSpans(gone.sliced(start, gone.size() - start - end)),
                     NoteSpans(inserted.sliced(start, inserted.size() - start - end))},
                    typing_);
}

void NoteEditor::put(const NoteHistory::Edit& edit)
{
    const qsizetype from = edit.at - head_.size();
    const qsizetype to = from + edit.removed.size();
    if (from >= 0 && to <= shown_.size() && edit.inserted.size() <= hold.units) {
        const QString text = edit.inserted.joined();
        if (holds(from, to, text)) {
            QTextCursor cursor(document());
            cursor.setPosition(int(from));
            cursor.setPosition(int(to), QTextCursor::KeepAnchor);
            putting_ = true;
            if (text.isEmpty())
                cursor.removeSelectedText();
            else
                cursor.insertText(text);
            putting_ = false;
            setTextCursor(cursor);
            return;
        }
    }
    const NoteSpans whole = spans();
    NoteSpans changed = whole.sliced(0, edit.at);
    changed.append(edit.inserted);
    changed.append(whole.sliced(edit.at + edit.removed.size(), whole.size()));
    place(changed, edit.at + edit.inserted.size(), false);
    Q_EMIT replaced();
}

void NoteEditor::undoEdit()
{
    const QScopedValueRollback<bool> byUser(byUser_, true);
    if (history_.canUndo())
        put(history_.undo());
}

void NoteEditor::redoEdit()
{
    const QScopedValueRollback<bool> byUser(byUser_, true);
    if (history_.canRedo())
        put(history_.redo());
}

void NoteEditor::keyPressEvent(QKeyEvent* event)
{
    const QScopedValueRollback<bool> byUser(byUser_, true);
    if (event->matches(QKeySequence::Undo)) {
        undoEdit();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        redoEdit();
        return;
    }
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
    const QScopedValueRollback<bool> typing(typing_, types(*event));
    QPlainTextEdit::keyPressEvent(event);
}

void NoteEditor::inputMethodEvent(QInputMethodEvent* event)
{
    const QScopedValueRollback<bool> byUser(byUser_, true);
    const QScopedValueRollback<bool> typing(typing_, true);
    QPlainTextEdit::inputMethodEvent(event);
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

bool NoteEditor::holds(qsizetype from, qsizetype to, QStringView text) const
{
    if (shown_.size() - (to - from) + text.size() > hold.units)
        return false;
    // The text's lines, its first and last joined to what stays of the lines
    // around [from, to).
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
    const QScopedValueRollback<bool> byUser(byUser_, true);
    const QString text = withLineFeeds(source->text());
    const QTextCursor cursor = textCursor();
    if (holds(cursor.selectionStart(), cursor.selectionEnd(), text)) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Into the note in place of the selection (over a selection of all, the
    // whole note), one step of the undo; the window that ends with it shows,
    // the cursor after it, where what is typed next goes.
    const NoteSpans whole = spans();
    const bool all = selectsAll();
    const qsizetype at = all ? 0 : notePosition(cursor.selectionStart());
    const qsizetype end = all ? whole.size() : notePosition(cursor.selectionEnd());
    const NoteHistory::Edit edit{at, whole.sliced(at, end), NoteSpans(text)};
    history_.record(edit, false);
    put(edit);
}

void NoteEditor::dropEvent(QDropEvent* event)
{
    const QScopedValueRollback<bool> byUser(byUser_, true);
    QPlainTextEdit::dropEvent(event);
}

QMimeData* NoteEditor::createMimeDataFromSelection() const
{
    if (!showsPart() || !selectsAll())
        return QPlainTextEdit::createMimeDataFromSelection();
    auto* whole = new QMimeData;
    whole->setText(note());
    return whole;
}
