#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class NoteEditor;
class QLabel;

// The open note's text on a rounded ground tinted with the note's colour.
// The editor itself is plain text without scroll bars; it shows the
// placeholder while the text is empty. Under it a line says when the editor
// holds only the note's start, and when a selection of all it shows stands
// for the whole note.
class NoteEditorBox : public QWidget {
    Q_OBJECT
public:
    explicit NoteEditorBox(QWidget* parent = nullptr);

    NoteEditor* editor() const { return editor_; }
    QLabel* startLine() const { return startLine_; }
    // The ground: the note's colour at 12 %, white at 8 % for no colour.
    void setTint(const std::optional<QColor>& color);
    QColor ground() const { return ground_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showStartLine();

    NoteEditor* editor_;
    QLabel* startLine_;
    QColor ground_;
};
