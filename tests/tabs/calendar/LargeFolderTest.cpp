// A calendar folder of thousands of files, as syncing tools keep a file per
// event: what the main thread does at a meeting warning and at a reload of
// the page's day must not grow with the number of files. 50,000 of them once
// held it 0.4 to 3.4 s at every warning, each of which laid out every
// calendar there.

#include "StoreFixture.h"

#include "platform/desktop/SessionEvents.h"
#include "platform/storage/Defaults.h"
#include "tabs/calendar/CatCalendar.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int meetings = 1500;
// The meetings spread over the week from tomorrow on, the clock's day free.
constexpr qint64 spacingSeconds = 7 * 86400 / meetings;

QByteArray event(int i, const QDateTime& start)
{
    return QStringLiteral("BEGIN:VEVENT\nUID:m%1\nSUMMARY:Встреча %1\nDTSTART:%2\nDURATION:PT20M\n"
                          "LOCATION:https://meet.jit.si/m%1\nEND:VEVENT\n")
        .arg(i)
        .arg(start.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")))
        .toUtf8();
}

// The same meetings in one calendar, or in a calendar each, with the
// service over them as the app has it.
struct Calendars {
    QString folder;
    VirtualTime& time;
    RecordingWorkspace workspace;
    Defaults defaults;
    SessionEvents session;
    std::unique_ptr<IcsCalendarStore> store;
    std::unique_ptr<CatCalendar> service;
    int warned = 0;

    Calendars(const QString& folder, VirtualTime& time, bool filePerEvent)
        : folder(folder)
        , time(time)
    {
        QDir().mkpath(folder);
        const QDateTime first = CalendarDays::startOfDay(time.now(), time.timeZone()).addDays(1);
        QByteArray all;
        for (int i = 0; i < meetings; ++i) {
            const QByteArray one = event(i, first.addSecs(i * spacingSeconds));
            if (filePerEvent)
                write(QStringLiteral("event-%1.ics").arg(i), one);
            else
                all += one;
        }
        if (!filePerEvent)
            write(QStringLiteral("all.ics"), all);
        store = std::make_unique<IcsCalendarStore>(folder, time, time, workspace,
                                                   std::make_unique<FakeFileEvents>());
        const qsizetype calendars = (filePerEvent ? meetings : 1) + 1;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !store->reading() && store->calendars().size() >= calendars; }, 120000))
            << store->calendars().size() << " of " << calendars << " calendars read";
        service = std::make_unique<CatCalendar>(time, time, defaults, *store, session);
        service->onSoon = [this](const CalendarEvent&) { ++warned; };
        service->start();
        time.runDue();
    }

    void write(const QString& name, const QByteArray& events) const
    {
        QFile file(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCALENDAR\nVERSION:2.0\n" + events + "END:VCALENDAR\n");
    }

    // The main thread's processor time, in nanoseconds, for `count`
    // warnings, each at its alarm, and as many reloads of the shown day
    // (with the reminders' answer). Not the wall's time: on a busy machine
    // the thread waits its turn for a core, longer in one round than in the
    // next, and the store's reading thread takes a core beside it.
    qint64 work(int count)
    {
        const qint64 before = threadNanoseconds();
        for (int i = 0; i < count; ++i) {
            const std::optional<QDateTime> alarm = service->alarmTime();
            if (!alarm) {
                ADD_FAILURE() << "no alarm";
                break;
            }
            time.advance(double(time.now().msecsTo(*alarm)) / 1000.0);
            service->reload();
            time.runDue();
        }
        return threadNanoseconds() - before;
    }
};

} // namespace

TEST_F(StoreFixture, AWarningAndAReloadCostTheMainThreadAsMuchInAFolderOfAFilePerEvent)
{
    Calendars one(root.path() + QStringLiteral("/one"), time, false);
    VirtualTime otherTime(time.now(), time.timeZone());
    Calendars many(root.path() + QStringLiteral("/many"), otherTime, true);
    ASSERT_EQ(one.service->events().size(), 0) << "the clock's day is free";
    ASSERT_EQ(one.service->alarmTime(), many.service->alarmTime());

    // The best of a few rounds each, side by side: a busy machine slows a
    // round (caches shared, a core's other half busy), never speeds one up.
    constexpr int warnings = 40;
    qint64 oneBest = std::numeric_limits<qint64>::max();
    qint64 manyBest = oneBest;
    for (int round = 0; round < 3; ++round) {
        oneBest = std::min(oneBest, one.work(warnings));
        manyBest = std::min(manyBest, many.work(warnings));
    }
    EXPECT_EQ(one.warned, 3 * warnings);
    EXPECT_EQ(many.warned, 3 * warnings) << "a meeting each time, as from one calendar";
    EXPECT_EQ(many.service->alarmTime(), one.service->alarmTime());
    EXPECT_LE(manyBest, 3 * oneBest) << "a calendar each: " << manyBest / 1000
                                     << " µs, all in one: " << oneBest / 1000 << " µs for " << warnings
                                     << " warnings and reloads";
}
