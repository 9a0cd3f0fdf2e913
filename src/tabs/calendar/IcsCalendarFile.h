#pragma once

#include "tabs/calendar/CalendarEvent.h"
#include "tabs/calendar/CalendarInfo.h"
#include "tabs/calendar/CalendarReminder.h"
#include "tabs/calendar/IcsReader.h"
#include "tabs/calendar/IcsTime.h"
#include "tabs/calendar/IcsWalks.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <libical/ical.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// One iCalendar file read into memory: the calendar it is, its events ready
// to be laid out over any range, and its to-dos. Writing never changes it:
// the `with…` members give the text of the file as it is to become. Once
// made it may be read from any thread; only its repetitions are laid out
// when asked, and that only on one thread at a time (the main thread's).
class IcsCalendarFile {
public:
    // A repetition gives at most this many instances to one question.
    static constexpr int instanceLimit = 10000;
    // The longest one question waits for libical to lay out a file's
    // repetitions; a rule that takes longer is given up.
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

    // The calendar libical read. What was read with trouble (components left
    // out, unknown zones) is added to `problems`. The events with one
    // occurrence are put in order of start here, and the due to-dos listed.
    static std::unique_ptr<IcsCalendarFile> of(IcalComponentPtr root, const QString& id, const QString& fileTitle,
                                               const QTimeZone& local, QStringList& problems);
    // The same of a text, through IcsReader; none when it holds no calendar
    // it reads (the reason then in `problems`).
    static std::unique_ptr<IcsCalendarFile> parse(const QByteArray& text, const QString& id, const QString& fileTitle,
                                                  const QTimeZone& local, QStringList& problems);
    // The text of a new, empty calendar with this title.
    static QByteArray emptyCalendar(const QString& title);

    // Title, colour and id; `writable` is left to the caller, who knows the file.
    const CalendarInfo& info() const { return info_; }
    const QTimeZone& local() const { return time_.local(); }
    // libical reported errors in the text that writing it back would lose, or
    // a repetition could not be laid out: the calendar is read-only.
    bool damaged() const { return damaged_; }

    // The occurrences of the events that happen once, by start; equal starts
    // in the file's order.
    const std::vector<Occurrence>& singles() const { return singles_; }
    // The event is all-day.
    bool allDay(std::size_t event) const { return events_[event].allDay; }
    // Some event repeats.
    bool repeats() const { return !repeating_.empty(); }
    // Occurrences of the repeating events that overlap [from, to), in no order.
    void repetitions(qint64 from, qint64 to, std::vector<Occurrence>& out, QStringList& problems) const;
    // Timed occurrences of the repeating events starting after `after` and
    // before `before`, in no order.
    void repeatedMeetings(qint64 after, qint64 before, std::vector<Occurrence>& out,
                          QStringList& problems) const;
    CalendarEvent occurrence(const Occurrence& found) const;

    // The incomplete to-dos with a due date, in the file's order.
    const std::vector<Due>& dues() const { return dues_; }
    CalendarReminder reminder(std::size_t todo) const;

    QByteArray withEvent(const CalendarEvent& event, const QDateTime& now) const;
    QByteArray withReminder(const CalendarReminder& reminder, const QDateTime& now) const;
    // None when the file has no such to-do.
    std::optional<QByteArray> withCompleted(const QString& uid, const QDateTime& when) const;
    // A calendar of the item alone, with the zones it needs; none without the item.
    std::optional<QByteArray> itemCalendar(const QString& uid) const;

private:
    struct Rule {
        icalrecurrencetype rule;
        // Starts laid out so far, by week (counted from the epoch): libical's
        // iterator is slow, and the questions keep coming back to the same
        // weeks. A rule that counts its occurrences can only be walked from its
        // beginning; it is laid out whole, as week `whole`.
        mutable std::map<qint64, std::vector<qint64>> weeks;
        // Not laid out within the budget once: never asked again.
        mutable bool givenUp = false;
    };
    struct Event {
        QString uid;
        QString title;
        QString location;
        QString notes;
        QUrl url;
        bool cancelled = false;
        bool allDay = false;
        icaltimetype start{}; // the reading, without zone
        IcsZone zone;
        qint64 startMs = 0;
        qint64 endMs = 0;
        qint64 lengthMs = 0; // timed events
        int days = 1;        // all-day events
        bool overrides = false; // one changed occurrence of a repeating event
        std::vector<Rule> rules;
        QList<qint64> extraStarts;
        QSet<qint64> excluded;
        QSet<QDate> excludedDays;
    };
    struct Todo {
        QString uid;
        QString title;
        QString notes;
        bool done = false;
        QDate dueDay;
        std::optional<qint64> dueMs; // with a time of day
    };

    IcsCalendarFile(IcalComponentPtr root, const QTimeZone& local);
    void readEvent(icalcomponent* component, QStringList& problems);
    void readTodo(icalcomponent* component, QStringList& problems);
    // Sorts the events with one occurrence by start and lists the due to-dos.
    void index();
    // Lays out the weeks of every rule that a question over [from, to) needs
    // and no earlier question laid out.
    void layOut(qint64 from, qint64 to, bool& capped, QStringList& problems) const;
    void repeat(std::size_t event, qint64 from, qint64 to, std::vector<Occurrence>& out, bool& capped) const;
    // The weeks (or the whole counted rule) a question over [from, to) reads.
    std::pair<qint64, qint64> weeksAsked(const Event& event, const Rule& rule, qint64 from, qint64 to) const;
    QByteArray textWith(icalcomponent* added) const;

    IcalComponentPtr root_;
    IcsTime time_;
    CalendarInfo info_;
    // Set by a layout that gives a rule up, read by whoever lists the calendar.
    mutable std::atomic<bool> damaged_ = false;
    std::vector<Event> events_;
    std::vector<Occurrence> singles_;
    // Events with repetitions, in the file's order.
    std::vector<std::size_t> repeating_;
    std::vector<Todo> todos_;
    std::vector<Due> dues_;
    // Per repeating event, the starts of the occurrences changed on their own.
    QHash<QString, QSet<qint64>> overridden_;
    // The identities given to events that came without UID, and their components.
    QHash<QString, icalcomponent*> madeUpUids_;
};
