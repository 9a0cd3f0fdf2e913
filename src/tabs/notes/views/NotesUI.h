#pragma once

#include <QObject>
#include <QUuid>

#include <optional>

// What the notes page shares with the panel that hosts it: which note is
// open, and a counter the panel counts up to put the keyboard in the editor.
// The panel keyboard finishes the open note on Return, so both always speak
// of the same one. Signals fire on real changes only.
class NotesUI : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    std::optional<QUuid> noteID() const { return noteID_; }
    void setNoteID(std::optional<QUuid> id);
    int focusTick() const { return focusTick_; }
    // Asks the page to focus its editor.
    void countFocusTick();

Q_SIGNALS:
    void noteIDChanged();
    void focusTickChanged();

private:
    std::optional<QUuid> noteID_;
    int focusTick_ = 0;
};
