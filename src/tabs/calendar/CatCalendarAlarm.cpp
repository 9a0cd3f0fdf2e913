// The meeting warning of CatCalendar: one alarm for the next meeting not yet
// warned about.

#include "tabs/calendar/CatCalendar.h"

#include "platform/log/DebugLog.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <limits>

namespace {

const QString tag = QStringLiteral("calendar");
// Platform timers count no time while the machine sleeps, so the alarm never
// waits longer than this before it looks at the clock again: a meeting that
// came near during sleep is announced soon after waking.
constexpr double longestWait = 60;
constexpr double alarmTolerance = 5;

QDateTime later(const QDateTime& time, double seconds)
{
    return time.addMSecs(qint64(seconds * 1000));
}

} // namespace

QString CatCalendar::warningKey(const CalendarEvent& event) const
{
    // The meeting's own identity, not its calendar's: a file renamed or moved
    // by a syncing tool holds the same meetings. The start is part of the
    // key, so a meeting moved to another time is announced again.
    return event.uid + QLatin1Char('|') + DebugLog::describe(double(event.start.toMSecsSinceEpoch()) / 1000.0);
}

// Timed, not cancelled, not begun and not announced meetings that start
// after now and before `end`, by start; equal starts keep the store's order.
// The store is asked a page at a time, each twice the one before, so the
// first of many costs little and all of many few questions; the search ends
// with the page that brings `enough` of them.
QList<CalendarEvent> CatCalendar::candidates(const QDateTime& now, const QDateTime& end, qsizetype enough) const
{
    const QStringList& visible = visibleIds();
    if (visible.isEmpty())
        return {};
    QList<CalendarEvent> found;
    qsizetype size = meetingPage;
    for (QDateTime after = now; found.size() < enough; size *= 2) {
        const QList<CalendarEvent> page = store_.meetings(after, end, visible, size);
        if (page.isEmpty())
            break;
        for (const CalendarEvent& e : page)
            if (!e.cancelled && !warned_.contains(warningKey(e)))
                found << e;
        after = page.last().start;
    }
    return found;
}

void CatCalendar::schedule()
{
    alarm_.cancel();
    alarmAt_.reset();
    if (!eventsAccess_ || lead_ <= 0)
        return;
    const QDateTime now = clock_.now();
    const QList<CalendarEvent> next = candidates(now, later(now, lookAheadSeconds), 1);
    if (next.isEmpty())
        return;
    QDateTime fire = std::max(next.first().start.addSecs(-lead_ * 60), later(now, 1));
    if (lastWarning_)
        fire = std::max(fire, later(*lastWarning_, warningGapSeconds));
    alarmAt_ = fire;
    armAlarm();
    // The title stays out of the log.
    DebugLog::write(tag, QStringLiteral("предупрежу о «•••»"), fire);
}

void CatCalendar::armAlarm()
{
    const double wait = std::clamp(double(clock_.now().msecsTo(*alarmAt_)) / 1000.0, 0.0, longestWait);
    alarm_ = scheduler_.after(
        wait,
        [this] {
            if (clock_.now() >= *alarmAt_)
                fireAlarm();
            else
                armAlarm();
        },
        alarmTolerance);
}

void CatCalendar::fireAlarm()
{
    const QDateTime now = clock_.now();
    const QList<CalendarEvent> soon = candidates(now, later(now, double(lead_) * 60 + togetherSeconds), 1);
    if (!soon.isEmpty()) {
        // Meetings that begin together are announced once, with the first;
        // a later one keeps its own warning.
        const QDateTime together = later(soon.first().start, togetherSeconds);
        for (const CalendarEvent& e : candidates(now, together.addMSecs(1), std::numeric_limits<qsizetype>::max()))
            warned_.insert(warningKey(e));
        lastWarning_ = now;
        if (onSoon)
            onSoon(soon.first());
    }
    schedule();
}
