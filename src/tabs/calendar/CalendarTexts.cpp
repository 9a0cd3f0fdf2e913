/*
 * Formats the calendar's dates and times with one fixed Russian locale, so the desktop's language
 * does not show in them.
 */
#include "tabs/calendar/CalendarTexts.h"

#include <QLocale>

namespace {

const QLocale& russian()
{
    // Built on the first call and shared by the later ones.
    static const QLocale locale(QLocale::Russian, QLocale::Russia);
    return locale;
}

} // namespace

QString CalendarTexts::clock(const QDateTime& time, const QTimeZone& zone)
{
    // The instant is moved to `zone` first; formatting it directly would show the hour of whatever
    // zone it carries.
    return time.toTimeZone(zone).toString(QStringLiteral("HH:mm"));
}

QString CalendarTexts::weekday(const QDate& date)
{
    return russian().toString(date, QStringLiteral("ddd"));
}

QString CalendarTexts::shortDate(const QDate& date)
{
    return russian().toString(date, QStringLiteral("d MMM"));
}

QString CalendarTexts::longDate(const QDate& date)
{
    return russian().toString(date, QStringLiteral("d MMMM"));
}
