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

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// One iCalendar file read into memory: the calendar it is, its events ready
// to be laid out over any range, and its to-dos. Writing never changes it:
// the `with…` members give the text of the file as it is to become.
class IcsCalendarFile {
public:
    // A repetition gives at most this many instances to one question.
    static constexpr int instanceLimit = 10000;
    // The longest one question waits for libical to lay out a file's
    // repetitions; a rule that takes longer is given up.
    static constexpr std::chrono::milliseconds layoutBudget{1000};

    // The calendar libical read. What was read with trouble (components left
    // out, unknown zones) is added to `problems`. The events with one
    // occurrence are put in order of start here, so the questions below need
    // not go through them all.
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

    // Occurrences overlapping [from, to), by start; equal starts in the file's order.
    void occurrences(qint64 from, qint64 to, QList<CalendarEvent>& out, QStringList& problems) const;
    // Timed occurrences starting after `after` and before `before`, by start:
    // the first `count` and those that start together with the last of them.
    void meetings(qint64 after, qint64 before, qsizetype count, QList<CalendarEvent>& out,
                  QStringList& problems) const;
    // Incomplete to-dos due in [from, to); everything due before `to` without `from`.
    void incompleteTodos(std::optional<qint64> from, qint64 to, QList<CalendarReminder>& out) const;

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
    // An occurrence found, before it is made into a CalendarEvent.
    struct Found {
        qint64 start;
        qint64 end;
        std::size_t event; // in events_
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
    // Sorts the events with one occurrence by start.
    void index();
    // Lays out the weeks of every rule that a question over [from, to) needs
    // and no earlier question laid out.
    void layOut(qint64 from, qint64 to, bool& capped, QStringList& problems) const;
    void repeat(std::size_t event, qint64 from, qint64 to, std::vector<Found>& out, bool& capped) const;
    // The events of `found`, by start and then in the file's order.
    void made(std::vector<Found>& found, qsizetype count, QList<CalendarEvent>& out) const;
    // The weeks (or the whole counted rule) a question over [from, to) reads.
    std::pair<qint64, qint64> weeksAsked(const Event& event, const Rule& rule, qint64 from, qint64 to) const;
    CalendarEvent occurrence(const Event& event, qint64 start, qint64 end) const;
    QByteArray textWith(icalcomponent* added) const;

    IcalComponentPtr root_;
    IcsTime time_;
    CalendarInfo info_;
    mutable bool damaged_ = false;
    std::vector<Event> events_;
    // Events with one occurrence by start, all and timed ones, and the longest of them.
    std::vector<std::size_t> singles_;
    std::vector<std::size_t> timedSingles_;
    qint64 longestSingle_ = 0;
    // Events with repetitions, in the file's order.
    std::vector<std::size_t> repeating_;
    std::vector<Todo> todos_;
    // Per repeating event, the starts of the occurrences changed on their own.
    QHash<QString, QSet<qint64>> overridden_;
    // The identities given to events that came without UID, and their components.
    QHash<QString, icalcomponent*> madeUpUids_;
};
