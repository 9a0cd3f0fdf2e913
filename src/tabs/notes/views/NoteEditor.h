#pragma once

#include <QPlainTextEdit>

#include <functional>
#include <optional>

class QMimeData;

// The open note's plain-text editor. It holds at most about `longest`
// characters at once: laying out a longer text, above all one long word,
// blocks for seconds to minutes (the time grows with the square of a word's
// length). A longer note shows its start, cut at a line's or a word's end
// where one is near, and the rest is kept behind it as it is. A paste or a
// drop that would take it past that is handed to `onLongInsert` instead of
// going in.
//
// A selection of all the editor shows stands for the whole note: an edit
// over it (typing, deleting, cutting, pasting: whatever edits through the
// editor's cursor) replaces the rest too, and its undo brings the rest back;
// a copy or a drag of it carries the whole note.
class NoteEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr qsizetype longest = 32 * 1024;
    // Beyond this many characters without a space the lines break anywhere:
    // breaking only between words would look for the word's end at every line.
    static constexpr qsizetype longestWord = 1000;

    explicit NoteEditor(QWidget* parent = nullptr);

    // Given the text that was to replace the selection.
    std::function<void(const QString& text)> onLongInsert;

    // Shows `note`, whole or its start.
    void load(const QString& note);
    // What follows the start the editor shows, as it is; empty when the
    // editor shows the whole note.
    const QString& rest() const { return rest_; }
    // The note as edited: what the editor shows, its paragraph and line
    // separators as line feeds (no-break spaces stay), then the rest.
    QString note() const;
    // Whether the selection holds all the editor shows: for a note shown
    // cut, it stands for the whole note.
    bool selectsAll() const;

protected:
    // Data with nothing in it (a clipboard whose owner is gone offers no
    // type) is no paste: Qt's own insert fails on it. Judged by the types
    // alone: a drag over the editor asks for the drag's text at every move,
    // and another program's drag is read only when it is dropped.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    void contentsChanged(int position, int removed, int added);

    QString rest_;
    // The selection held all before the edit under way.
    bool allSelected_ = false;
    // The edit under way is a new one, not an undo or a redo.
    bool fresh_ = false;
    // The rest an edit over all dropped, while that edit may still be
    // undone: the undo steps there were just after it.
    struct Dropped {
        QString rest;
        int step = 0;
    };
    std::optional<Dropped> dropped_;
};
