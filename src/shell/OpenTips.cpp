/*
 * Follows an open from the click to the desktop's answer and shows tips about it. `beside` starts
 * a timer that says the opening line if no answer comes soon, and returns a callback that says the
 * failure line or takes the opening line away. Opens are numbered, so a late answer to an earlier
 * click does not end the wait for the last one.
 */
#include "shell/OpenTips.h"

#include "shell/FieldPaste.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

OpenTips::OpenTips(Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , scheduler_(scheduler)
    , tips_(scheduler)
{
}

Workspace::Outcome OpenTips::beside(QWidget& clicked, const QString& line)
{
    const quint64 open = ++opens_;
    waiting_ = scheduler_.after(FieldPaste::waitingDelay, [this, clicked = QPointer<QWidget>(&clicked)] {
        if (!clicked || !clicked->isVisible())
            return;
        say(*clicked, openingLine(), true);
        // Counted from the click, not from the tip, so the delay already spent is taken off.
        openingEnds_ = scheduler_.after(openingSeconds - FieldPaste::waitingDelay, [this] { stopOpening(); });
    });
    return [self = QPointer<OpenTips>(this), clicked = QPointer<QWidget>(&clicked), line,
            open](const std::optional<QString>& failure) {
        if (!self)
            return;
        const bool last = open == self->opens_;
        if (last) {
            self->waiting_.cancel();
            self->openingEnds_.cancel();
        }
        if (failure && clicked && clicked->isVisible())
            self->say(*clicked, line);
        else if (last)
            self->stopOpening();
    };
}

void OpenTips::stopOpening()
{
    // Looks at what was said last, so a failure line still showing is left alone.
    if (tips_.shown() && lastSaid_ == openingLine())
        tips_.hide();
}

void OpenTips::say(QWidget& clicked, const QString& line, bool untilHidden)
{
    lastSaid_ = line;
    tips_.say(clicked, line, untilHidden);
    // The app's events are looked at only while a tip shows.
    QCoreApplication::instance()->removeEventFilter(this);
    QCoreApplication::instance()->installEventFilter(this);
}

bool OpenTips::eventFilter(QObject* watched, QEvent* event)
{
    tips_.look(watched, event);
    if (!tips_.shown())
        QCoreApplication::instance()->removeEventFilter(this);
    // Only watches: the event goes on to its receiver.
    return false;
}
