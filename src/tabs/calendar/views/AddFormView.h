#pragma once

#include <QDateTime>
#include <QWidget>

#include <map>
#include <optional>

class CatCalendar;
class Clock;
class LineLabel;
class PlainButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTimeEdit;

// The calendar page's form for a new event or reminder on the shown day: a
// title, and for an event a start time, a length, a calendar and a call
// link; for a reminder, a time if wanted. It hands the values to the service
// and shows the service's refusal in red, keeping what was typed.
class AddFormView : public QWidget {
    Q_OBJECT
public:
    AddFormView(CatCalendar& cal, Clock& clock, QWidget* parent = nullptr);

    // Fresh values for a new item on the shown day; the length stays as last chosen.
    void begin();
    // Makes the item from the values: a blank title only takes the focus.
    // True when the service made it.
    bool create();
    void focusTitle();

    bool asReminder() const { return asReminder_; }
    void setAsReminder(bool reminder);
    qint64 minutes() const { return minutes_; }
    void setMinutes(qint64 minutes);
    bool withTime() const;
    const std::optional<QString>& error() const { return error_; }
    QString calendarID() const { return calID_; }
    // The chosen hour and minute on the shown day.
    QDateTime startOnDay() const;

    PlainButton& eventChoice() const { return *asEvent_; }
    PlainButton& reminderChoice() const { return *asReminderButton_; }
    LineLabel& errorLabel() const { return *errorLabel_; }
    QLineEdit& titleField() const { return *title_; }
    QCheckBox& withTimeBox() const { return *withTimeBox_; }
    QTimeEdit& timeField() const { return *time_; }
    PlainButton& durationButton(qint64 minutes) const { return *durations_.at(minutes); }
    QComboBox& calendarBox() const { return *calendars_; }
    QLineEdit& linkField() const { return *link_; }
    PlainButton& cancelButton() const { return *cancel_; }
    PlainButton& createButton() const { return *create_; }

Q_SIGNALS:
    void created();
    void cancelled();

private:
    // Which rows and controls show, and how, from the state.
    void refresh();
    void fillCalendars();
    void setError(const std::optional<QString>& error);

    CatCalendar& cal_;
    Clock& clock_;
    bool asReminder_ = false;
    qint64 minutes_;
    QString calID_;
    std::optional<QString> error_;

    QWidget* choiceRow_;
    PlainButton* asEvent_;
    PlainButton* asReminderButton_;
    LineLabel* errorLabel_;
    QLineEdit* title_;
    QCheckBox* withTimeBox_;
    QTimeEdit* time_;
    QWidget* timeBox_;
    std::map<qint64, PlainButton*> durations_;
    QWidget* durationRow_;
    QWidget* eventRow_;
    QComboBox* calendars_;
    QLineEdit* link_;
    PlainButton* cancel_;
    PlainButton* create_;
};
