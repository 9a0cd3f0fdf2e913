#pragma once

#include "platform/desktop/Pasteboard.h"
#include "platform/time/Scheduler.h"
#include "shell/FieldTips.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <list>
#include <optional>

class QMenu;
class QWidget;

// Every paste into a text field of the app, through the Pasteboard instead
// of Qt's clipboard. Qt's fields read the clipboard on the main thread and
// wait there for its owner: an owner that never answers held the app for
// seconds at each Ctrl+V, at each context menu (which asks whether it can
// paste), and a copy gone with its owner crashed the note editor. One filter
// on the application takes, on every editable QLineEdit, QPlainTextEdit and
// QTextEdit (the line edit of a spin box or an editable combo box too), the
// paste keys, the middle click (the selection, X11's PRIMARY) and the context
// menu (its own, never asking the clipboard); the text is read without
// waiting and goes in at the cursor when it comes, as one undo step, while
// the field lives and is editable. A text that is slow to come is said to
// be waited for; when there is nothing to paste a tip at the field says why
// and the field stays as it was. The tip lets the mouse and keys through and
// goes at the first click or key anywhere in the app.
//
// What is typed into the field while its text is waited for follows the
// text: the field's keys (and pastes asked meanwhile) are held back and
// played to it once the text is in, or given up on. A click anywhere ends
// the hold, the keys going in at once where they were typed, and so does a
// field that holds one text after another (TextHolder) before it takes
// another; Escape gives the paste up, and is taken by that. Such a field
// takes a paste only into the text it was aimed at, else says so. A paste held
// behind one whose owner did not answer has that answer too: the owner is
// asked again at the next paste, not at each key pressed while it was waited for.
class FieldPaste : public QObject {
    Q_OBJECT
public:
    // The most of a text a multi-line field takes at one paste or drop.
    static constexpr qsizetype editorLimit = 8 * 1024 * 1024;
    // The most of a text `field` takes at one paste or drop, in bytes of
    // UTF-8: editorLimit, or for a line edit four bytes (a character's
    // most) a character of its length.
    static qsizetype limitOf(const QWidget* field);
    // Seconds after the paste keys before the tip says the text is waited
    // for (a text at hand comes in well under it).
    static constexpr double waitingDelay = 0.3;

    // Filters the application's events from now on; one at a time.
    FieldPaste(Pasteboard& pasteboard, Scheduler& scheduler, QObject* parent = nullptr);
    ~FieldPaste() override;

    // The field `widget` stands for (itself, the line edit in a spin box or
    // an editable combo box, the text edit a viewport belongs to), when it
    // is one this pastes into; else null.
    static QWidget* fieldOf(QObject* widget);
    // Pastes into `field` (as fieldOf gives it) from `source`, at its cursor once the text comes.
    void paste(QWidget* field, Pasteboard::Source source);
    // The field's context menu, shown at `globalPos`; deletes itself once closed.
    QMenu* showMenu(QWidget* field, const QPoint& globalPos);

    // What the tip at the field says.
    static QString waitingLine() { return QStringLiteral("Жду текст из буфера…"); }
    static QString nothingLine() { return QStringLiteral("Нечего вставить: в буфере нет текста"); }
    static QString unansweredLine() { return QStringLiteral("Буфер не отдал текст: программа, где копировали, не отвечает"); }
    static QString cutLine() { return QStringLiteral("Вставлено только начало: весь текст сюда не помещается"); }
    static QString refusedLine() { return QStringLiteral("Этот текст сюда не подходит"); }

    // The line said last, for a look in tests.
    QString lastSaid() const { return lastSaid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A paste whose text is waited for.
    struct Pending {
        quint64 asked = 0;
        QPointer<QWidget> field;
        Pasteboard::Source source = Pasteboard::Source::clipboard;
        // What the field held when asked, for a field that holds one text after another.
        std::optional<quint64> held;
        // Until the tip says the text is waited for.
        TimerHandle waiting;
        // Whether the field's keys are held back, and what is to be done
        // to the field once the text is in.
        bool holding = true;
        QList<std::function<void()>> after;
    };

    // The paste waited for into `field`, the last asked; null when none is.
    Pending* pendingFor(const QWidget* field);
    // Takes `event` when it is a key for a field whose paste is waited for
    // (held back, or Escape giving the paste up), or a click ending the holds.
    bool hold(QObject* watched, QEvent* event);
    // Ends the hold on the field's keys: what was typed goes in now.
    void letIn(Pending& pending);
    void answered(quint64 asked, const Pasteboard::Paste& read);
    // Gives the paste up, doing at once what was held back for it.
    void callOff(std::list<Pending>::iterator pending);
    void replay(const QList<std::function<void()>>& held);
    void insert(QWidget* field, const Pasteboard::Paste& read);
    // Shows `line` at the field, for `FieldTips::seconds` unless it is to
    // stay until the paste is answered.
    void say(QWidget* field, const QString& line, bool untilAnswered = false);

    Pasteboard& pasteboard_;
    Scheduler& scheduler_;
    QString lastSaid_;
    FieldTips tips_;
    quint64 asked_ = 0;
    std::list<Pending> pending_;
    // Held keys are being played to their field: they take no tip away.
    bool replaying_ = false;
    // While they follow a paste whose owner did not answer: its source.
    std::optional<Pasteboard::Source> unanswered_;
};
