/*
 * Drives a CatCalendar against a scripted store, clock and defaults, and checks what it shows,
 * saves, logs and announces. A test fills the store, builds the service with make(), then has it
 * load by start(), reload(), a grant of access or a changed setting. Events are there when that
 * call returns, but reminders come from a fetch that the test answers itself with
 * store.answerFetch(), which leaves room for other calls between question and answer. Today is
 * Monday, 2 March 2026, and the third argument of at() counts days from it. Log and error texts
 * are compared literally in Russian, so rewording one in the service means changing it here too.
 */
#include "CalendarFixture.h"

#include <QSignalSpy>

using Entity = CalendarStore::Entity;

// With neither access decided, start() queries nothing and leaves the service deaf to the store.
// The grant then has to do both things start() put off: load the day and begin to follow store
// changes. The test tells these apart by two meetings, one stored before the grant and one after
// it.
TEST_F(CalendarFixture, WithoutAccessStartWaitsUntilAGrantStartsIt)
{
    store.eventsAccess = CalendarAccess::notDetermined;
    store.remindersAccess = CalendarAccess::notDetermined;
    meeting("standup", at(10, 0));
    auto cal = make();
    cal->start();
    store.announceChange();
    EXPECT_EQ(store.eventQueries, 0) << "not started: a store change is not followed";

    cal->requestEvents();
    // The number is the access as it stood when the request was made, here notDetermined, and not
    // the outcome.
    EXPECT_TRUE(log.contains(QStringLiteral("calendar"), str("запрос календаря, сейчас: 0")));
    ASSERT_EQ(store.accessRequests.size(), 1);
    store.answerAccess(true);
    // The trailing space is part of the text: the error follows it and is empty on a grant. A
    // refusal fills that place, as in the reminders test below.
    EXPECT_TRUE(log.contains(QStringLiteral("calendar"), str("ответ календаря: true ")));
    EXPECT_EQ(store.resets, 1);
    EXPECT_TRUE(cal->eventsAccess());
    EXPECT_EQ(uids(cal->events()), QStringList{QStringLiteral("standup")});

    // Stored after the grant's own load, so it can appear only if the announcement makes the
    // service reload.
    meeting("review", at(11, 0));
    store.announceChange();
    EXPECT_EQ(uids(cal->events()), (QStringList{QStringLiteral("standup"), QStringLiteral("review")}))
        << "started by the grant: store changes reload";
}

// A refusal must leave things as they were: the reason goes to the log, access stays off, and the
// service does not begin to listen.
TEST_F(CalendarFixture, RefusedReminderAnswerLeavesTheServiceUnstarted)
{
    store.eventsAccess = CalendarAccess::notDetermined;
    store.remindersAccess = CalendarAccess::notDetermined;
    auto cal = make();
    cal->requestReminders();
    store.answerAccess(false, str("папка недоступна"));
    EXPECT_TRUE(log.contains(QStringLiteral("calendar"), str("ответ напоминаний: false папка недоступна")));
    EXPECT_FALSE(cal->remindersAccess());
    EXPECT_EQ(store.resets, 0) << "only the events answer resets the store";
    // The same probe as in the test above: a started service would answer the announcement with a
    // query, so a count of 0 shows it is still waiting.
    meeting("standup", at(10, 0));
    store.announceChange();
    EXPECT_EQ(store.eventQueries, 0);
}

// The two accesses work separately. The meeting is in the store on purpose: the empty agenda then
// comes from the denied access and not from an empty store.
TEST_F(CalendarFixture, OnlyRemindersAccessShowsRemindersWithoutCalendars)
{
    store.eventsAccess = CalendarAccess::denied;
    meeting("standup", at(10, 0));
    reminder("milk", QDate(2026, 3, 2), QTime(18, 0));
    auto cal = make();
    cal->start();
    store.answerFetch();
    EXPECT_TRUE(cal->calendars().isEmpty());
    EXPECT_TRUE(cal->events().isEmpty());
    EXPECT_EQ(uids(cal->reminders()), QStringList{QStringLiteral("milk")});
    // This text stands without the "не вышло: " prefix that failed saves carry, which tells a
    // refusal for lack of access from an error of the store.
    EXPECT_EQ(cal->addEvent(str("x"), at(12, 0), 30, QStringLiteral("work"), {}), str("нет доступа к календарю"));
}

TEST_F(CalendarFixture, CalendarsSortByTitleAsPeopleReadNumbers)
{
    const QLocale previous;
    // The collation follows the process-wide default locale, so it is set before the load and put
    // back right after it; left in place it would change how later tests sort.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Given in the order p10, a, p9, b, w. The two spellings of "дом" are equal without case, so a
    // stays before b; 9 comes before 10 by value though "1" sorts before "9" as text; and Russian
    // collation puts Cyrillic before Latin, hence Work last.
    store.calendarList = {calendar("p10", "Проект 10"), calendar("a", "дом"), calendar("p9", "Проект 9"),
                          calendar("b", "Дом"), calendar("w", "Work")};
    auto cal = make();
    cal->reload();
    QLocale::setDefault(previous);
    EXPECT_EQ(titles(cal->calendars()), (QStringList{str("дом"), str("Дом"), str("Проект 9"), str("Проект 10"), str("Work")}))
        << "numbers by value, case ignored, ties in the store's order";
}

// An event belongs to the day if it overlaps it, not if it starts in it. The all-day group comes
// before the order by start: "holiday" begins at 00:00 today, yet stands before "yesterday-night",
// which began an hour earlier.
TEST_F(CalendarFixture, EventsOfTheDayAllDayFirstThenByStartWithoutCancelled)
{
    meeting("late", at(15, 0));
    meeting("early", at(9, 30));
    // Same start as "early" but another length and calendar: only the order in the store decides
    // between the two.
    meeting("early-too", at(9, 30), 15, "home");
    allDay("holiday", QDate(2026, 3, 2));
    // meeting() hands back the stored event, so a field it takes no argument for can be set in
    // place.
    meeting("called-off", at(12, 0)).cancelled = true;
    meeting("tomorrow", at(10, 0, 1));
    meeting("yesterday-night", at(23, 0, -1), 120); // runs into today
    auto cal = make();
    cal->reload();
    EXPECT_EQ(uids(cal->events()), (QStringList{QStringLiteral("holiday"), QStringLiteral("yesterday-night"),
                                               QStringLiteral("early"), QStringLiteral("early-too"),
                                               QStringLiteral("late")}));

    cal->setDay(at(0, 0, 1));
    cal->reload();
    EXPECT_EQ(uids(cal->events()), QStringList{QStringLiteral("tomorrow")});
}

// Hiding filters the agenda and the alarm but not the list of calendars, since a user needs that
// list to show one again.
TEST_F(CalendarFixture, HidingEveryCalendarEmptiesTheAgendaButKeepsTheList)
{
    meeting("standup", at(10, 0));
    meeting("dinner", at(19, 0), 60, "home");
    auto cal = make();
    cal->start();
    cal->setHidden({QStringLiteral("work")});
    EXPECT_EQ(uids(cal->events()), QStringList{QStringLiteral("dinner")});
    // With both hidden there is no calendar left to ask about, and that has to mean no events; a
    // query that took an empty list for "no filter" would bring everything back.
    cal->setHidden({QStringLiteral("work"), QStringLiteral("home")});
    EXPECT_TRUE(cal->events().isEmpty());
    EXPECT_EQ(cal->calendars().size(), 2);
    EXPECT_FALSE(cal->alarmTime()) << "no visible calendar, no meeting alarm";
    // Stored in sorted order: "work" was given first, yet "home" stands first. A QSet has no fixed
    // order, so without sorting the stored list could differ from run to run.
    EXPECT_EQ(defaults.stringList(QStringLiteral("calendar.hidden")), (QStringList{QStringLiteral("home"), QStringLiteral("work")}));
}

// A setter separates two effects: writing and reloading happen on each assignment, while the
// signal goes out only when the value differs.
TEST_F(CalendarFixture, AssigningTheSameSettingStillStoresAndReloadsButNotifiesNothing)
{
    auto cal = make();
    cal->setHidden({QStringLiteral("work")});
    QSignalSpy hiddenSpy(cal.get(), &CatCalendar::hiddenChanged);
    // Removed behind the service's back, so only a fresh write by the second setHidden() can bring
    // the key back.
    defaults.remove(QStringLiteral("calendar.hidden"));
    const int queries = store.eventQueries;
    cal->setHidden({QStringLiteral("work")});
    EXPECT_EQ(defaults.stringList(QStringLiteral("calendar.hidden")), QStringList{QStringLiteral("work")});
    EXPECT_GT(store.eventQueries, queries);
    EXPECT_EQ(hiddenSpy.count(), 0);

    QSignalSpy leadSpy(cal.get(), &CatCalendar::leadChanged);
    // 10 is the lead in force when nothing is stored, so this assigns the current value; the key
    // appears in the defaults all the same. The next setter is checked likewise with its default,
    // true.
    cal->setLead(10);
    EXPECT_EQ(defaults.integer(QStringLiteral("calendar.lead")), 10);
    EXPECT_EQ(leadSpy.count(), 0);
    cal->setShowReminders(true);
    EXPECT_EQ(defaults.boolean(QStringLiteral("calendar.reminders")), true);
}

TEST_F(CalendarFixture, SettingsComeBackFromTheDefaults)
{
    {
        // The inner block destroys this service before the next is built, so what the second one
        // knows can come only from the defaults.
        auto cal = make();
        EXPECT_TRUE(cal->hidden().isEmpty());
        EXPECT_TRUE(cal->showReminders());
        EXPECT_EQ(cal->lead(), 10);
        cal->setHidden({QStringLiteral("home")});
        cal->setShowReminders(false);
        cal->setLead(5);
    }
    auto again = make();
    EXPECT_EQ(again->hidden(), QSet<QString>{QStringLiteral("home")});
    EXPECT_FALSE(again->showReminders());
    EXPECT_EQ(again->lead(), 5);

    // Text where a number is expected: the lead falls back to 10, not to 0 from a failed
    // conversion nor to the earlier 5.
    defaults.set(QStringLiteral("calendar.lead"), QStringLiteral("five"));
    EXPECT_EQ(make()->lead(), 10) << "a value of another type reads as missing";
}

// Today's list has no lower bound, and another day's has one. That is why "overdue" shows today
// but not when the page moves to tomorrow. A reminder without a date belongs to neither.
TEST_F(CalendarFixture, RemindersOfTodayIncludeOverdueOnesButNotUndatedOnes)
{
    reminder("overdue", QDate(2026, 3, 1), QTime(10, 0));
    reminder("evening", QDate(2026, 3, 2), QTime(20, 0));
    reminder("morning", QDate(2026, 3, 2), QTime(8, 0));
    reminder("some-day", QDate(2026, 3, 2)); // no time: the start of the day
    reminder("undated", QDate());
    reminder("tomorrow", QDate(2026, 3, 3), QTime(9, 0));
    auto cal = make();
    cal->reload();
    // Stops the test here if nothing was fetched; first() on an empty list must not be called.
    ASSERT_EQ(store.fetches.size(), 1);
    EXPECT_FALSE(store.fetches.first().from) << "today: no start, so overdue reminders come too";
    EXPECT_TRUE(cal->reminders().isEmpty()) << "the list waits for the answer";
    store.answerFetch();
    EXPECT_EQ(uids(cal->reminders()), (QStringList{QStringLiteral("overdue"), QStringLiteral("some-day"),
                                                  QStringLiteral("morning"), QStringLiteral("evening")}));

    cal->setDay(at(0, 0, 1));
    cal->reload();
    // answerFetch() has taken the earlier question off the list, so first() is the one this reload
    // asked.
    EXPECT_EQ(store.fetches.first().from, at(0, 0, 1));
    store.answerFetch();
    EXPECT_EQ(uids(cal->reminders()), QStringList{QStringLiteral("tomorrow")});
}

// Two rules for the order: equal due times keep the order of the answer, so "b" stays before "a",
// and a due time that is set but invalid must still give a definite place.
TEST_F(CalendarFixture, RemindersDueTogetherKeepTheStoresOrder)
{
    reminder("b", QDate(2026, 3, 2), QTime(12, 0));
    reminder("a", QDate(2026, 3, 2), QTime(12, 0));
    CalendarReminder broken;
    broken.uid = QStringLiteral("no-instant");
    broken.dueTime = QDateTime(); // a due time that gives no date
    broken.dueDay = QDate(2026, 3, 2);
    auto cal = make();
    cal->reload();
    // Answered by hand, as the broken reminder is not in the store's list. It comes last in the
    // answer and ends up first, ahead of the two due at 12:00.
    store.fetches.first().answer({store.reminderList.at(0), store.reminderList.at(1), broken});
    store.fetches.clear();
    EXPECT_EQ(uids(cal->reminders()), (QStringList{QStringLiteral("no-instant"), QStringLiteral("b"), QStringLiteral("a")}));
}

// An answer counts only if the day, the latest fetch and the reminders switch are still what they
// were when it was asked for. Each part below changes one of the three while a fetch is open.
TEST_F(CalendarFixture, LateReminderAnswersNeverReplaceTheListShown)
{
    reminder("monday", QDate(2026, 3, 2), QTime(12, 0));
    reminder("tuesday", QDate(2026, 3, 3), QTime(12, 0));
    auto cal = make();

    // The day changed while the fetch was under way.
    cal->reload();
    // setDay() by itself asks nothing: the two reloads further down give exactly two fetches.
    // Monday's answer therefore has no rival here and must be dropped because of the day alone.
    cal->setDay(at(0, 0, 1));
    store.answerFetch();
    EXPECT_TRUE(cal->reminders().isEmpty());

    // A newer fetch began: only its answer counts, even when the older comes last.
    cal->reload();
    cal->reload();
    ASSERT_EQ(store.fetches.size(), 2);
    store.reminderList.removeFirst();
    store.fetches.last().answer({store.reminderList.first()});
    // The older fetch answers last, and with nothing. Were it accepted, the list would end up
    // empty instead of showing "tuesday".
    store.fetches.first().answer({});
    store.fetches.clear();
    EXPECT_EQ(uids(cal->reminders()), QStringList{QStringLiteral("tuesday")});

    // Reminders switched off: empty at once, and the answer still on its way stays out.
    cal->reload();
    cal->setShowReminders(false);
    EXPECT_TRUE(cal->reminders().isEmpty());
    // Exactly one is open: the fetch from the reload. Switching reminders off asks no new
    // question.
    ASSERT_EQ(store.fetches.size(), 1);
    store.answerFetch();
    EXPECT_TRUE(cal->reminders().isEmpty());
}

// The item leaves the list as soon as it is ticked, and a failed save does not bring it back; the
// error goes to the log.
TEST_F(CalendarFixture, CompletingRemovesTheReminderEvenWhenTheSaveFails)
{
    reminder("milk", QDate(2026, 3, 2), QTime(18, 0));
    reminder("bread", QDate(2026, 3, 2), QTime(19, 0));
    auto cal = make();
    cal->reload();
    store.answerFetch();
    store.failWrites = str("диск полон");
    cal->complete(cal->reminders().first());
    // The store notes an item as calendar id, "#" and uid, the pair that identifies it.
    EXPECT_EQ(store.completed, QStringList{QStringLiteral("home#milk")});
    EXPECT_EQ(uids(cal->reminders()), QStringList{QStringLiteral("bread")});
    EXPECT_TRUE(log.contains(QStringLiteral("calendar"), str("не сохранилось: диск полон")));
}

// addEvent() returns nothing on success and an error text otherwise. A success has three
// follow-ups, in which the calendar used is remembered, the day reloaded and the alarm
// rescheduled; a failure must not touch the remembered calendar.
TEST_F(CalendarFixture, AddingAnEvent)
{
    auto cal = make();
    cal->start();
    EXPECT_EQ(cal->addEvent(str("Обед"), at(13, 0), 45, QStringLiteral("work"), {}), std::nullopt);
    ASSERT_EQ(store.savedEvents.size(), 1);
    EXPECT_EQ(store.savedEvents[0].calendarId, QStringLiteral("work"));
    EXPECT_EQ(store.savedEvents[0].end, at(13, 45));
    EXPECT_EQ(defaults.string(QStringLiteral("calendar.new")), QStringLiteral("work"));
    EXPECT_EQ(uids(cal->events()), QStringList{QStringLiteral("new-1")}) << "reloaded after the save";
    EXPECT_TRUE(cal->alarmTime()) << "rescheduled after the save";

    // Minutes 0: all day on the start's day, whatever its time of day.
    EXPECT_EQ(cal->addEvent(str("Отпуск"), at(23, 59), 0, QStringLiteral("gone"), {}), std::nullopt);
    // 23:59 with 0 minutes becomes an all-day event from 00:00 of the same day, so the time of day
    // must be cut off before saving. The calendar is the store's default "home", though the last
    // one used, "work", is remembered at this moment.
    const CalendarEvent& holiday = store.savedEvents[1];
    EXPECT_TRUE(holiday.allDay);
    EXPECT_EQ(holiday.start, at(0, 0));
    EXPECT_EQ(holiday.calendarId, QStringLiteral("home")) << "an unknown calendar falls back to the default";

    // The same error takes two forms: a short one returned for the page and a longer one for the
    // log. The remembered calendar stays "home", from the last event that was saved, though this
    // one named "work".
    store.failWrites = str("только для чтения");
    EXPECT_EQ(cal->addEvent(str("x"), at(14, 0), 30, QStringLiteral("work"), {}), str("не вышло: только для чтения"));
    EXPECT_TRUE(log.contains(QStringLiteral("calendar"), str("событие не создалось: только для чтения")));
    EXPECT_EQ(defaults.string(QStringLiteral("calendar.new")), QStringLiteral("home"));
}

// A link that cannot be used is dropped without an error, and the event is saved without it.
TEST_F(CalendarFixture, TypedLinksBecomeWebLinksOrNothing)
{
    const struct {
        const char* typed;
        const char* saved; // empty: no link
    } cases[] = {
        {"  zoom.us/j/123 \t", "https://zoom.us/j/123"},
        {"http://example.com/a b", "http://example.com/a%20b"},
        {"HTTPS://Example.com/X", "https://example.com/X"},
        {" \t ", ""},
        {"", ""},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"mailto:cat@example.com", ""},
        {"zoom.us:443/j/1", "https://zoom.us:443/j/1"},
        {"https://", ""},
    };
    auto cal = make();
    for (const auto& c : cases) {
        // Emptied for each case, so index 0 is the event just saved.
        store.savedEvents.clear();
        EXPECT_EQ(cal->addEvent(str("Созвон"), at(12, 0), 30, QStringLiteral("work"), str(c.typed)), std::nullopt);
        ASSERT_EQ(store.savedEvents.size(), 1) << c.typed << ": the event is saved all the same";
        EXPECT_EQ(store.savedEvents[0].url.toEncoded(), QByteArray(c.saved)) << c.typed;
    }
}

TEST_F(CalendarFixture, AddingAReminder)
{
    auto cal = make();
    // The date comes from the first argument and the time from the second: 3 March at 23:30 with 2
    // March at 17:45:30 gives 3 March at 17:45:00, the seconds dropped.
    EXPECT_EQ(cal->addReminder(str("Позвонить маме"), at(23, 30, 1), at(17, 45, 0, 30)), std::nullopt);
    ASSERT_EQ(store.savedReminders.size(), 1);
    const CalendarReminder& timed = store.savedReminders[0];
    EXPECT_EQ(timed.calendarId, QStringLiteral("home"));
    EXPECT_EQ(timed.dueDay, QDate(2026, 3, 3));
    EXPECT_EQ(timed.dueTime, at(17, 45, 1)) << "the day's date with the time's hour and minute";
    EXPECT_EQ(store.fetches.size(), 1) << "reloaded after the save";

    EXPECT_EQ(cal->addReminder(str("Купить хлеб"), at(9, 0), std::nullopt), std::nullopt);
    EXPECT_FALSE(store.savedReminders[1].dueTime);

    store.failWrites = str("нет места");
    EXPECT_EQ(cal->addReminder(str("x"), at(9, 0), std::nullopt), str("не вышло: нет места"));
    EXPECT_TRUE(log.contains(QStringLiteral("calendar"), str("напоминание не создалось: нет места")));
    // The store still fails writes here, yet the answer names the access: that is checked before a
    // save is tried.
    store.remindersAccess = CalendarAccess::denied;
    cal->reload();
    EXPECT_EQ(cal->addReminder(str("x"), at(9, 0), std::nullopt), str("нет доступа к напоминаниям"));
}

// The choice goes in steps: the calendar last used if it can still be written, then the store's
// default, then the first writable one by title, and an empty id if there is none.
TEST_F(CalendarFixture, NewEventsGoWhereTheLastOneWentWhileItStaysWritable)
{
    store.calendarList = {calendar("work", "Работа"), calendar("home", "Дом"), calendar("shared", "Общий", false)};
    store.defaultEvents = QStringLiteral("work");
    auto cal = make();
    cal->reload();
    EXPECT_EQ(cal->newCalendarID(), QStringLiteral("work")) << "nothing stored: the store's default";
    // Written without a reload, and the next question already sees it: newCalendarID() reads the
    // defaults when asked.
    defaults.set(QStringLiteral("calendar.new"), QStringLiteral("home"));
    EXPECT_EQ(cal->newCalendarID(), QStringLiteral("home"));
    defaults.set(QStringLiteral("calendar.new"), QStringLiteral("shared"));
    EXPECT_EQ(cal->newCalendarID(), QStringLiteral("work")) << "read-only now";
    defaults.set(QStringLiteral("calendar.new"), QStringLiteral("removed"));
    EXPECT_EQ(cal->newCalendarID(), QStringLiteral("work"));
    store.defaultEvents.clear();
    EXPECT_EQ(cal->newCalendarID(), QStringLiteral("home")) << "no default: the first writable by title order";
    EXPECT_EQ(titles(cal->writable()), (QStringList{str("Дом"), str("Работа")}));
    // The one calendar left is read-only, so the answer is empty; it is better to offer none than
    // one where a save would fail.
    store.calendarList = {calendar("shared", "Общий", false)};
    cal->reload();
    EXPECT_EQ(cal->newCalendarID(), QString());
}

// Waking does more than a reload: a day still ahead survives a plain reload, as the next test
// shows, but waking returns to today and loads it without a further call.
TEST_F(CalendarFixture, WakingUpBringsTheDayBackToToday)
{
    meeting("standup", at(10, 0));
    auto cal = make();
    cal->start();
    cal->setDay(at(0, 0, 3));
    cal->reload();
    EXPECT_TRUE(cal->events().isEmpty());
    Q_EMIT session.screensDidWake();
    EXPECT_EQ(cal->day(), at(0, 0));
    EXPECT_EQ(uids(cal->events()), QStringList{QStringLiteral("standup")});
}

// The shown day is never one midnight has left behind: the next reload, by
// the store, the page or anyone, shows today, and a later day stays.
TEST_F(CalendarFixture, AReloadAfterMidnightShowsTodayInPlaceOfTheDayGone)
{
    // One meeting on each of three days, so the list alone tells which day was loaded: 2 March, 3
    // March just after midnight, and Friday, 6 March.
    meeting("late", at(23, 0));
    meeting("early", at(0, 30, 1));
    meeting("friday", at(9, 0, 4));
    auto cal = make();
    cal->start();
    QSignalSpy moved(cal.get(), &CatCalendar::dayChanged);
    time.setWallTime(at(0, 1, 1));
    EXPECT_EQ(cal->day(), at(0, 0)) << "nothing moves it by itself";
    store.announceChange();
    EXPECT_EQ(cal->day(), at(0, 0, 1));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(uids(cal->events()), QStringList{QStringLiteral("early")});

    cal->setDay(at(0, 0, 4));
    // 00:01 on 4 March. The shown 6 March is still to come, so the rule that replaces past days
    // must leave it alone.
    time.setWallTime(at(0, 1, 2));
    cal->reload();
    EXPECT_EQ(cal->day(), at(0, 0, 4)) << "a day still ahead stays shown";
    EXPECT_EQ(uids(cal->events()), QStringList{QStringLiteral("friday")});
}

// A failure to open is written to the log by the service, from the store's false. The check after
// the first open() shows that a success adds no such line.
TEST_F(CalendarFixture, OpeningAnItemTheDesktopCannotShowIsLogged)
{
    meeting("standup", at(10, 0));
    auto cal = make();
    cal->reload();
    cal->open(cal->events().first());
    EXPECT_EQ(store.opened, QStringList{QStringLiteral("work#standup")});
    EXPECT_TRUE(log.lines(QStringLiteral("calendar")).filter(str("не открылось")).isEmpty());
    store.opens = false;
    cal->open(cal->events().first());
    EXPECT_EQ(log.lines(QStringLiteral("calendar")).filter(str("не открылось")).size(), 1);
}
