#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QtGlobal>

// A text field the app fills with one text after another (the note editor:
// one note, then the next), whose undo is of the text it holds rather than
// of what its document shows. A paste or a drop aimed at one text lands in
// no other, and the field menu's undo and redo are the field's own.
class TextHolder {
public:
    // Which text the field holds: another once it is filled with another.
    virtual quint64 heldText() const = 0;
    // What a paste or a drop refused for that says.
    virtual QString anotherTextLine() const = 0;

    virtual bool canUndo() const = 0;
    virtual bool canRedo() const = 0;
    virtual void undoEdit() = 0;
    virtual void redoEdit() = 0;

    // What the field sends itself just before it takes another text: what
    // was held back for the one it holds (the keys typed while a paste was
    // waited for) goes in first, into the text it was typed for.
    static QEvent::Type anotherTextComing()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

protected:
    ~TextHolder() = default;

    // Tells of it; `field` is the holder's widget.
    static void aboutToHoldAnother(QObject& field)
    {
        QEvent coming(anotherTextComing());
        QCoreApplication::sendEvent(&field, &coming);
    }
};
