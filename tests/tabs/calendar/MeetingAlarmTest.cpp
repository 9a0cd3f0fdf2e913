/*
 * Runs the meeting alarm on a virtual clock. Each case puts meetings into the fixture's store,
 * makes and starts the service, advances the time, then compares the warnings received and the
 * next alarm time. A change to the store after the start takes effect only once it is announced,
 * because that is what makes the service schedule again. Clock moves come in two kinds: an advance
 * lets due tasks run, while setting the wall time alone stands for a late start or a sleep.
 */
#include "CalendarFixture.h"

namespace {

// Keeps the order and any repeats, so one comparison catches a wrong meeting, a wrong order and a
// second warning alike.
QStringList warnedUids(const QList<CalendarEvent>& warnings)
{
    QStringList result;
    for (const CalendarEvent& e : warnings)
        result << e.uid;
    return result;
}

} // namespace

// Lead 10 minutes unless a case says otherwise; the clock starts at 09:00.
TEST_F(CalendarFixture, AlarmFiresLeadMinutesBeforeTheMeeting)
{
    meeting("standup", at(9, 30));
    auto cal = make();
    cal->start();
    EXPECT_EQ(cal->alarmTime(), at(9, 20));
    // The log gives the time in UTC: 06:20 there is 09:20 on the fixture's clock.
    EXPECT_TRUE(log.contains(QStringLiteral("calendar"), str("предупрежу о «•••» 2026-03-02 06:20:00 +0000")))
        << "the title never enters the log";
    EXPECT_LE(time.nextDueIn(), 60) << "the alarm looks at the clock at least once a minute";
    // Stops at 09:19:59, a second short of the alarm, so that the next step pins the exact moment.
    time.advance(19 * 60 + 59);
    EXPECT_TRUE(warnings.isEmpty());
    time.advance(1);
    EXPECT_EQ(warnedUids(warnings), QStringList{QStringLiteral("standup")});
    time.advance(3600);
    EXPECT_EQ(warnings.size(), 1) << "announced once";
    EXPECT_FALSE(cal->alarmTime());
}

TEST_F(CalendarFixture, AMeetingSoonerThanTheLeadIsAnnouncedASecondLater)
{
    meeting("soon", at(9, 4));
    meeting("begun", at(8, 55));
    auto cal = make();
    cal->start();
    // Ten minutes before 09:04 is 08:54, already past, so the alarm is put one second from now
    // instead.
    EXPECT_EQ(cal->alarmTime(), at(9, 0, 0, 1));
    time.advance(1);
    EXPECT_EQ(warnedUids(warnings), QStringList{QStringLiteral("soon")}) << "a meeting already begun never is";
}

TEST_F(CalendarFixture, MeetingsStartingTogetherGiveOneWarning)
{
    meeting("first-listed", at(10, 0));
    meeting("second-listed", at(10, 0));
    meeting("twenty-seconds-later", at(10, 0, 0, 20));
    meeting("later", at(11, 0));
    auto cal = make();
    cal->start();
    time.advance(50 * 60);
    EXPECT_EQ(warnedUids(warnings), QStringList{QStringLiteral("first-listed")});
    EXPECT_EQ(cal->alarmTime(), at(10, 50)) << "the next alarm is for the next meeting";
    // Moves to 10:50. The two other meetings around 10:00 would have been announced on the way if
    // the first warning had not covered them.
    time.advance(3600);
    EXPECT_EQ(warnedUids(warnings), (QStringList{QStringLiteral("first-listed"), QStringLiteral("later")}));
}

TEST_F(CalendarFixture, MeetingsFiveMinutesApartGetAWarningEach)
{
    meeting("a", at(10, 0));
    meeting("b", at(10, 5));
    auto cal = make();
    cal->start();
    time.advance(50 * 60);
    EXPECT_EQ(warnedUids(warnings), QStringList{QStringLiteral("a")});
    time.advance(5 * 60);
    EXPECT_EQ(warnedUids(warnings), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

// Started at 09:56 with meetings at 10:00 and 10:05: both are inside the
// first warning's window, but only the first is announced with it; the
// second follows 20 s later instead of being lost.
TEST_F(CalendarFixture, ASecondMeetingInsideTheFirstWarningsWindowIsStillAnnounced)
{
    time.setWallTime(at(9, 56));
    meeting("ten", at(10, 0));
    meeting("five-past", at(10, 5));
    auto cal = make();
    cal->start();
    EXPECT_EQ(cal->alarmTime(), at(9, 56, 0, 1));
    time.advance(1);
    EXPECT_EQ(warnedUids(warnings), QStringList{QStringLiteral("ten")});
    // The second meeting's own moment, 09:55, has passed, so it is set 20 s after the warning
    // given at 09:56:01.
    EXPECT_EQ(cal->alarmTime(), at(9, 56, 0, 21));
    time.advance(20);
    EXPECT_EQ(warnedUids(warnings), (QStringList{QStringLiteral("ten"), QStringLiteral("five-past")}));
}

TEST_F(CalendarFixture, LeadZeroRemovesTheAlarmAndBackNeverRepeatsAWarning)
{
    meeting("a", at(9, 5));
    meeting("b", at(9, 40));
    auto cal = make();
    cal->start();
    time.advance(1);
    EXPECT_EQ(warnedUids(warnings), QStringList{QStringLiteral("a")});
    cal->setLead(0);
    EXPECT_FALSE(cal->alarmTime());
    // No task may stay behind in the clock, or it would go on waking the service for an alarm that
    // is off.
    EXPECT_EQ(time.pendingTasks(), 0);
    cal->setLead(-5);
    EXPECT_FALSE(cal->alarmTime());
    cal->setLead(10);
    // At 09:00:01 the 09:05 meeting is still ahead, so only the memory of its warning keeps it
    // out; the next is 09:40 less ten minutes.
    EXPECT_EQ(cal->alarmTime(), at(9, 30)) << "a is not warned about again";
}

TEST_F(CalendarFixture, AMovedMeetingIsAnnouncedAgain)
{
    meeting("a", at(9, 5));
    auto cal = make();
    cal->start();
    time.advance(1);
    ASSERT_EQ(warnings.size(), 1);
    // The UID stays and the start changes: a warning counts for the pair, so the new start is a
    // meeting not yet announced.
    store.eventList.first().start = at(9, 8);
    store.eventList.first().end = at(9, 30);
    store.announceChange();
    time.advance(20);
    EXPECT_EQ(warnings.size(), 2);
}

TEST_F(CalendarFixture, AllDayAndCancelledEventsNeverRaiseTheAlarm)
{
    allDay("holiday", QDate(2026, 3, 3));
    meeting("called-off", at(9, 30)).cancelled = true;
    auto cal = make();
    cal->start();
    EXPECT_FALSE(cal->alarmTime());
    // Goes well past both events' starts, so an alarm set late would show too.
    time.advance(2 * 86400);
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(CalendarFixture, AMeetingBeyondTheLookAheadWaitsForTheNextSchedule)
{
    meeting("far", at(10, 0, 1)); // 25 h ahead
    auto cal = make();
    cal->start();
    EXPECT_FALSE(cal->alarmTime());
    // It is now 10:00:01 and the meeting is 23:59:59 ahead, but passing time alone brings no new
    // schedule.
    time.advance(3601);
    EXPECT_FALSE(cal->alarmTime()) << "nothing looks again by itself";
    store.announceChange();
    EXPECT_EQ(cal->alarmTime(), at(9, 50, 1));
}

TEST_F(CalendarFixture, AnAlarmDueDuringSleepRingsSoonAfterWaking)
{
    meeting("standup", at(9, 30));
    auto cal = make();
    cal->start();
    // Suspended from 09:00 to 09:25: the platform's timers counted nothing.
    time.setWallTime(at(9, 25));
    // The alarm's 09:20 went by in the sleep. Its look at the clock, at most a minute apart, finds
    // that out while the meeting is still ahead.
    time.advance(60);
    EXPECT_EQ(warnedUids(warnings), QStringList{QStringLiteral("standup")});
}

TEST_F(CalendarFixture, WithoutAReceiverMeetingsAreStillMarkedWarned)
{
    meeting("a", at(9, 5));
    auto cal = make();
    // Cleared before the start, so no warning has anywhere to go.
    cal->onSoon = nullptr;
    cal->start();
    time.advance(1);
    EXPECT_FALSE(cal->alarmTime()) << "a counts as warned";
}

// The store is asked a page of meetings at a time; those announced already
// are passed over, page after page, to the first that is not.
TEST_F(CalendarFixture, TheNextAlarmLooksPastAnnouncedMeetingsPageAfterPage)
{
    for (int i = 0; i < 20; ++i)
        meeting(QStringLiteral("together-%1").arg(i).toUtf8().constData(), at(10, 0, 0, i));
    // Forty with one and the same start: going from page to page by start time alone could not
    // tell them apart.
    for (int i = 0; i < 40; ++i)
        meeting(QStringLiteral("same-%1").arg(i).toUtf8().constData(), at(10, 0, 0, 25));
    meeting("later", at(11, 0));
    auto cal = make();
    cal->start();
    EXPECT_EQ(cal->alarmTime(), at(9, 50));
    time.advance(50 * 60);
    ASSERT_EQ(warnedUids(warnings), QStringList{QStringLiteral("together-0")});
    EXPECT_EQ(cal->alarmTime(), at(10, 50)) << "60 meetings announced with the first, pages of them";
    time.advance(3600);
    EXPECT_EQ(warnedUids(warnings), (QStringList{QStringLiteral("together-0"), QStringLiteral("later")}));
}

// A meeting is warned once whatever its calendar is called: a syncing tool
// renames a calendar's file (its id), or the meeting moves into another
// calendar, and it comes back under the new id with its own UID and start.
TEST_F(CalendarFixture, AMeetingIsWarnedOnceWhateverItsCalendarIsCalled)
{
    const struct {
        const char* what;
        const char* calendar; // where the meeting is found after the warning
        bool renamed;         // its calendar's id changed, or it moved to another
    } cases[] = {
        {"calendar renamed", "work2", true},
        {"moved to another calendar", "home", false},
    };
    for (const auto& c : cases) {
        store.calendarList = {calendar("work", "Работа"), calendar("home", "Дом")};
        store.eventList.clear();
        warnings.clear();
        // The case before left the clock at 09:21; each begins again at 09:00 with a new service
        // that remembers no warnings.
        time.setWallTime(at(9, 0));
        meeting("a3", at(9, 30));
        meeting("later", at(11, 0));
        auto cal = make();
        cal->start();
        time.advance(20 * 60);
        ASSERT_EQ(warnedUids(warnings), QStringList{QStringLiteral("a3")}) << c.what;

        // A rename changes the id in the calendar list as well; a move leaves the list alone and
        // only the events point elsewhere.
        if (c.renamed)
            store.calendarList[0].id = QString::fromUtf8(c.calendar);
        for (CalendarEvent& e : store.eventList)
            e.calendarId = QString::fromUtf8(c.calendar);
        store.announceChange();
        // Longer than the 20 s between warnings, and 09:30 is still ahead, so a meeting taken for
        // a new one would ring here.
        time.advance(60);
        EXPECT_EQ(warnedUids(warnings), QStringList{QStringLiteral("a3")}) << c.what << ": not again";
        EXPECT_EQ(cal->alarmTime(), at(10, 50)) << c.what << ": the next meeting keeps its warning";
    }
}
