#pragma once

#include "tabs/calendar/CalendarEvent.h"
#include "tabs/calendar/CalendarInfo.h"
#include "tabs/calendar/CalendarReminder.h"
#include "tabs/calendar/IcsCalendarFile.h"
#include "tabs/calendar/IcsReader.h"
#include "tabs/calendar/UnreadCalendar.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// What the store has read of its folder, ready for its questions: every
// calendar in the folder's order, the occurrences of all the events that
// happen once merged by start, and the due to-dos by due time. It is made
// off the main thread by a look that found something new (and on it for a
// file the store writes, `with`), and never changes after, so the main
// thread answers a question by a search, not a walk over every calendar;
// events that repeat come from the days the store laid out of them.
class IcsFolderIndex {
public:
    struct Calendar {
        QString path; // canonical: the calendar's id
        QString name; // in the folder
        IcsReader::Stamp stamp;
        QByteArray zone;                             // the local zone it was read in
        std::shared_ptr<const IcsCalendarFile> file; // none when not read or refused
        std::optional<UnreadCalendar::Why> refused;
        bool writable = false; // by the modes of the file and its folder
        QStringList told;      // the problems of its reading already in the log

        bool canWrite() const;
    };
    // An occurrence found for a question, with the place of its calendar.
    struct Found {
        IcsCalendarFile::Occurrence occurrence;
        quint32 calendar;
    };
    // The calendars a question asks about, by place.
    using Asked = std::vector<bool>;

    // The log's lines, under the calendar's name, for the problems not in
    // `told`, which now holds them.
    static QList<QStringList> untold(QStringList& told, const QString& name, const QStringList& problems);

    IcsFolderIndex() = default;
    // The calendars in the folder's order.
    explicit IcsFolderIndex(std::vector<Calendar> calendars);

    const std::vector<Calendar>& calendars() const { return calendars_; }
    std::optional<quint32> place(const QString& path) const;
    const Calendar* find(const QString& path) const;
    // The calendars read, by title (CalendarInfo::titleOrder).
    const QList<CalendarInfo>& infos() const { return infos_; }
    const QList<UnreadCalendar>& unread() const { return unread_; }
    Asked asked(const QStringList& paths) const;

    // The same with `calendar` in place of the one of its path; the order
    // by title is mended, not made anew.
    std::shared_ptr<const IcsFolderIndex> with(Calendar calendar) const;

    // Occurrences of the events that happen once overlapping [from, to).
    void singles(qint64 from, qint64 to, const Asked& asked, std::vector<Found>& out) const;
    // Timed ones starting after `after` and before `before`: the first
    // `count` and those starting together with the last of them.
    void singleMeetings(qint64 after, qint64 before, qsizetype count, const Asked& asked,
                        std::vector<Found>& out) const;
    // The places of the calendars with repeating events.
    const std::vector<quint32>& repeating() const { return repeating_; }
    // The events of `found` by start, equal starts in the folder's order and
    // then the file's: the first `count` and those starting together with
    // the last of them.
    QList<CalendarEvent> made(std::vector<Found>& found, qsizetype count) const;
    // Incomplete to-dos due in [from, to), everything due before `to`
    // without `from`; by due time, equal ones in the folder's order.
    QList<CalendarReminder> dueTodos(std::optional<qint64> from, qint64 to) const;

private:
    struct Due {
        qint64 at;
        quint32 calendar;
        std::size_t todo;
    };

    // Everything but the order by title, from the calendars.
    void derive();

    std::vector<Calendar> calendars_;
    QHash<QString, quint32> places_;
    std::vector<quint32> byTitle_; // places of the calendars read
    QList<CalendarInfo> infos_;
    QList<UnreadCalendar> unread_;
    // Occurrences of the events that happen once, by start: those lasting
    // at most `brief` (nearly all) searched from the start of a question's
    // range less the longest of them, the longer ones all looked at.
    std::vector<Found> brief_;
    qint64 briefLongest_ = 0;
    std::vector<Found> lasting_;
    std::vector<Found> timed_;
    std::vector<quint32> repeating_;
    std::vector<Due> dues_;
};
