#pragma once

#include <QPlainTextEdit>

#include <functional>

class QMimeData;

// The open note's plain-text editor. It holds at most about `longest`
// characters at once: laying out a longer text, above all one long word,
// blocks for seconds to minutes (the time grows with the square of a word's
// length). A paste or a drop that would take it past that is handed to
// `onLongInsert` instead of going in.
class NoteEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr qsizetype longest = 32 * 1024;
    // Beyond this many characters without a space the lines break anywhere:
    // breaking only between words would look for the word's end at every line.
    static constexpr qsizetype longestWord = 1000;

    using QPlainTextEdit::QPlainTextEdit;

    // Given the text that was to replace the selection.
    std::function<void(const QString& text)> onLongInsert;

    // Shows `text`, a note's start of at most about `longest` characters.
    void load(const QString& text);

protected:
    void insertFromMimeData(const QMimeData* source) override;
};
