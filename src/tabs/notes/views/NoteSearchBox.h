#pragma once

#include <QWidget>

class QLineEdit;

// The search field of the notes list: a magnifying glass and a plain field
// with the prompt "Поиск" on a faint rounded ground, 22 points high.
class NoteSearchBox : public QWidget {
    Q_OBJECT
public:
    explicit NoteSearchBox(QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* field_;
};
