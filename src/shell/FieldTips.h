#pragma once

#include "platform/time/Scheduler.h"

#include <QPointer>
#include <QString>

class FieldTip;
class QEvent;
class QObject;
class QWidget;

// The line said beside a field (a FieldTip), one at a time: a new one takes
// the place of the one before; it shows for `seconds` or until hidden, and
// goes at the first click or key anywhere in the app, or with its window.
// Nothing shows beside a field in a window not shown; a field hidden in one
// shown says it beside its nearest part that shows. What a paste and a drop
// into a field say.
class FieldTips {
public:
    static constexpr double seconds = 4;

    explicit FieldTips(Scheduler& scheduler);
    ~FieldTips();
    FieldTips(const FieldTips&) = delete;
    FieldTips& operator=(const FieldTips&) = delete;

    // Shows `line` at `field`; for `seconds` unless it is to stay until hidden.
    void say(QWidget& field, const QString& line, bool untilHidden = false);
    void hide();
    bool shown() const { return !tip_.isNull(); }
    // Every event the owner's application filter sees: the tip goes at the
    // first click or key, and with its window.
    void look(const QObject* watched, const QEvent* event);

private:
    Scheduler& scheduler_;
    QPointer<FieldTip> tip_;
    TimerHandle time_;
};
