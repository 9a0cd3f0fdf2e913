#include "tabs/notes/NoteHistory.h"

#include "tabs/notes/NoteText.h"

#include <algorithm>
#include <utility>

namespace {

// `spans` with `more` after it, as one text of its own: typing grows it a
// character at a time, so it is kept where it can grow in place.
void append(NoteSpans& spans, const NoteSpans& more)
{
    QString whole = std::exchange(spans, NoteSpans()).joined();
    whole.append(more.joined());
    spans = NoteSpans(whole);
}

bool hasLineBreak(const NoteSpans& spans)
{
    const NoteSpans::Run run = spans.run(0, spans.size());
    return std::any_of(run.text.begin(), run.text.end(), NoteText::isLineBreak);
}

} // namespace

void NoteHistory::record(const Edit& edit, bool typing)
{
    for (const Edit& undone : std::as_const(redo_))
        units_ -= unitsOf(undone);
    redo_.clear();
    if (!(typing && open_ && joinTyping(edit))) {
        undo_.append(edit);
        units_ += unitsOf(edit);
        open_ = typing;
    }
    if (typing && hasLineBreak(edit.inserted))
        open_ = false;
    // The oldest go first; the last step stays whatever it holds.
    while (undo_.size() > 1 && (undo_.size() > keptSteps || units_ > keptUnits)) {
        units_ -= unitsOf(undo_.front());
        undo_.removeFirst();
    }
}

bool NoteHistory::joinTyping(const Edit& edit)
{
    Edit& last = undo_.last();
    const qsizetype lastEnd = last.at + last.inserted.size();
    const qsizetype before = unitsOf(last);
    if (edit.removed.isEmpty() && edit.at == lastEnd) {
        // Typed on.
        append(last.inserted, edit.inserted);
    } else if (edit.inserted.isEmpty() && !last.inserted.isEmpty() && edit.at >= last.at &&
               edit.at + edit.removed.size() == lastEnd) {
        // What was just typed rubbed out again.
        last.inserted = last.inserted.sliced(0, edit.at - last.at);
    } else if (edit.inserted.isEmpty() && last.inserted.isEmpty() &&
               edit.at + edit.removed.size() == last.at) {
        // Backspace on.
        NoteSpans removed = edit.removed;
        append(removed, last.removed);
        last.removed = removed;
        last.at = edit.at;
    } else if (edit.inserted.isEmpty() && last.inserted.isEmpty() && edit.at == last.at) {
        // Delete on.
        append(last.removed, edit.removed);
    } else {
        return false;
    }
    units_ += unitsOf(last) - before;
    if (last.removed.isEmpty() && last.inserted.isEmpty()) {
        undo_.removeLast();
        open_ = false;
    }
    return true;
}

void NoteHistory::clear()
{
    undo_.clear();
    redo_.clear();
    units_ = 0;
    open_ = false;
}

void NoteHistory::changedElsewhere(const Edit& change)
{
    if (change.removed.isEmpty() && change.inserted.isEmpty())
        return;
    for (const Edit& undone : std::as_const(redo_))
        units_ -= unitsOf(undone);
    redo_.clear();
    open_ = false;
    // The change where each step left the note, from the last step back.
    qsizetype at = change.at;
    const qsizetype removed = change.removed.size();
    const qsizetype grown = change.inserted.size() - change.removed.size();
    // The oldest step kept.
    qsizetype first = 0;
    for (qsizetype i = undo_.size() - 1; i >= 0; --i) {
        Edit& step = undo_[i];
        if (at + removed <= step.at) {
            step.at += grown;
        } else if (at >= step.at + step.inserted.size()) {
            at -= step.inserted.size() - step.removed.size();
        } else {
            first = i + 1;
            break;
        }
    }
    for (qsizetype i = 0; i < first; ++i)
        units_ -= unitsOf(undo_[i]);
    undo_.remove(0, first);
}

NoteHistory::Edit NoteHistory::undo()
{
    open_ = false;
    Edit step = undo_.takeLast();
    redo_.append(step);
    return Edit{step.at, step.inserted, step.removed};
}

NoteHistory::Edit NoteHistory::redo()
{
    open_ = false;
    Edit step = redo_.takeLast();
    undo_.append(step);
    return step;
}
