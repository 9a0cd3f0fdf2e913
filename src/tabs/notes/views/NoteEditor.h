#pragma once

#include "shell/TextHolder.h"
#include "tabs/notes/NoteHistory.h"
#include "tabs/notes/NoteSpans.h"
#include "tabs/notes/NoteText.h"

#include <QPlainTextEdit>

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
// editor's cursor) replaces the text before and after too; a copy or a drag
// of it carries the whole note.
//
// The undo is the note's (NoteHistory), not the document's, which ended at
// every refill of the window: every edit, a paste into the note as much as
// a keystroke, is taken back and made again wherever the window stands, in
// the document when it lies in the window and fits, else by showing the
// window that ends with it.
class NoteEditor : public QPlainTextEdit, public TextHolder {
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

    // Shows `note`, another note than before, whole or the window that
    // holds the note's position `at`, the cursor there; the undo begins anew.
    // What was held back for the note before (keys typed while a paste was
    // waited for) goes into that one first.
    void load(const QString& note, qsizetype at);
    // Holds no note: empty, and nothing aimed at the note before lands.
    void unload();
    // The note is about to be left: what was held back for it goes in now.
    void leave() { aboutToHoldAnother(*this); }
    // The same note as changed elsewhere, as load shows it. The undo keeps
    // the steps that lie clear of that change (moved with it), not the
    // first it touches nor any before it.
    void reload(const QString& note, qsizetype at);
    // The edit under way is the user's: a key, an input method's text, a
    // paste or a drop, an undo or a redo; not the editor filled or set.
    bool editedByUser() const { return byUser_; }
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
    const QString& shown() const { return shown_; }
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

    quint64 heldText() const override { return loads_; }
    QString anotherTextLine() const override
    {
        return none_ ? QStringLiteral("Не вставлено: заметка удалена")
                     : QStringLiteral("Не вставлено: открыта другая заметка");
    }
    bool canUndo() const override { return history_.canUndo(); }
    bool canRedo() const override { return history_.canRedo(); }
    void undoEdit() override;
    void redoEdit() override;
    const NoteHistory& history() const { return history_; }

Q_SIGNALS:
    // The editor was filled: with another note, or another window of it.
    void loaded();
    // The note changed past what the document shows: a paste or a drop too
    // long for the window went into it, or an undo or a redo outside the window.
    void replaced();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Data with nothing in it (a clipboard whose owner is gone offers no
    // type) is no paste: Qt's own insert fails on it. Judged by the types
    // alone: a drag over the editor asks for the drag's text at every move,
    // and another program's drag is read only when it is dropped.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    // Qt puts a drop in inside an edit block, which tells of the change only once it ends.
    void dropEvent(QDropEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    // Shows the window of `note` that holds `at` (taken after it when
    // `forward`, else before it), the cursor there; looks at no more of the
    // note than a stretch of twice the hold around it. The undo goes on.
    void place(const NoteSpans& note, qsizetype at, bool forward);
    void contentsChanged(int position, int removed, int added);
    // Puts `edit.inserted` in place of `edit.removed` at `edit.at`, the
    // cursor after it: in the document when it lies in the window and the
    // window still holds, else into the note.
    void put(const NoteHistory::Edit& edit);
    // Whether `text` in place of the editor's [from, to) keeps the window within the hold.
    bool holds(qsizetype from, qsizetype to, QStringView text) const;
    // The window moved on from the cursor, or from its edge when `edge`,
    // toward the note's end (`forward`) or its start.
    void move(bool forward, bool edge);
    // The cursor is on the first (`first`) or the last line the editor shows.
    bool cursorOnEdgeLine(bool first) const;

    NoteSpans head_;
    NoteSpans rest_;
    // What the document holds, as shown() gives it, kept along with every
    // change: what an edit removed is gone from the document when it tells.
    QString shown_;
    NoteHistory history_;
    quint64 loads_ = 0;
    // Holds no note (unload).
    bool none_ = false;
    bool loading_ = false;
    bool byUser_ = false;
    // The document is changed by put(): no new edit.
    bool putting_ = false;
    // The change under way comes from a key typed.
    bool typing_ = false;
    // The selection held all before the edit under way.
    bool allSelected_ = false;
};
