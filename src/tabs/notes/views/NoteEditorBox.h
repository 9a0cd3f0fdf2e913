#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class NoteEditor;
class QLabel;

// The open note's text on a rounded ground tinted with the note's colour.
// The editor itself is plain text without scroll bars; it shows the
// placeholder while the text is empty. Under it a line says when the editor
// shows only a part of the note, which part and how to reach the others, and
// when a selection of all it shows stands for the whole note.
class NoteEditorBox : public QWidget {
    Q_OBJECT
public:
    explicit NoteEditorBox(QWidget* parent = nullptr);

    NoteEditor* editor() const { return editor_; }
    QLabel* partLine() const { return partLine_; }
    // The ground: the note's colour at 12 %, white at 8 % for no colour.
    void setTint(const std::optional<QColor>& color);
    QColor ground() const { return ground_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showPartLine();

    NoteEditor* editor_;
    QLabel* partLine_;
    QColor ground_;
};
