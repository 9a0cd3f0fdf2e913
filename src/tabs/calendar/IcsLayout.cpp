#include "tabs/calendar/IcsLayout.h"

#include <QDateTime>

#include <algorithm>

qint64 IcsLayout::dayOf(qint64 msecs, const QTimeZone& zone)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, zone).date().toJulianDay();
}

std::pair<qint64, qint64> IcsLayout::span(qint64 day, const QTimeZone& zone)
{
    const QDate date = QDate::fromJulianDay(day);
    return {date.startOfDay(zone).toMSecsSinceEpoch(), date.addDays(1).startOfDay(zone).toMSecsSinceEpoch()};
}

IcsLayout::IcsLayout(std::vector<std::shared_ptr<const Day>> days, std::vector<GivenUp> givenUp)
    : days_(std::move(days))
    , givenUp_(std::move(givenUp))
{
    std::sort(days_.begin(), days_.end(), [](const auto& a, const auto& b) { return a->day < b->day; });
}

const IcsLayout::Day* IcsLayout::find(qint64 day) const
{
    const auto at = std::lower_bound(days_.cbegin(), days_.cend(), day,
                                     [](const std::shared_ptr<const Day>& d, qint64 wanted) { return d->day < wanted; });
    return at != days_.cend() && (*at)->day == day ? at->get() : nullptr;
}

bool IcsLayout::gaveUp(quint32 event, quint32 rule) const
{
    return std::find(givenUp_.cbegin(), givenUp_.cend(), GivenUp{event, rule}) != givenUp_.cend();
}
