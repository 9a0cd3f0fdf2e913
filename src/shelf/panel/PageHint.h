#pragma once

#include "platform/time/Scheduler.h"

#include <QObject>
#include <QString>

#include <optional>

// The one-time hint the panel shows at its bottom edge. A hint goes 8 s after
// it was shown; a newer hint takes over the clock, so coming back to the
// first page never lets the old timer cut the new hint short.
class PageHint : public QObject {
    Q_OBJECT
public:
    static constexpr double showFor = 8;

    explicit PageHint(Scheduler& scheduler, QObject* parent = nullptr)
        : QObject(parent)
        , scheduler_(scheduler)
    {
    }

    const std::optional<QString>& text() const { return text_; }
    void show(const QString& text);
    // The close button.
    void dismiss();

Q_SIGNALS:
    void changed();

private:
    Scheduler& scheduler_;
    std::optional<QString> text_;
    TimerHandle expiry_;
};
