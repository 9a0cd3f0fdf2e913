#include "shell/OpenTips.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

OpenTips::OpenTips(Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , tips_(scheduler)
{
}

Workspace::Outcome OpenTips::beside(QWidget& clicked, const QString& line)
{
    return [self = QPointer<OpenTips>(this), clicked = QPointer<QWidget>(&clicked),
            line](const std::optional<QString>& failure) {
        if (failure && self && clicked && clicked->isVisible())
            self->say(*clicked, line);
    };
}

void OpenTips::say(QWidget& clicked, const QString& line)
{
    lastSaid_ = line;
    tips_.say(clicked, line);
    // The app's events are looked at only while a tip shows.
    QCoreApplication::instance()->removeEventFilter(this);
    QCoreApplication::instance()->installEventFilter(this);
}

bool OpenTips::eventFilter(QObject* watched, QEvent* event)
{
    tips_.look(watched, event);
    if (!tips_.shown())
        QCoreApplication::instance()->removeEventFilter(this);
    return false;
}
