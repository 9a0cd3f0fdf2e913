#pragma once

#include "tabs/notes/NoteSpans.h"
#include "tabs/notes/NoteText.h"

#include <QPlainTextEdit>

#include <optional>

class QMimeData;

// The open note's plain-text editor. Qt lays out a paragraph whole, and a
// document paragraph by paragraph: a long line takes a while (one long word
// the square of its length: seconds to minutes for megabytes), and so do
// very many lines. A note within `hold` is shown and edited whole; a longer
// one shows a window of it as large as the hold (whole lines where they fit,
// spans of a line longer than a line may be), the text before and after
// kept as it is. The window moves on with the keys and the wheel at its
// edges (Down, Page Down and the wheel at its end, Up, Page Up and the wheel
// at its start) and to the note's ends with Ctrl+Home and Ctrl+End. A paste
// or a drop that would take the window past the hold goes into the note
// (`replaced`), and the window that ends with it shows, the cursor after it.
// Nothing here copies a whole huge note: the text before and after the
// window is kept in spans of the texts it came from (NoteSpans).
//
// A selection of all the window shows stands for the whole note: an edit
// over it (typing, deleting, cutting, pasting: whatever edits through the
// editor's cursor) replaces the text before and after too, and its undo
// brings them back; a copy or a drag of it carries the whole note.
class NoteEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    // 20,000 lines of 50 characters take some 0.15 s to fill in, a line of
    // 32K characters about as long to lay out, and a keystroke in it 10 ms.
    static constexpr NoteText::Hold hold{1 << 20, 20'000, 32 * 1024};
    // Beyond this many characters without a space the lines break anywhere:
    // breaking only between words would look for the word's end at every
    // line. A window's edge inside a line looks this far for a space.
    static constexpr qsizetype longestWord = 1000;

    explicit NoteEditor(QWidget* parent = nullptr);

    // Shows `note`, whole or the window that holds the note's position `at`
    // (taken after it when `forward`, else before it), the cursor there.
    void load(const QString& note, qsizetype at, bool forward = false);
    // The editor is being filled: its changes are no edits.
    bool loading() const { return loading_; }
    // The note's text before and after the window; both empty when the
    // editor shows the whole note.
    const NoteSpans& head() const { return head_; }
    const NoteSpans& rest() const { return rest_; }
    bool showsPart() const { return !head_.isEmpty() || !rest_.isEmpty(); }
    // The note's position of a position in the editor.
    qsizetype notePosition(qsizetype position) const { return head_.size() + position; }
    // What the editor shows, its paragraph and line separators as line feeds
    // (no-break spaces stay).
    QString shown() const;
    // The note as edited: the head, what the editor shows, then the rest.
    NoteSpans spans() const;
    // The same note as a text (copied together when the editor shows a part).
    QString note() const { return spans().joined(); }
    // `note`, once it is known to be what the editor stands for, as the text
    // the head and the rest are kept in.
    void rebase(const QString& note);
    // Whether the selection holds all the editor shows: for a note shown in
    // part, it stands for the whole note.
    bool selectsAll() const;

Q_SIGNALS:
    // The editor was filled: with another note, or another window of it.
    void loaded();
    // A paste or a drop too long for the window went into the note.
    void replaced();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Data with nothing in it (a clipboard whose owner is gone offers no
    // type) is no paste: Qt's own insert fails on it. Judged by the types
    // alone: a drag over the editor asks for the drag's text at every move,
    // and another program's drag is read only when it is dropped.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    // Shows the window of `note` that holds `at`; looks at no more of the
    // note than a stretch of twice the hold around it.
    void place(const NoteSpans& note, qsizetype at, bool forward);
    void contentsChanged(int position, int removed, int added);
    // Whether `text` in place of the selection keeps the window within the hold.
    bool holds(const QString& text) const;
    // The window moved on from the cursor, or from its edge when `edge`,
    // toward the note's end (`forward`) or its start.
    void move(bool forward, bool edge);
    // The cursor is on the first (`first`) or the last line the editor shows.
    bool cursorOnEdgeLine(bool first) const;

    NoteSpans head_;
    NoteSpans rest_;
    bool loading_ = false;
    // The selection held all before the edit under way.
    bool allSelected_ = false;
    // The edit under way is a new one, not an undo or a redo.
    bool fresh_ = false;
    // The text before and after an edit over all dropped, while that edit
    // may still be undone: the undo steps there were just after it.
    struct Dropped {
        NoteSpans head;
        NoteSpans rest;
        int step = 0;
    };
    std::optional<Dropped> dropped_;
};
