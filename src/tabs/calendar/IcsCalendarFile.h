#pragma once

#include "tabs/calendar/CalendarEvent.h"
#include "tabs/calendar/CalendarInfo.h"
#include "tabs/calendar/CalendarReminder.h"
#include "tabs/calendar/IcsLayout.h"
#include "tabs/calendar/IcsReader.h"
#include "tabs/calendar/IcsTime.h"
#include "tabs/calendar/IcsWalks.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>

#include <libical/ical.h>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// One iCalendar file as read: the calendar it is, its events and to-dos,
// what the questions need and no more (libical's tree of the file, some
// twenty times its text, is let go once read: a write or an item handed to
// the desktop reads the file again). Never changed once made, and read from
// any thread; a repeating event's days are laid out by `laidOut`, on one
// thread at a time (the zones the file defines itself are libical's, which
// change as they are asked).
class IcsCalendarFile {
public:
    // A repetition gives at most this many instances a day: one a minute.
    static constexpr int instanceLimit = 1440;
    // The longest a rule's walk over a day may take; a rule that takes
    // longer is given up.
    static constexpr std::chrono::milliseconds layoutBudget{1000};

    // One occurrence of one of the file's events, by the event's place in the file.
    struct Occurrence {
        qint64 start;
        qint64 end;
        std::size_t event;
    };
    // An incomplete to-do with a due date, by its place in the file, and its due instant.
    struct Due {
        qint64 at;
        std::size_t todo;
    };
    // A walk of one rule of a repeating event over one day, to be run by
    // IcsWalks and handed back to `laidOut`.
    struct DayWalk {
        IcsWalks::Walk walk;
        quint32 repetition;
        quint32 rule;
        qint64 day;
    };

    // The calendar libical read; the tree is let go. What was read with
    // trouble (components left out, unknown zones) is added to `problems`.
    static std::unique_ptr<IcsCalendarFile> of(IcalComponentPtr root, const QString& id, const QString& fileTitle,
                                               const QTimeZone& local, QStringList& problems);
    // The same of a text, through IcsReader; none when it holds no calendar
    // it reads (the reason then in `problems`).
    static std::unique_ptr<IcsCalendarFile> parse(const QByteArray& text, const QString& id, const QString& fileTitle,
                                                  const QTimeZone& local, QStringList& problems);
    // The identities given to the events of a calendar that have no UID,
    // with their components, in the file's order: made from each one's own
    // lines (DTSTAMP left out, so a re-export keeps them), never written.
    static QList<std::pair<QString, icalcomponent*>> unnamedEvents(icalcomponent* calendar);
    // The component's UID without blanks around it; empty when it has none.
    static QString uidOf(icalcomponent* component);

    // Title, colour and id; `writable` is left to the caller, who knows the file.
    const CalendarInfo& info() const { return info_; }
    const QTimeZone& local() const { return local_; }
    // libical reported errors in the text that writing it back would lose:
    // the calendar is read-only.
    bool damaged() const { return damaged_; }

    // The occurrences of the events that happen once, by start; equal starts
    // in the file's order.
    const std::vector<Occurrence>& singles() const { return singles_; }
    // The event is all-day.
    bool allDay(std::size_t event) const { return events_[event].allDay; }
    // Some event repeats.
    bool repeats() const { return !repetitions_.empty(); }
    // The same for two readings whose repeating events are alike, whatever
    // else changed: what one laid out holds for the other.
    const QByteArray& repetitionKey() const { return repetitionKey_; }

    // The walks that lay out `days` (Julian days in the local zone) that
    // `before` has not, for every rule not given up.
    std::vector<DayWalk> walks(const IcsLayout* before, const std::vector<qint64>& days) const;
    // The layout of `days` (and of those of `before` that `kept` names)
    // once `walked` ran; rules that ran past their budget are given up.
    std::shared_ptr<const IcsLayout> laidOut(const IcsLayout* before, const std::vector<qint64>& days,
                                             const std::vector<qint64>& kept, std::vector<DayWalk>& walked,
                                             QStringList& problems) const;
    // Where an occurrence of the event that starts at `start` ends.
    qint64 endOf(std::size_t event, qint64 start) const;

    CalendarEvent occurrence(const Occurrence& found) const;

    // The incomplete to-dos with a due date, in the file's order.
    const std::vector<Due>& dues() const { return dues_; }
    CalendarReminder reminder(std::size_t todo) const;

private:
    struct Event {
        QString uid;
        QString title;
        QString location;
        QString notes;
        QUrl url;
        qint64 startMs = 0;
        qint64 endMs = 0;
        bool cancelled = false;
        bool allDay = false;
        int days = 1; // all-day events
    };
    // What lays out a repeating event.
    struct Repetition {
        quint32 event;
        icaltimetype start{}; // the reading, without zone
        IcsZone zone;
        QByteArray zoneName; // of a zone the file defines
        std::vector<QByteArray> rules;
        std::vector<qint64> extraStarts;  // by RDATE
        std::vector<qint64> excluded;     // by EXDATE, sorted
        std::vector<QDate> excludedDays;  // by EXDATE of a date, for a timed event; sorted
        std::vector<qint64> overridden;   // changed on their own (RECURRENCE-ID), sorted
    };
    struct Todo {
        QString uid;
        QString title;
        QString notes;
        bool done = false;
        QDate dueDay;
        std::optional<qint64> dueMs; // with a time of day
    };

    explicit IcsCalendarFile(const QTimeZone& local);
    void readEvent(icalcomponent* component, IcsTime& time, const QString& madeUp,
                   QHash<QString, std::vector<qint64>>& overridden, QStringList& problems);
    void readTodo(icalcomponent* component, IcsTime& time, QStringList& problems);
    // Keeps the zones the file defines that its repeating events are read
    // in, apart from the tree, which goes.
    void keepZones();
    // Sorts the events with one occurrence by start, lists the due to-dos
    // and sets the repeating events' exceptions in order.
    void index(const QHash<QString, std::vector<qint64>>& overridden);
    // How far before a day an occurrence of the event may begin and still reach into it.
    qint64 reach(const Event& event) const;
    // How far a reading in `zone` may stray from its instant over [from, to).
    qint64 swing(const IcsZone& zone, bool allDay, qint64 from, qint64 to) const;
    // One day of a repeating event from its rules' walks, its extra starts
    // and exceptions; `capped` when it has more than `instanceLimit`.
    std::vector<qint32> day(const Repetition& repetition, const IcsLayout::Day& span,
                            const std::vector<const DayWalk*>& walked, bool& capped) const;

    QTimeZone local_;
    // The VTIMEZONEs of the file that its repeating events are read in.
    IcalComponentPtr zones_;
    CalendarInfo info_;
    bool damaged_ = false;
    std::vector<Event> events_;
    std::vector<Occurrence> singles_;
    std::vector<Repetition> repetitions_;
    QByteArray repetitionKey_;
    std::vector<Todo> todos_;
    std::vector<Due> dues_;
};
