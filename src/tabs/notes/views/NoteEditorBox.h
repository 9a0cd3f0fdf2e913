#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QPlainTextEdit;

// The open note's text on a rounded ground tinted with the note's colour.
// The editor itself is plain text without scroll bars; it shows the
// placeholder while the text is empty.
class NoteEditorBox : public QWidget {
    Q_OBJECT
public:
    explicit NoteEditorBox(QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return editor_; }
    // The ground: the note's colour at 12 %, white at 8 % for no colour.
    void setTint(const std::optional<QColor>& color);
    QColor ground() const { return ground_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPlainTextEdit* editor_;
    QColor ground_;
};
