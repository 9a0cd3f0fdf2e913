// The calendar service over calendar files, as the app has them: what the
// main thread does for calendars whose rules repeat every minute or every
// other second, with thousands of exceptions or in zones of odd offsets, as
// much as for weekly ones (300 of them once froze the app 13 to 19 s at its
// start, every calendar laid out on the main thread, and a warning came
// 1 min 47 s late), and a meeting warned once whatever its file is called.

#include "StoreFixture.h"

#include "platform/desktop/SessionEvents.h"
#include "platform/storage/Defaults.h"
#include "tabs/calendar/CatCalendar.h"


#include <algorithm>
#include <limits>

namespace {

constexpr int files = 120;

QString utc(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// Calendars of one repeating meeting each, the first at `first`: every
// minute a hundred thousand times, every other second, daily with 1,000
// exceptions, hourly in a zone fourteen hours ahead less a quarter.
QByteArray repeating(int i, const QDateTime& first)
{
    const QDateTime firstUtc = first.toUTC();
    QString event = QStringLiteral("BEGIN:VEVENT\nUID:rule-%1\nSUMMARY:Правило %1\nDURATION:PT1M\n").arg(i);
    switch (i % 4) {
    case 0:
        event += QStringLiteral("DTSTART:%1\nRRULE:FREQ=MINUTELY;COUNT=100000\n").arg(utc(first));
        break;
    case 1: {
        QStringList seconds;
        for (int s = 0; s < 60; s += 2)
            seconds << QString::number(s);
        event += QStringLiteral("DTSTART:%1\nRRULE:FREQ=MINUTELY;BYSECOND=%2\n").arg(utc(first), seconds.join(','));
        break;
    }
    case 2:
        event += QStringLiteral("DTSTART:%1\nRRULE:FREQ=DAILY\n").arg(utc(firstUtc.addDays(-1000)));
        for (int day = 1; day <= 1000; ++day)
            event += QStringLiteral("EXDATE:%1\n").arg(utc(firstUtc.addDays(-day)));
        break;
    default:
        return QStringLiteral("BEGIN:VTIMEZONE\nTZID:Odd\nBEGIN:STANDARD\nDTSTART:19700101T000000\n"
                              "TZOFFSETFROM:+1345\nTZOFFSETTO:+1345\nEND:STANDARD\nEND:VTIMEZONE\n")
                   .toUtf8() +
               (event + QStringLiteral("DTSTART;TZID=Odd:%1\nRRULE:FREQ=HOURLY\nEND:VEVENT\n")
                            .arg(first.toOffsetFromUtc(13 * 3600 + 45 * 60)
                                     .toString(QStringLiteral("yyyyMMdd'T'HHmmss"))))
                   .toUtf8();
    }
    return (event + QStringLiteral("END:VEVENT\n")).toUtf8();
}

// The same calendars with a rule as most are: weekly.
QByteArray weekly(int i, const QDateTime& first)
{
    return QStringLiteral("BEGIN:VEVENT\nUID:weekly-%1\nSUMMARY:Планёрка %1\nDTSTART:%2\nDURATION:PT1M\n"
                          "RRULE:FREQ=WEEKLY\nEND:VEVENT\n")
        .arg(i)
        .arg(utc(first))
        .toUtf8();
}

// A folder of calendars and the service over it, on a clock of its own.
struct Served {
    VirtualTime time;
    RecordingWorkspace workspace;
    Defaults defaults;
    SessionEvents session;
    std::unique_ptr<IcsCalendarStore> store;
    std::unique_ptr<CatCalendar> service;
    QList<CalendarEvent> warned;

    Served(const QString& folder, const QDateTime& now, const std::function<QByteArray(int)>& calendar)
        : time(now, now.timeZone())
    {
        QDir().mkpath(folder);
        for (int i = 0; i < files; ++i) {
            QFile file(folder + QStringLiteral("/calendar-%1.ics").arg(i, 3, 10, QLatin1Char('0')));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("BEGIN:VCALENDAR\nVERSION:2.0\n" + calendar(i) + "END:VCALENDAR\n");
        }
        store = std::make_unique<IcsCalendarStore>(folder, time, time, workspace, std::make_unique<FakeFileEvents>());
    }

    void settle() const
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !store->reading(); }, 120000));
    }

    // The main thread's processor time, in nanoseconds, with the calendars
    // read anew, for the service's start (its first questions, before
    // anything is laid out), and, once what it asked for is, for a reload of
    // the day with its next alarm. Not the wall's time: the layout's thread
    // beside it takes a core a busy machine may not have to spare.
    std::pair<qint64, qint64> start()
    {
        store->reset();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !store->reading() && store->calendars().size() >= files + 1; }, 120000))
            << store->calendars().size() << " of " << files + 1 << " calendars read";
        service = std::make_unique<CatCalendar>(time, time, defaults, *store, session);
        service->onSoon = [this](const CalendarEvent& e) { warned << e; };
        qint64 before = threadNanoseconds();
        service->start();
        time.runDue(); // the reminders' answer
        const qint64 started = threadNanoseconds() - before;
        settle();
        before = threadNanoseconds();
        service->reload();
        service->schedule();
        time.runDue();
        return {started, threadNanoseconds() - before};
    }

};

} // namespace

TEST_F(StoreFixture, HostileRulesCostTheMainThreadAsMuchAsWeeklyOnesAndWarnAtTheirMinute)
{
    // Half past ten at night, the first meetings two hours on.
    const QDateTime now = berlin(3, 27, 22, 30);
    const QDateTime first = berlin(3, 28, 0, 30);
    // A second apart, so no two calendars are alike.
    Served rules(root.path() + QStringLiteral("/rules"), now, [&](int i) { return repeating(i, first.addSecs(i)); });
    Served plain(root.path() + QStringLiteral("/weekly"), now, [&](int i) { return weekly(i, first.addSecs(i)); });

    // The best of a few rounds each, taken in turn: a busy machine slows a
    // round, never speeds one up.
    qint64 rulesStart = std::numeric_limits<qint64>::max();
    qint64 rulesReload = rulesStart;
    qint64 plainStart = rulesStart;
    qint64 plainReload = rulesStart;
    for (int round = 0; round < 5; ++round) {
        const auto [start, reload] = rules.start();
        rulesStart = std::min(rulesStart, start);
        rulesReload = std::min(rulesReload, reload);
        const auto [weeklyStart, weeklyReload] = plain.start();
        plainStart = std::min(plainStart, weeklyStart);
        plainReload = std::min(plainReload, weeklyReload);
    }
    EXPECT_LE(rulesStart + rulesReload, 3 * (plainStart + plainReload))
        << "hostile rules: " << rulesStart / 1000 << " + " << rulesReload / 1000 << " µs, weekly ones: "
        << plainStart / 1000 << " + " << plainReload / 1000 << " µs for the start and a reload";

    // Laid out beside the main thread, the first of them are warned about at
    // their minute.
    const QDateTime alarm = first.addSecs(-10 * 60);
    for (Served* served : {&rules, &plain}) {
        ASSERT_EQ(served->service->alarmTime(), alarm);
        served->time.advance(double(served->time.now().msecsTo(alarm)) / 1000.0);
        ASSERT_EQ(served->warned.size(), 1);
        EXPECT_EQ(served->warned[0].start, first);
        EXPECT_EQ(served->time.now(), alarm);
    }

    // Tomorrow holds some 86,000 of them, laid out for the warnings: the
    // page gets the first 10,000.
    rules.service->setDay(CalendarDays::startOfDay(first, time.timeZone()));
    rules.service->reload();
    EXPECT_EQ(rules.service->events().size(), IcsCalendarStore::answerLimit);
    EXPECT_EQ(rules.service->events().first().start, first);
    EXPECT_EQ(calendarLog().filter(str("повторений за раз больше 10000")).size(), 1);
}

// The warning key is the meeting's own, not its file's: renamed as syncing
// tools rename files, a meeting already announced is not announced again
// (it was, 39 s after its first warning), and the file's other meetings
// keep theirs.
TEST_F(StoreFixture, AFileRenamedAfterItsWarningGivesNoSecondWarning)
{
    write(str("job.ics"), "BEGIN:VEVENT\nUID:a3\nSUMMARY:Встреча A3\nDTSTART:20260327T083000Z\nDURATION:PT30M\n"
                          "LOCATION:https://meet.google.com/abc-defg-hij\nEND:VEVENT\n"
                          "BEGIN:VEVENT\nUID:b4\nSUMMARY:Встреча B4\nDTSTART:20260327T100000Z\nEND:VEVENT\n");
    open();
    Defaults defaults;
    SessionEvents session;
    CatCalendar service(time, time, defaults, *store, session);
    QStringList warned;
    service.onSoon = [&](const CalendarEvent& e) { warned << e.title; };
    service.start();
    time.runDue();
    ASSERT_EQ(service.alarmTime(), berlin(3, 27, 9, 20));
    time.advance(20 * 60);
    ASSERT_EQ(warned, QStringList{str("Встреча A3")});

    time.advance(37);
    ASSERT_EQ(::rename(QFile::encodeName(path(str("job.ics"))).constData(),
                       QFile::encodeName(path(str("job2.ics"))).constData()),
              0);
    // Waits for the renamed file itself: a change told by the store's thread
    // for work of before the rename may come first on a busy machine.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            time.advance(IcsCalendarStore::settleSeconds);
            return std::any_of(service.calendars().begin(), service.calendars().end(),
                               [](const CalendarInfo& c) { return c.id.endsWith(QStringLiteral("/job2.ics")); });
        },
        10000));
    ASSERT_EQ(service.calendars().size(), 2);
    time.advance(5 * 60);
    EXPECT_EQ(warned, QStringList{str("Встреча A3")}) << "announced once";
    EXPECT_EQ(service.alarmTime(), berlin(3, 27, 10, 50)) << "B4 keeps its warning";
    time.advance(90 * 60);
    EXPECT_EQ(warned, (QStringList{str("Встреча A3"), str("Встреча B4")}));
}
