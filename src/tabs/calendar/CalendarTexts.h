#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

// The calendar's date and time texts, in Russian whatever the desktop's
// language: the clock's reading as "09:30", "пт", "5 янв.", "5 января".
namespace CalendarTexts {

// "HH:mm" of the instant on the clock of `zone`.
QString clock(const QDateTime& time, const QTimeZone& zone);
// The short weekday name: "пт".
QString weekday(const QDate& date);
// The day and the short month: "5 янв.".
QString shortDate(const QDate& date);
// The day and the month's full name: "5 января".
QString longDate(const QDate& date);

} // namespace CalendarTexts
