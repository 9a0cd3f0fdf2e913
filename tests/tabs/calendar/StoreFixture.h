#pragma once

#include "platform/desktop/Workspace.h"
#include "platform/linux/InotifyFileEvents.h"
#include "platform/log/ProcessTimes.h"
#include "support/FakeFileEvents.h"
#include "support/LogCapture.h"
#include "support/QtPrint.h"
#include "support/VirtualTime.h"
#include "platform/time/CalendarDays.h"
#include "tabs/calendar/IcsCalendarFile.h"
#include "tabs/calendar/IcsCalendarStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

inline void PrintTo(const UnreadCalendar& calendar, std::ostream* out)
{
    *out << calendar.name.toStdString() << " (" << int(calendar.why) << ")";
}

// The calling thread's processor time, in nanoseconds: what a test weighs
// the main thread's share by, since on a busy machine its wall time counts
// the turns it waited for a core.
inline qint64 threadNanoseconds()
{
    return qint64(ProcessTimes::threadCpuSeconds() * 1e9);
}

class RecordingWorkspace final : public Workspace {
public:
    QList<QUrl> opened;
    bool answers = true;
    void revealFile(const QString&, Outcome = {}) override {}
    bool openUrl(const QUrl& url, Outcome = {}) override
    {
        opened << url;
        return answers;
    }
};

// A store over a fresh calendars folder, on virtual time in Berlin (the
// clock reads Friday 27 March 2026, 09:00, two days before summer time).
class StoreFixture : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString folder = root.path() + QStringLiteral("/Calendars");
    VirtualTime time{QDateTime(QDate(2026, 3, 27), QTime(9, 0), QTimeZone("Europe/Berlin")),
                     QTimeZone("Europe/Berlin")};
    RecordingWorkspace workspace;
    LogCapture log;
    std::unique_ptr<IcsCalendarStore> store;

    // A store over the folder, with every calendar in it read.
    void open()
    {
        store = make();
        settle();
    }

    // Another store over the folder, watching it through inotify.
    std::unique_ptr<IcsCalendarStore> make()
    {
        return std::make_unique<IcsCalendarStore>(folder, time, time, workspace, std::make_unique<InotifyFileEvents>());
    }

    // The store has read what changed on disk since it last looked.
    static void settle(IcsCalendarStore& calendars)
    {
        calendars.calendars();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !calendars.reading(); }, 30000));
    }
    void settle() { settle(*store); }

    QString path(const QString& name) const { return folder + QLatin1Char('/') + name; }

    // Writes a calendar file; `body` goes between BEGIN:VCALENDAR and END:VCALENDAR.
    QString write(const QString& name, const QByteArray& body, const QByteArray& head = "VERSION:2.0\n")
    {
        writeRaw(name, "BEGIN:VCALENDAR\n" + head + body + "END:VCALENDAR\n");
        return QFileInfo(path(name)).canonicalFilePath();
    }

    // Written in place, as an editor may; never while the store looks, which
    // would read the file half written and count a read the test does not.
    void writeRaw(const QString& name, const QByteArray& text)
    {
        if (store) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !store->reading(); }, 30000));
        }
        QDir().mkpath(folder);
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QDateTime berlin(int month, int day, int hour = 0, int minute = 0) const
    {
        return QDateTime(QDate(2026, month, day), QTime(hour, minute), time.timeZone());
    }

    // A question's answer once the days of repeating events it needs are
    // laid out: asked first, it answers at once without the days no layout
    // has yet, and has those laid out off the main thread.
    template <typename Ask>
    static auto laidOut(IcsCalendarStore& calendars, Ask ask)
    {
        auto answer = ask();
        if (calendars.layingOut()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !calendars.layingOut(); }, 60000));
            answer = ask();
        }
        return answer;
    }
    QList<CalendarEvent> events(const QDateTime& from, const QDateTime& to, const QStringList& ids)
    {
        return laidOut(*store, [&] { return store->events(from, to, ids); });
    }
    QList<CalendarEvent> meetings(const QDateTime& after, const QDateTime& before, const QStringList& ids,
                                  qsizetype count)
    {
        return laidOut(*store, [&] { return store->meetings(after, before, ids, count); });
    }

    // The events of one local day, as the calendar tab asks for them.
    QList<CalendarEvent> day(int month, int dayOfMonth, const QStringList& ids)
    {
        const QDateTime start = berlin(month, dayOfMonth);
        return events(start, CalendarDays::addingDays(start, 1, time.timeZone()), ids);
    }

    QList<CalendarReminder> reminders(std::optional<QDateTime> from, const QDateTime& to)
    {
        QList<CalendarReminder> answered;
        bool came = false;
        store->fetchIncompleteReminders(from, to, [&](const QList<CalendarReminder>& list) {
            answered = list;
            came = true;
        });
        EXPECT_FALSE(came) << "the answer comes on a later turn";
        time.runDue();
        EXPECT_TRUE(came);
        return answered;
    }

    CalendarInfo info(const QString& id)
    {
        for (const CalendarInfo& c : store->calendars())
            if (c.id == id)
                return c;
        return {};
    }

    static QStringList starts(const QList<CalendarEvent>& events)
    {
        QStringList result;
        for (const CalendarEvent& e : events)
            result << e.start.toTimeZone(QTimeZone("Europe/Berlin")).toString(QStringLiteral("MM-dd HH:mm")) +
                          (e.cancelled ? QStringLiteral(" cancelled") : QString());
        return result;
    }

    QStringList calendarLog() const { return log.lines(QStringLiteral("calendar")); }
    QString str(const char* utf8) const { return QString::fromUtf8(utf8); }
};
