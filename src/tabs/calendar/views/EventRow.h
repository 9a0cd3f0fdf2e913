#pragma once

#include "tabs/calendar/AgendaRow.h"
#include "tabs/calendar/CalendarEvent.h"

#include <QAbstractButton>
#include <QUrl>

#include <optional>

class PlainButton;

// One event of the agenda: its calendar's colour bar, its time and title, an
// "идёт" badge while it runs and the button that joins its call. A click
// anywhere else on the row opens the event.
class EventRow : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double pastOpacity = 0.45;

    EventRow(const CalendarEvent& event, const QColor& color, const std::optional<QUrl>& link,
             QWidget* parent = nullptr);

    const CalendarEvent& calendarEvent() const { return event_; }
    const AgendaRow& state() const { return state_; }
    void setState(const AgendaRow& state);
    // Present while the event has a call link and has not ended.
    PlainButton* joinButton() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void joinClicked(const QUrl& link);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double badgeWidth() const;
    void placeJoin();

    CalendarEvent event_;
    QColor color_;
    std::optional<QUrl> link_;
    AgendaRow state_;
    PlainButton* join_ = nullptr;
};
