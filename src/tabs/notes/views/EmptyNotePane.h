#pragma once

#include <QString>
#include <QWidget>

class PlainButton;

// The editor side while no note is open: "Нет заметок" and a button that
// starts one, inside a dashed frame.
class EmptyNotePane : public QWidget {
    Q_OBJECT
public:
    // `noteKey` is how the note key reads, "Ctrl+ё".
    EmptyNotePane(const QString& noteKey, QWidget* parent = nullptr);

    PlainButton* newNoteButton() const { return button_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PlainButton* button_;
};
