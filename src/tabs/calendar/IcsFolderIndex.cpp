#include "tabs/calendar/IcsFolderIndex.h"

#include "tabs/calendar/CalendarStore.h"

#include <QCollator>

#include <algorithm>

namespace {

// Longer events than this (a holiday of several days) are few: they are
// looked at by every question rather than widening every search by their
// length. All-day events of one day, 25 hours at the end of summer time,
// stay brief.
constexpr qint64 brief = 2 * 86400000;

bool overlaps(qint64 start, qint64 end, qint64 from, qint64 to)
{
    // An event of no length counts when it starts inside the range.
    return start < to && (end > from || start >= from);
}

bool earlier(const IcsFolderIndex::Found& a, const IcsFolderIndex::Found& b)
{
    if (a.occurrence.start != b.occurrence.start)
        return a.occurrence.start < b.occurrence.start;
    if (a.calendar != b.calendar)
        return a.calendar < b.calendar;
    return a.occurrence.event < b.occurrence.event;
}

} // namespace

bool IcsFolderIndex::Calendar::canWrite() const
{
    return writable && file && !file->damaged();
}

QList<QStringList> IcsFolderIndex::untold(QStringList& told, const QString& name, const QStringList& problems)
{
    QList<QStringList> lines;
    for (const QString& problem : problems) {
        if (told.contains(problem))
            continue;
        told << problem;
        lines << QStringList{name + QLatin1Char(':'), problem};
    }
    return lines;
}

IcsFolderIndex::IcsFolderIndex(std::vector<Calendar> calendars)
    : calendars_(std::move(calendars))
{
    places_.reserve(qsizetype(calendars_.size()));
    for (quint32 i = 0; i < calendars_.size(); ++i) {
        places_.insert(calendars_[i].path, i);
        if (calendars_[i].file)
            byTitle_.push_back(i);
    }
    // The collator's first key loads ICU's collation tables, 2 MiB resident
    // for the app's life: only when there is an order to find.
    if (byTitle_.size() > 1) {
        // Keys once per title: a comparison of keys is a comparison of bytes.
        const QCollator order = CalendarInfo::titleOrder();
        std::vector<QCollatorSortKey> keys;
        keys.reserve(calendars_.size());
        for (const Calendar& c : calendars_)
            keys.push_back(order.sortKey(c.file ? c.file->info().title : QString()));
        std::stable_sort(byTitle_.begin(), byTitle_.end(),
                         [&keys](quint32 a, quint32 b) { return keys[a].compare(keys[b]) < 0; });
    }
    derive();
}

void IcsFolderIndex::derive()
{
    infos_.reserve(qsizetype(byTitle_.size()));
    for (quint32 place : byTitle_) {
        CalendarInfo info = calendars_[place].file->info();
        info.writable = calendars_[place].canWrite();
        infos_ << info;
    }
    for (quint32 place = 0; place < calendars_.size(); ++place) {
        const Calendar& c = calendars_[place];
        if (c.refused)
            unread_ << UnreadCalendar{c.name, *c.refused};
        if (!c.file)
            continue;
        if (c.file->repeats())
            repeating_.push_back(place);
        for (const IcsCalendarFile::Occurrence& o : c.file->singles()) {
            const Found found{o, place};
            const qint64 length = o.end - o.start;
            if (length <= brief) {
                brief_.push_back(found);
                briefLongest_ = std::max(briefLongest_, length);
            } else {
                lasting_.push_back(found);
            }
            if (!c.file->allDay(o.event))
                timed_.push_back(found);
        }
        for (const IcsCalendarFile::Due& due : c.file->dues())
            dues_.push_back({due.at, place, due.todo});
    }
    for (std::vector<Found>* list : {&brief_, &lasting_, &timed_})
        std::sort(list->begin(), list->end(), earlier);
    std::sort(dues_.begin(), dues_.end(), [](const Due& a, const Due& b) {
        return a.at != b.at               ? a.at < b.at
               : a.calendar != b.calendar ? a.calendar < b.calendar
                                          : a.todo < b.todo;
    });
}

std::optional<quint32> IcsFolderIndex::place(const QString& path) const
{
    const auto found = places_.constFind(path);
    return found != places_.cend() ? std::optional(*found) : std::nullopt;
}

const IcsFolderIndex::Calendar* IcsFolderIndex::find(const QString& path) const
{
    const std::optional<quint32> at = place(path);
    return at ? &calendars_[*at] : nullptr;
}

IcsFolderIndex::Asked IcsFolderIndex::asked(const QStringList& paths) const
{
    Asked result(calendars_.size(), false);
    for (const QString& path : paths)
        if (const std::optional<quint32> at = place(path))
            result[*at] = true;
    return result;
}

std::shared_ptr<const IcsFolderIndex> IcsFolderIndex::with(Calendar calendar) const
{
    const std::optional<quint32> at = place(calendar.path);
    if (!at)
        return std::make_shared<const IcsFolderIndex>(*this);
    auto result = std::make_shared<IcsFolderIndex>();
    result->calendars_ = calendars_;
    result->places_ = places_;
    const QString before = calendars_[*at].file ? calendars_[*at].file->info().title : QString();
    const QString after = calendar.file ? calendar.file->info().title : QString();
    const bool listed = bool(calendars_[*at].file);
    result->calendars_[*at] = std::move(calendar);
    result->byTitle_ = byTitle_;
    std::vector<quint32>& byTitle = result->byTitle_;
    if (listed != bool(result->calendars_[*at].file) || before != after) {
        std::erase(byTitle, *at);
        if (result->calendars_[*at].file) {
            // Among the others as the folder lists them, where a sort by title puts it.
            const QCollator order = CalendarInfo::titleOrder();
            const auto titleOf = [&](quint32 place) { return result->calendars_[place].file->info().title; };
            const auto where = std::partition_point(byTitle.begin(), byTitle.end(), [&](quint32 place) {
                const int c = order.compare(titleOf(place), after);
                return c < 0 || (c == 0 && place < *at);
            });
            byTitle.insert(where, *at);
        }
    }
    result->derive();
    return result;
}

void IcsFolderIndex::singles(qint64 from, qint64 to, const Asked& asked, std::vector<Found>& out) const
{
    const auto startsBefore = [](const Found& f, qint64 at) { return f.occurrence.start < at; };
    for (auto it = std::lower_bound(brief_.cbegin(), brief_.cend(), from - briefLongest_, startsBefore);
         it != brief_.cend() && it->occurrence.start < to; ++it)
        if (asked[it->calendar] && overlaps(it->occurrence.start, it->occurrence.end, from, to))
            out.push_back(*it);
    for (auto it = lasting_.cbegin(); it != lasting_.cend() && it->occurrence.start < to; ++it)
        if (asked[it->calendar] && overlaps(it->occurrence.start, it->occurrence.end, from, to))
            out.push_back(*it);
}

void IcsFolderIndex::singleMeetings(qint64 after, qint64 before, qsizetype count, const Asked& asked,
                                    std::vector<Found>& out) const
{
    const auto startsAfter = [](qint64 at, const Found& f) { return at < f.occurrence.start; };
    qsizetype taken = 0;
    qint64 last = 0;
    for (auto it = std::upper_bound(timed_.cbegin(), timed_.cend(), after, startsAfter);
         it != timed_.cend() && it->occurrence.start < before; ++it) {
        if (!asked[it->calendar])
            continue;
        if (taken >= count && (taken == 0 || it->occurrence.start != last))
            break;
        out.push_back(*it);
        last = it->occurrence.start;
        ++taken;
    }
}

QList<CalendarEvent> IcsFolderIndex::made(std::vector<Found>& found, qsizetype count) const
{
    std::sort(found.begin(), found.end(), earlier);
    const qsizetype kept =
        CalendarStore::firstStarting(found, count, [](const Found& f) { return f.occurrence.start; });
    QList<CalendarEvent> result;
    result.reserve(kept);
    for (qsizetype i = 0; i < kept; ++i) {
        const Found& f = found[std::size_t(i)];
        result << calendars_[f.calendar].file->occurrence(f.occurrence);
    }
    return result;
}

QList<CalendarReminder> IcsFolderIndex::dueTodos(std::optional<qint64> from, qint64 to) const
{
    const auto dueBefore = [](const Due& d, qint64 at) { return d.at < at; };
    const auto first =
        from ? std::lower_bound(dues_.cbegin(), dues_.cend(), *from, dueBefore) : dues_.cbegin();
    QList<CalendarReminder> result;
    for (auto it = first; it != dues_.cend() && it->at < to; ++it)
        result << calendars_[it->calendar].file->reminder(it->todo);
    return result;
}
