#include "shell/FieldTips.h"

#include "shell/FieldTip.h"

#include <QEvent>

FieldTips::FieldTips(Scheduler& scheduler)
    : scheduler_(scheduler)
{
}

FieldTips::~FieldTips()
{
    hide();
}

void FieldTips::say(QWidget& field, const QString& line, bool untilHidden)
{
    hide();
    // A field hidden in a window still shown (a note deleted while its paste
    // came) says it beside what shows in its place; its panel closed
    // meanwhile, a tip would point at nothing on the desktop.
    QWidget* beside = &field;
    while (!beside->isVisible() && !beside->isWindow() && beside->parentWidget())
        beside = beside->parentWidget();
    if (!beside->isVisible())
        return;
    tip_ = new FieldTip(*beside, line);
    tip_->show();
    if (!untilHidden)
        time_ = scheduler_.after(seconds, [this] { hide(); });
}

void FieldTips::hide()
{
    time_.cancel();
    if (!tip_)
        return;
    tip_->hide();
    tip_->deleteLater();
    tip_.clear();
}

void FieldTips::look(const QObject* watched, const QEvent* event)
{
    if (tip_ && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress ||
                 (event->type() == QEvent::Hide && watched == tip_->parentWidget())))
        hide();
}
