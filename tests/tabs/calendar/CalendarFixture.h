/*
 * Gives calendar tests a ready world: two calendars, a fake store and helpers that fill it with
 * meetings, all-day events and reminders. A test adds its items, builds the service with make()
 * and compares what comes back through the uids() and titles() helpers. Dates count from the
 * fixture's Monday and use the virtual clock's time zone, so results do not depend on the
 * machine's.
 */
#pragma once

#include "platform/desktop/SessionEvents.h"
#include "platform/storage/Defaults.h"
#include "support/FakeCalendarStore.h"
#include "support/LogCapture.h"
#include "support/QtPrint.h"
#include "support/VirtualTime.h"
#include "tabs/calendar/CatCalendar.h"

#include <gtest/gtest.h>

#include <memory>

// A calendar service over the fake store on virtual time (Monday 2 March
// 2026, 09:00 in Moscow), with its own in-memory defaults; the warnings it
// hands to the hub are collected in `warnings`.
class CalendarFixture : public ::testing::Test {
protected:
    VirtualTime time;
    Defaults defaults;
    FakeCalendarStore store;
    SessionEvents session;
    LogCapture log;
    QList<CalendarEvent> warnings;

    CalendarFixture()
    {
        // New events and reminders default to "home", while meeting() and allDay() put theirs in
        // "work" unless told otherwise.
        store.calendarList = {calendar("work", "Работа"), calendar("home", "Дом")};
        store.defaultEvents = QStringLiteral("home");
        store.defaultReminders = QStringLiteral("home");
    }

    std::unique_ptr<CatCalendar> make()
    {
        auto made = std::make_unique<CatCalendar>(time, time, defaults, store, session);
        // The callback is attached before the service is handed out, so a test misses no warning
        // that comes after make().
        made->onSoon = [this](const CalendarEvent& e) { warnings << e; };
        return made;
    }

    static CalendarInfo calendar(const char* id, const char* title, bool writable = true)
    {
        return {QString::fromUtf8(id), QString::fromUtf8(title), QColor(Qt::red), writable};
    }

    // Today (or `days` later) at hh:mm in Moscow.
    QDateTime at(int hour, int minute, int days = 0, int second = 0) const
    {
        // The day is moved by date, so at(9, 30, 1) is 09:30 on 3 March. Hours must stay within 0
        // to 23: use `days` to pass midnight.
        return QDateTime(QDate(2026, 3, 2).addDays(days), QTime(hour, minute, second), time.timeZone());
    }

    // The uid doubles as the title. The returned reference points into the store's list, and a
    // later append may move the elements, so finish changing one event before adding the next.
    CalendarEvent& meeting(const char* uid, const QDateTime& start, int minutes = 30, const char* calendarId = "work")
    {
        CalendarEvent e;
        e.calendarId = QString::fromUtf8(calendarId);
        e.uid = QString::fromUtf8(uid);
        e.title = QString::fromUtf8(uid);
        e.start = start;
        e.end = start.addSecs(minutes * 60);
        store.eventList << e;
        return store.eventList.last();
    }

    CalendarEvent& allDay(const char* uid, const QDate& day, const char* calendarId = "work")
    {
        CalendarEvent& e = meeting(uid, day.startOfDay(time.timeZone()), 0, calendarId);
        e.allDay = true;
        // An all-day event ends at the start of the next day: one on 2 March runs to 00:00 on 3
        // March, whatever the length of the day in that zone.
        e.end = day.addDays(1).startOfDay(time.timeZone());
        return e;
    }

    // Without `at` the reminder has only a day and its dueTime stays unset. The returned reference
    // has the same short life as that of meeting().
    CalendarReminder& reminder(const char* uid, const QDate& day, std::optional<QTime> at = std::nullopt)
    {
        CalendarReminder r;
        r.calendarId = QStringLiteral("home");
        r.uid = QString::fromUtf8(uid);
        r.title = QString::fromUtf8(uid);
        r.dueDay = day;
        if (at)
            r.dueTime = QDateTime(day, *at, time.timeZone());
        store.reminderList << r;
        return store.reminderList.last();
    }

    // The order and any duplicates are kept, so comparing with an expected list also checks the
    // sorting.
    static QStringList uids(const QList<CalendarEvent>& events)
    {
        QStringList result;
        for (const CalendarEvent& e : events)
            result << e.uid;
        return result;
    }
    static QStringList uids(const QList<CalendarReminder>& reminders)
    {
        QStringList result;
        for (const CalendarReminder& r : reminders)
            result << r.uid;
        return result;
    }
    static QStringList titles(const QList<CalendarInfo>& calendars)
    {
        QStringList result;
        for (const CalendarInfo& c : calendars)
            result << c.title;
        return result;
    }

    QString str(const char* utf8) const { return QString::fromUtf8(utf8); }
};
