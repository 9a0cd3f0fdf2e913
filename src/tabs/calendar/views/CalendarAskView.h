#pragma once

#include <QWidget>

class PlainButton;
class QLabel;

// What the calendar page shows while it may read neither calendars nor
// reminders: what the cat would do with them, and a button for each access.
class CalendarAskView : public QWidget {
    Q_OBJECT
public:
    static constexpr int textWidth = 360;

    explicit CalendarAskView(QWidget* parent = nullptr);

    PlainButton& eventsButton() const { return *events_; }
    PlainButton& remindersButton() const { return *reminders_; }
    QLabel& text() const { return *text_; }

Q_SIGNALS:
    void eventsAsked();
    void remindersAsked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PlainButton* events_;
    PlainButton* reminders_;
    QLabel* text_;
};
