/*
 * Runs an IcsCalendarStore over .ics files in a folder and checks the calendars, occurrences and
 * to-dos it gives, the files it writes and the lines it logs. Reading files and laying out
 * repeating events happen off the main thread, so a direct question to the store may get an older
 * or empty answer until `changed` is emitted. The fixture hides this: open() and settle() let the
 * reading finish, and day(), events() and meetings() wait for the laying out, but not for a
 * changed file to be read anew. Times come from berlin(month, day, hour, minute) in 2026, one hour
 * ahead of UTC before 29 March and two from then on.
 */
#include "StoreFixture.h"

#include <QElapsedTimer>

#include <sys/stat.h>

namespace {

// Mondays at 10:00 from 2 March, with each kind of change to a series. EXDATE takes out 16 March;
// the second VEVENT moves the 23rd to the 24th at 14:00; the third cancels 6 April. UNTIL is in
// UTC, and 08:00Z on 13 April is 10:00 in summer time, so that Monday is still included. Of seven
// Mondays six occurrences remain, one of them cancelled.
const QByteArray weekly = R"(BEGIN:VTIMEZONE
TZID:Europe/Berlin
BEGIN:STANDARD
DTSTART:19701025T030000
RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU
TZOFFSETFROM:+0200
TZOFFSETTO:+0100
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:19700329T020000
RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU
TZOFFSETFROM:+0100
TZOFFSETTO:+0200
END:DAYLIGHT
END:VTIMEZONE
BEGIN:VEVENT
UID:standup
SUMMARY:Планёрка
DTSTART;TZID=Europe/Berlin:20260302T100000
DTEND;TZID=Europe/Berlin:20260302T103000
RRULE:FREQ=WEEKLY;BYDAY=MO;UNTIL=20260413T080000Z
EXDATE;TZID=Europe/Berlin:20260316T100000
LOCATION:https://meet.jit.si/standup
END:VEVENT
BEGIN:VEVENT
UID:standup
RECURRENCE-ID;TZID=Europe/Berlin:20260323T100000
SUMMARY:Планёрка (перенесена)
DTSTART;TZID=Europe/Berlin:20260324T140000
DTEND;TZID=Europe/Berlin:20260324T143000
END:VEVENT
BEGIN:VEVENT
UID:standup
RECURRENCE-ID;TZID=Europe/Berlin:20260406T100000
SUMMARY:Планёрка
STATUS:CANCELLED
DTSTART;TZID=Europe/Berlin:20260406T100000
DTEND;TZID=Europe/Berlin:20260406T103000
END:VEVENT
)";

} // namespace

// An empty folder gets one calendar, which serves as the default for events and reminders alike. A
// file already under that name is left untouched even if it is unreadable, because replacing it
// could destroy the user's data.
TEST_F(StoreFixture, OpeningMakesTheCatsOwnCalendarForNewItems)
{
    open();
    EXPECT_EQ(store->access(CalendarStore::Entity::events), CalendarAccess::fullAccess);
    const QList<CalendarInfo> calendars = store->calendars();
    ASSERT_EQ(calendars.size(), 1);
    EXPECT_EQ(calendars[0].title, str("Кот"));
    EXPECT_TRUE(calendars[0].writable);
    // The id is the canonical path, not the path as given; the other tests build ids the same way.
    EXPECT_EQ(calendars[0].id, QFileInfo(path(str("Кот.ics"))).canonicalFilePath());
    EXPECT_EQ(store->defaultCalendar(CalendarStore::Entity::events), calendars[0].id);
    EXPECT_EQ(store->defaultCalendar(CalendarStore::Entity::reminders), calendars[0].id);

    // An own calendar that exists, even one that cannot be read, stays as it is.
    writeRaw(str("Кот.ics"), "no calendar at all\n");
    const QByteArray broken = read(str("Кот.ics"));
    // The first store goes before open() builds another, which then meets the damaged file as a
    // new run would.
    store.reset();
    open();
    EXPECT_EQ(read(str("Кот.ics")), broken);
    // With its own calendar unreadable the store names no default at all, and does not make a
    // second file to have one.
    EXPECT_TRUE(store->defaultCalendar(CalendarStore::Entity::events).isEmpty());
}

// A request for access is also a new try at making the folder, so the user can clear the obstacle
// and go on without a restart.
TEST_F(StoreFixture, AFolderThatCannotBeMadeGivesNoAccessUntilARequestOpensIt)
{
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    open();
    EXPECT_EQ(store->access(CalendarStore::Entity::events), CalendarAccess::notDetermined);
    EXPECT_TRUE(store->calendars().isEmpty());
    EXPECT_EQ(calendarLog().filter(str("папка календарей не открылась")).size(), 1);

    std::optional<bool> granted;
    store->requestAccess(CalendarStore::Entity::events, [&](bool g, const QString&) { granted = g; });
    time.runDue();
    // An optional, so that "refused" differs from "not answered yet", which would be nullopt.
    EXPECT_EQ(granted, false);

    QFile::remove(folder);
    // Cleared, or the refusal from the first request could pass for an answer to the second.
    granted.reset();
    store->requestAccess(CalendarStore::Entity::reminders, [&](bool g, const QString&) { granted = g; });
    EXPECT_FALSE(granted) << "answered on a later turn";
    time.runDue();
    EXPECT_EQ(granted, true);
    EXPECT_EQ(store->access(CalendarStore::Entity::reminders), CalendarAccess::fullAccess);
    // Access is granted once the folder exists; its files are read after that, so the calendar
    // shows only when the reading is done.
    settle();
    EXPECT_EQ(store->calendars().size(), 1);
}

// A calendar is known by the file it finally leads to, so several names for one file give one
// calendar. The title comes from the file's own X-WR-CALNAME and otherwise from its name in this
// folder.
TEST_F(StoreFixture, EveryReadableCalendarFileOfTheFolderIsACalendar)
{
    const QString named = write(str("work.ics"), "", "VERSION:2.0\nX-WR-CALNAME:Работа\nCOLOR:#3366cc\n");
    // The upper-case extension counts as well and is left out of the title.
    const QString plain = write(str("семья.ICS"), "");
    QDir().mkpath(root.path() + QStringLiteral("/elsewhere"));
    QFile outside(root.path() + QStringLiteral("/elsewhere/shared.ics"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("BEGIN:VCALENDAR\nVERSION:2.0\nEND:VCALENDAR\n");
    outside.close();
    ASSERT_TRUE(QFile::link(outside.fileName(), path(str("linked.ics"))));
    // This link leads to a file of the same folder, so it has the same canonical path as work.ics
    // and adds no calendar.
    ASSERT_TRUE(QFile::link(path(str("work.ics")), path(str("work-again.ics"))));
    write(str("notes.txt"), "");
    open();

    const QList<CalendarInfo> calendars = store->calendars();
    QStringList titles;
    for (const CalendarInfo& c : calendars)
        titles << c.title;
    // Four: the cat's own, work, семья and linked. The second name of work.ics and notes.txt do
    // not count.
    EXPECT_EQ(titles.size(), 4) << titles.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(info(named).title, str("Работа"));
    EXPECT_EQ(info(named).color, QColor(0x33, 0x66, 0xcc));
    EXPECT_EQ(info(plain).title, str("семья"));
    // The file names no colour, so one is derived from the title.
    EXPECT_TRUE(info(plain).color.isValid());
    const QString linked = QFileInfo(outside.fileName()).canonicalFilePath();
    EXPECT_EQ(info(linked).title, str("linked")) << "known by its own path, titled as the user named the link";

    // Another store, or a later run, derives the same colour from the same title.
    const std::unique_ptr<IcsCalendarStore> again = make();
    // The second store must be settled by name, since settle() without an argument serves the
    // fixture's own.
    settle(*again);
    const QList<CalendarInfo> seenAgain = again->calendars();
    const auto samePlain = std::find_if(seenAgain.cbegin(), seenAgain.cend(), [&](const CalendarInfo& c) { return c.id == plain; });
    ASSERT_NE(samePlain, seenAgain.cend());
    EXPECT_EQ(samePlain->color, info(plain).color);
}

// Writing needs two permissions, on the file and on its folder. Either one missing makes the
// calendar read-only, and a save is refused with a text instead of being tried.
TEST_F(StoreFixture, ReadOnlyFilesAndFoldersGiveReadOnlyCalendars)
{
    const QString locked = write(str("locked.ics"), "");
    const QString writableFile = write(str("open.ics"), "");
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0444), 0);
    open();
    EXPECT_FALSE(info(locked).writable);
    EXPECT_TRUE(info(writableFile).writable);
    CalendarEvent event;
    event.calendarId = locked;
    event.title = str("Нельзя");
    event.start = berlin(3, 27, 12);
    event.end = berlin(3, 27, 13);
    EXPECT_EQ(store->saveEvent(event), str("календарь только для чтения"));

    // A chmod of the folder leaves the files as they were, so the look in settle() has to check
    // the folder too. The mode is put back at the end because entries cannot be removed from a
    // folder without write permission.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    settle();
    EXPECT_FALSE(info(writableFile).writable) << "a file is replaced through its folder";
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

// A file closed to us is named unread until its owner opens it: a change of
// its modes alone has it read anew, though its text and time stay as they were.
TEST_F(StoreFixture, AFileOpenedToUsIsReadThoughItsTextIsTheSame)
{
    if (::getuid() == 0)
        GTEST_SKIP() << "running as root: every file opens";
    const QString shut = write(str("shut.ics"), "BEGIN:VEVENT\nUID:a\nDTSTART:20260327T120000Z\nEND:VEVENT\n");
    // Mode 0 takes reading away from the owner too. The file must then be named with the reason
    // `closed`, not counted as a broken calendar.
    ASSERT_EQ(::chmod(QFile::encodeName(shut).constData(), 0), 0);
    open();
    EXPECT_EQ(store->unread(), (QList<UnreadCalendar>{{str("shut.ics"), UnreadCalendar::Why::closed}}));

    // chmod moves only the change time of the file. A check by size and modification time would
    // find nothing new and leave the calendar unread for good.
    ASSERT_EQ(::chmod(QFile::encodeName(shut).constData(), 0644), 0);
    settle();
    EXPECT_TRUE(store->unread().isEmpty());
    EXPECT_EQ(day(3, 27, {shut}).size(), 1);
}

// The log line belongs to the state of the file, not to the question: repeated questions add
// nothing, and new contents may be reported again.
TEST_F(StoreFixture, ABrokenFileIsSkippedLoggedOncePerChangeAndNeverWritten)
{
    const QString good = write(str("good.ics"), "BEGIN:VEVENT\nUID:a\nDTSTART:20260327T120000Z\nEND:VEVENT\n");
    writeRaw(str("broken.ics"), "this is no calendar\n");
    open();
    EXPECT_EQ(store->calendars().size(), 2) << "Кот and good";
    store->calendars();
    day(3, 27, {good});
    EXPECT_EQ(calendarLog().filter(str("broken.ics")).size(), 1);

    // The new text has another length, so the change can be seen even if both writes fall within
    // one tick of the file's clock.
    writeRaw(str("broken.ics"), "still none, longer than before\n");
    settle();
    EXPECT_EQ(calendarLog().filter(str("broken.ics")).size(), 2);

    CalendarEvent event;
    // The id is built by hand, as the store lists no calendar for this file. A save to it must
    // fail and leave the bytes alone, though the folder itself can be written.
    event.calendarId = QFileInfo(path(str("broken.ics"))).canonicalFilePath();
    event.start = berlin(3, 27, 12);
    event.end = event.start;
    EXPECT_TRUE(store->saveEvent(event).has_value());
    EXPECT_EQ(read(str("broken.ics")), QByteArray("still none, longer than before\n"));
}

// A folder of many broken files: a look says the first hundred and counts the rest.
TEST_F(StoreFixture, AFolderOfManyBrokenFilesTakesAHundredLinesOfTheLog)
{
    // Numbers padded to three digits, broken-000 to broken-149. Of the 150 files 100 get a line of
    // their own, and one further line counts the other 50.
    for (int i = 0; i < 150; ++i)
        writeRaw(QStringLiteral("broken-%1.ics").arg(i, 3, 10, QLatin1Char('0')), "no calendar\n");
    open();
    EXPECT_EQ(calendarLog().filter(str("календарь не читается, пропускаю:")).size(),
              IcsCalendarStore::saidAtMost);
    EXPECT_TRUE(calendarLog().contains(str("о прочих календарях в журнал не пишу, строк: 50")))
        << calendarLog().join('\n').toStdString();
    EXPECT_EQ(store->unread().size(), 150) << "the page names them all the same";
}

// Occurrences come from three VEVENTs with one uid: the rule gives the dates, and the two with a
// RECURRENCE-ID replace the occurrence they name. The moved one is placed by its new start. The
// cancelled one stays in the answer with its mark; leaving it out of the agenda is the work of
// CatCalendar. An occurrence also counts if the range begins inside it, as 10:15 does within 10:00
// to 10:30.
TEST_F(StoreFixture, AWeeklyMeetingWithAnExceptionAMoveAndACancellation)
{
    const QString work = write(str("work.ics"), weekly);
    open();
    const QList<CalendarEvent> found = events(berlin(3, 1), berlin(4, 30), {work});
    EXPECT_EQ(starts(found), (QStringList{str("03-02 10:00"), str("03-09 10:00"), str("03-24 14:00"),
                                          str("03-30 10:00"), str("04-06 10:00 cancelled"), str("04-13 10:00")}))
        << "the 16th is left out, the 23rd moved to the 24th; summer time keeps 10:00";
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(found[0].title, str("Планёрка"));
    // 1800 seconds: each occurrence takes its length from the first one's 10:00 to 10:30.
    EXPECT_EQ(found[0].end, found[0].start.addSecs(1800));
    EXPECT_EQ(found[0].location, str("https://meet.jit.si/standup"));
    EXPECT_EQ(found[2].title, str("Планёрка (перенесена)"));
    // The identifier is the item's, shared by its occurrences, so it cannot serve as a key for a
    // single one.
    EXPECT_EQ(found[0].identifier(), found[1].identifier()) << "one item, many occurrences";

    // A range holding only part of the series expands only there.
    EXPECT_EQ(starts(events(berlin(3, 30, 10, 15), berlin(4, 1), {work})), QStringList{str("03-30 10:00")});
    // As with hidden calendars in the service: an empty list of ids means none, not all.
    EXPECT_TRUE(events(berlin(3, 1), berlin(4, 30), {}).isEmpty()) << "no calendar asked for";
}

// A question never waits for a rule to be walked: it answers at once with
// the days laid out so far, has the others laid out on the reading thread,
// and `changed` says when they are in.
TEST_F(StoreFixture, DaysOfRepeatingEventsAreLaidOutOffTheMainThreadAndAnnounced)
{
    const QString work = write(str("work.ics"), weekly);
    open();
    // Set up before the first question, since that question is what starts the laying out.
    QSignalSpy changed(store.get(), &CalendarStore::changed);
    // Goes to the store itself: the fixture's events() would wait for the days and hide the empty
    // first answer.
    const auto monday = [&] { return store->events(berlin(3, 30), berlin(3, 31), {work}); };
    EXPECT_TRUE(monday().isEmpty()) << "not laid out yet";
    EXPECT_TRUE(store->layingOut());
    // The number is only a ceiling in milliseconds for a slow machine; the wait ends with the
    // signal.
    ASSERT_TRUE(changed.wait(30000));
    EXPECT_EQ(starts(monday()), QStringList{str("03-30 10:00")});
    EXPECT_FALSE(store->layingOut()) << "asked again, nothing more to lay out";
    EXPECT_EQ(starts(meetings(berlin(3, 30, 9), berlin(3, 31), {work}, 1)), QStringList{str("03-30 10:00")})
        << "the day the page asked for answers the warnings too";
    EXPECT_FALSE(store->layingOut());
}

// A rule counted far (a minute's meeting a hundred thousand times, some 69
// days) is walked only over the days asked, and shows on each of them up to
// its last: laid out whole from its start and cut at a limit, it once showed
// its first week only.
TEST_F(StoreFixture, ACountedRuleShowsOnEveryDayOfItsCountUpToItsLast)
{
    // 100,000 minutes are 69 days and some hours, and a whole day in the middle holds 1,440
    // occurrences.
    const QString work = write(str("work.ics"), "BEGIN:VEVENT\nUID:tick\nDTSTART:20260327T100000Z\n"
                                                "RRULE:FREQ=MINUTELY;COUNT=100000\nEND:VEVENT\n");
    open();
    // The start is the first of the hundred thousand, so the last comes 99,999 minutes later: 69
    // days, 10 hours and 39 minutes, which is 4 June at 22:39 in Berlin.
    const QDateTime last = berlin(3, 27, 11).addSecs(99999 * 60);
    // The expected counts are minutes of the local day. The first begins at 11:00 and has 13
    // hours, 780 in all; 29 March has 23 hours and so 1,380, not 1,440. The 0 in the fourth row is
    // not compared, as that day is worked out in the loop.
    const struct {
        QDateTime day;
        qsizetype shown;
    } cases[] = {
        {berlin(3, 27), 13 * 60},                                  // from 11:00
        {berlin(3, 29), 23 * 60},                                  // summer time begins
        {berlin(5, 26), 24 * 60},                                  // sixty days on
        {CalendarDays::startOfDay(last, time.timeZone()), 0},      // the last day, up to the last
        {CalendarDays::addingDays(last, 1, time.timeZone()), 0},   // none after
    };
    for (const auto& c : cases) {
        const QList<CalendarEvent> found =
            events(c.day, CalendarDays::addingDays(c.day, 1, time.timeZone()), {work});
        // The last day holds one occurrence a minute from midnight up to and including the last,
        // hence the + 1: up to 22:39 that is 1,359 + 1 = 1,360.
        if (c.day == CalendarDays::startOfDay(last, time.timeZone())) {
            ASSERT_FALSE(found.isEmpty());
            EXPECT_EQ(found.last().start, last);
            EXPECT_EQ(found.size(), c.day.secsTo(last) / 60 + 1);
        } else {
            EXPECT_EQ(found.size(), c.shown) << c.day.toString(Qt::ISODate).toStdString();
        }
    }
}

// DTEND is the first day no longer covered. The birthday is on the 28th alone, the trip on the
// 30th and 31st but not on 1 April, and an event without DTEND lasts its one day.
TEST_F(StoreFixture, AllDayEventsCoverTheirDaysOnly)
{
    const QString home = write(str("home.ics"), R"(BEGIN:VEVENT
UID:birthday
SUMMARY:День рождения
DTSTART;VALUE=DATE:20260328
DTEND;VALUE=DATE:20260329
END:VEVENT
BEGIN:VEVENT
UID:trip
DTSTART;VALUE=DATE:20260330
DTEND;VALUE=DATE:20260401
END:VEVENT
BEGIN:VEVENT
UID:no-end
DTSTART;VALUE=DATE:20260327
END:VEVENT
)");
    open();
    EXPECT_EQ(starts(day(3, 27, {home})), QStringList{str("03-27 00:00")});
    const QList<CalendarEvent> saturday = day(3, 28, {home});
    ASSERT_EQ(saturday.size(), 1);
    EXPECT_TRUE(saturday[0].allDay);
    // The end keeps the same meaning in the answer: midnight after the last day. A reader that
    // took it for a covered day would show the event one day too long.
    EXPECT_EQ(saturday[0].end, berlin(3, 29));
    EXPECT_TRUE(day(3, 29, {home}).isEmpty());
    EXPECT_EQ(day(3, 31, {home}).size(), 1);
    EXPECT_TRUE(day(4, 1, {home}).isEmpty());
}

// On 29 March clocks in Berlin go from 02:00 to 03:00, so a day's end must be the next local
// midnight, not its start plus 24 hours. The event at 22:30Z tests that: it falls at 00:30 on the
// 30th, and a 24-hour Sunday would reach to 01:00 and take it in.
TEST_F(StoreFixture, TheDaySummerTimeBeginsIsTwentyThreeHoursLong)
{
    const QString home = write(str("home.ics"), R"(BEGIN:VEVENT
UID:early
DTSTART:20260329T003000
DTEND:20260329T010000
END:VEVENT
BEGIN:VEVENT
UID:late
DTSTART;TZID=Europe/Berlin:20260329T233000
DTEND;TZID=Europe/Berlin:20260329T234500
END:VEVENT
BEGIN:VEVENT
UID:next-day
DTSTART:20260329T223000Z
END:VEVENT
BEGIN:VEVENT
UID:daily
DTSTART:20260328T100000
DTEND:20260328T110000
RRULE:FREQ=DAILY;COUNT=3
END:VEVENT
)");
    open();
    const QList<CalendarEvent> sunday = day(3, 29, {home});
    EXPECT_EQ(starts(sunday), (QStringList{str("03-29 00:30"), str("03-29 10:00"), str("03-29 23:30")}));
    ASSERT_EQ(sunday.size(), 3);
    EXPECT_EQ(sunday[1].start.toUTC().time(), QTime(8, 0)) << "floating 10:00 reads as Berlin summer time";
    EXPECT_EQ(starts(day(3, 28, {home})), QStringList{str("03-28 10:00")});
    // A floating time keeps its hour on the wall, not its distance from UTC: 10:00 is 09:00Z on
    // Saturday and 08:00Z on Sunday.
    EXPECT_EQ(day(3, 28, {home})[0].start.toUTC().time(), QTime(9, 0));
    EXPECT_EQ(starts(day(3, 30, {home})), (QStringList{str("03-30 00:30"), str("03-30 10:00")}));
}

// A to-do counts as done by either sign, STATUS:COMPLETED or a COMPLETED time, and is then left
// out. Those without a due date are left out as well.
TEST_F(StoreFixture, ToDosWithAndWithoutTime)
{
    write(str("home.ics"), R"(BEGIN:VTODO
UID:milk
SUMMARY:Молоко
DUE:20260327T160000Z
END:VTODO
BEGIN:VTODO
UID:taxes
SUMMARY:Налоги
DUE;VALUE=DATE:20260327
END:VTODO
BEGIN:VTODO
UID:overdue
DUE;VALUE=DATE:20260320
END:VTODO
BEGIN:VTODO
UID:done
DUE;VALUE=DATE:20260327
STATUS:COMPLETED
END:VTODO
BEGIN:VTODO
UID:done-too
DUE;VALUE=DATE:20260327
COMPLETED:20260326T100000Z
END:VTODO
BEGIN:VTODO
UID:undated
SUMMARY:Когда-нибудь
END:VTODO
BEGIN:VTODO
UID:monday
DUE;VALUE=DATE:20260330
END:VTODO
)");
    open();
    QStringList uids;
    // No start, so "overdue" from 20 March is included. The end is midnight of the 28th, which
    // keeps "monday" out.
    const QList<CalendarReminder> today = reminders(std::nullopt, berlin(3, 28));
    for (const CalendarReminder& r : today)
        uids << r.uid;
    // A date without a time sorts at the start of its day, so "taxes" comes before "milk", due at
    // 17:00 the same day.
    EXPECT_EQ(uids, (QStringList{str("overdue"), str("taxes"), str("milk")})) << "by due time";
    ASSERT_EQ(today.size(), 3);
    EXPECT_EQ(today[2].dueTime, berlin(3, 27, 17));
    EXPECT_EQ(today[2].dueDay, QDate(2026, 3, 27));
    EXPECT_FALSE(today[1].dueTime);
    EXPECT_EQ(today[1].dueDay, QDate(2026, 3, 27));

    // With a start given, the older ones stay out; this is the form the service uses for a day
    // other than today.
    const QList<CalendarReminder> monday = reminders(berlin(3, 30), berlin(3, 31));
    ASSERT_EQ(monday.size(), 1);
    EXPECT_EQ(monday[0].uid, str("monday"));
}

// A save rewrites the whole file, so whatever the store has no field for must survive the trip.
// The test does all four kinds of write on one file, then looks at the text and at what two stores
// read from it.
TEST_F(StoreFixture, WritesKeepWhatTheyDoNotKnowAndRoundTrip)
{
    const QString work = write(str("work.ics"), R"(X-APPLE-CALENDAR-COLOR:#FF0000
BEGIN:VEVENT
UID:kept
DTSTART:20260327T120000Z
SUMMARY;X-FANCY-PARAM=yes:Сохранить
X-VENDOR-NOTE:keep me
END:VEVENT
BEGIN:VTODO
UID:chore
SUMMARY:Пылесос
DUE;VALUE=DATE:20260327
X-TODO-FLAG:1
END:VTODO
)");
    open();
    CalendarEvent event;
    event.calendarId = work;
    // Semicolon, comma and line break have a meaning of their own in iCalendar text and must be
    // escaped on writing and restored on reading; the comparison below would show a slip in
    // either.
    event.title = str("Созвон; с \"кавычками\", запятыми\nи строкой");
    event.start = berlin(3, 27, 15);
    event.end = berlin(3, 27, 15, 45);
    event.url = QUrl(QStringLiteral("https://zoom.us/j/1"));
    EXPECT_EQ(store->saveEvent(event), std::nullopt);
    // saveEvent() puts the new uid into the event it was given, and the caller needs it to find
    // the item again.
    EXPECT_FALSE(event.uid.isEmpty());

    CalendarEvent allDay;
    allDay.calendarId = work;
    allDay.title = str("Отпуск");
    allDay.allDay = true;
    // Start and end are the same day, and the file must still get DTEND one day later, 20260331,
    // since the end is exclusive.
    allDay.start = allDay.end = berlin(3, 30);
    EXPECT_EQ(store->saveEvent(allDay), std::nullopt);

    CalendarReminder timed;
    timed.calendarId = work;
    timed.title = str("Позвонить");
    timed.dueDay = QDate(2026, 3, 27);
    timed.dueTime = berlin(3, 27, 18, 30);
    EXPECT_EQ(store->saveReminder(timed), std::nullopt);
    CalendarReminder chore;
    chore.calendarId = work;
    // Uid and calendar are enough to complete a to-do: the rest is taken from the file, so an
    // almost empty reminder must not wipe its other properties.
    chore.uid = str("chore");
    EXPECT_EQ(store->complete(chore, berlin(3, 27, 10)), std::nullopt);

    const QByteArray text = read(str("work.ics"));
    // The alarm's trigger is the due time in UTC: 18:30 in Berlin on 27 March is 17:30Z. The two
    // DATE lines are the all-day event with its exclusive end.
    for (const char* kept : {"X-APPLE-CALENDAR-COLOR:#FF0000", "X-VENDOR-NOTE:keep me", "X-FANCY-PARAM=yes",
                             "X-TODO-FLAG:1", "DTSTART;VALUE=DATE:20260330", "DTEND;VALUE=DATE:20260331",
                             "BEGIN:VALARM", "TRIGGER;VALUE=DATE-TIME:20260327T173000Z", "STATUS:COMPLETED"})
        EXPECT_TRUE(text.contains(kept)) << kept << "\n" << text.toStdString();

    // Read back, by this store and by a fresh one.
    const std::unique_ptr<IcsCalendarStore> fresh = make();
    settle(*fresh);
    // The writing store could answer from memory and hide a fault in the file; the fresh one knows
    // just what is on disk. Both have to agree.
    for (IcsCalendarStore* s : {store.get(), fresh.get()}) {
        const QList<CalendarEvent> friday = laidOut(*s, [&] { return s->events(berlin(3, 27), berlin(3, 28), {work}); });
        ASSERT_EQ(friday.size(), 2);
        // Index 1, because "kept" at 12:00Z is 13:00 in Berlin and comes before the new event at
        // 15:00.
        EXPECT_EQ(friday[1].title, event.title);
        EXPECT_EQ(friday[1].start, event.start);
        EXPECT_EQ(friday[1].end, event.end);
        EXPECT_EQ(friday[1].url, event.url);
        EXPECT_EQ(laidOut(*s, [&] { return s->events(berlin(3, 30), berlin(3, 31), {work}); }).size(), 1);
    }
    QStringList due;
    for (const CalendarReminder& r : reminders(std::nullopt, berlin(3, 28)))
        due << r.uid;
    EXPECT_EQ(due, QStringList{timed.uid}) << "the chore is done";
}

// A name that libical does not know and that lacks the X- prefix is dropped when parsed. Such a
// file may be shown, but saving would remove the line for good, so the calendar is treated as
// read-only.
TEST_F(StoreFixture, AFileLibicalReadsOnlyInPartIsNeverWritten)
{
    const QString odd = write(str("odd.ics"), "BEGIN:VEVENT\nUID:a\nDTSTART:20260327T120000Z\nFUTURE-PROPERTY:x\nEND:VEVENT\n");
    open();
    EXPECT_FALSE(info(odd).writable) << "writing it back would lose FUTURE-PROPERTY";
    EXPECT_EQ(day(3, 27, {odd}).size(), 1) << "what it could read still shows";
    // Compared byte for byte: refusing the save must also mean that the file was not rewritten on
    // the way.
    const QByteArray before = read(str("odd.ics"));
    CalendarEvent event;
    event.calendarId = odd;
    event.start = event.end = berlin(3, 27, 14);
    EXPECT_EQ(store->saveEvent(event), str("календарь только для чтения"));
    EXPECT_EQ(read(str("odd.ics")), before);
}

TEST_F(StoreFixture, AWriteFirstRereadsAFileChangedOnDisk)
{
    const QString work = write(str("work.ics"), "");
    open();
    // Makes sure the store holds the empty version before the file changes underneath it.
    EXPECT_TRUE(day(3, 27, {work}).isEmpty());
    // No settle() follows, so the store's copy is out of date when the save begins. Written from
    // that copy, the file would lose "outside".
    write(str("work.ics"), "BEGIN:VEVENT\nUID:outside\nDTSTART:20260327T100000Z\nEND:VEVENT\n");
    CalendarEvent event;
    event.calendarId = work;
    event.title = str("Наше");
    event.start = event.end = berlin(3, 27, 14);
    EXPECT_EQ(store->saveEvent(event), std::nullopt);
    QStringList uids;
    for (const CalendarEvent& e : day(3, 27, {work}))
        uids << e.uid;
    // Both are there, by start: 10:00Z is 11:00 in Berlin, and ours is at 14:00.
    EXPECT_EQ(uids, (QStringList{str("outside"), event.uid}));
}

// Listed by title as people read them (numbers by value, case aside, equal
// titles in the folder's order), and so still when a write first reads a
// file renamed inside, before any look over the folder has come by.
TEST_F(StoreFixture, CalendarsAreListedByTitleAlsoRightAfterAWrite)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const char* titles[] = {"Проект 10", "дом", "Проект 9", "Дом", "Work"};
    // The files are a.ics to e.ics, so the folder's order is that of the array. It settles the tie
    // between "дом" in b.ics and "Дом" in d.ics, which are equal without case.
    for (int i = 0; i < 5; ++i)
        write(QStringLiteral("%1.ics").arg(QChar(u'a' + i)), "",
              "VERSION:2.0\nX-WR-CALNAME:" + QByteArray(titles[i]) + "\n");
    open();
    // Asks the store directly and without settling, as the second check needs the list exactly as
    // the save left it.
    const auto listed = [&] {
        QStringList result;
        for (const CalendarInfo& c : store->calendars())
            result << c.title;
        return result;
    };
    EXPECT_EQ(listed(), (QStringList{str("дом"), str("Дом"), str("Кот"), str("Проект 9"), str("Проект 10"),
                                     str("Work")}));

    const QString c = write(str("c.ics"), "", "VERSION:2.0\nX-WR-CALNAME:Альфа\n");
    CalendarEvent event;
    event.calendarId = c;
    event.title = str("Обед");
    event.start = event.end = berlin(3, 27, 14);
    // The save reads c.ics before writing and so learns its new title. The list has to be sorted
    // again at that point: "Альфа" takes the first place instead of standing where "Проект 9" was.
    EXPECT_EQ(store->saveEvent(event), std::nullopt);
    // Asked at once: the look this question begins has not read the folder yet.
    EXPECT_EQ(listed(),
              (QStringList{str("Альфа"), str("дом"), str("Дом"), str("Кот"), str("Проект 10"), str("Work")}));
    QLocale::setDefault(previous);
}

// Two kinds of odd event: one without a start has no place on a day and is left out, while one in
// an unknown zone still shows, with its time read as local.
TEST_F(StoreFixture, EventsWithoutStartAndUnknownZonesAreReportedOnce)
{
    const QString work = write(str("work.ics"), R"(BEGIN:VEVENT
UID:no-start
END:VEVENT
BEGIN:VEVENT
UID:mars
DTSTART;TZID=Mars/Olympus_Mons:20260327T100000
END:VEVENT
BEGIN:VEVENT
UID:venus
DTSTART;TZID=Venus/Maxwell:20260327T110000
END:VEVENT
)");
    open();
    const QList<CalendarEvent> friday = day(3, 27, {work});
    // Asked a second time only to show that the log gets no second line.
    day(3, 27, {work});
    ASSERT_EQ(friday.size(), 2);
    EXPECT_EQ(friday[0].start, berlin(3, 27, 10)) << "an unknown zone reads as floating";
    EXPECT_EQ(calendarLog().filter(str("без DTSTART")).size(), 1);
    const QStringList zones = calendarLog().filter(str("Mars/Olympus_Mons"));
    ASSERT_EQ(zones.size(), 1);
    EXPECT_TRUE(zones[0].contains(str("Venus/Maxwell"))) << "one line for the file";
}

// There is no 30 February, so both rules are empty, and finding that out by walking would take far
// too long. They are recognised beforehand, and the event is shown once, at its DTSTART.
TEST_F(StoreFixture, ARuleThatCanNeverOccurIsNotWalkedItsStartShows)
{
    // Libical looks for these minute by minute, hour by hour, until 2582.
    const QString work = write(str("work.ics"), R"(BEGIN:VEVENT
UID:never
DTSTART:20260327T080000Z
RRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30
END:VEVENT
BEGIN:VEVENT
UID:never-either
DTSTART:20260327T090000Z
RRULE:FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30
END:VEVENT
)");
    open();
    // 08:00Z and 09:00Z are 09:00 and 10:00 in Berlin before summer time.
    EXPECT_EQ(starts(day(3, 27, {work})), (QStringList{str("03-27 09:00"), str("03-27 10:00")}));
    EXPECT_TRUE(day(3, 28, {work}).isEmpty());
    EXPECT_EQ(calendarLog().filter(str("FREQ=MINUTELY")).filter(str("не наступает никогда")).size(), 1);
    EXPECT_TRUE(info(work).writable);
}

// Rules that do occur, but so rarely that the search is hopeless: COUNT forces the walk to begin
// at DTSTART, and at one step a second it would pass through years. The time spent is bounded by
// one budget for both, and the daily event in the same file must not suffer from them.
TEST_F(StoreFixture, RulesLibicalCannotLayOutWithinTheBudgetAreGivenUpTogetherAndTheRestShows)
{
    // A Monday or a Friday on the 29th of February comes in 2044 and 2036:
    // a counted rule is walked from its start, second by second to the day
    // asked.
    const QString work = write(str("work.ics"), R"(BEGIN:VEVENT
UID:rare
DTSTART:20260302T080000Z
RRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO;COUNT=2
END:VEVENT
BEGIN:VEVENT
UID:rare-too
DTSTART:20260302T080000Z
RRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=29;BYDAY=FR;COUNT=2
END:VEVENT
BEGIN:VEVENT
UID:daily
DTSTART:20260301T100000Z
RRULE:FREQ=DAILY
END:VEVENT
)");
    open();
    QElapsedTimer asked;
    // Started right before the first question, so the elapsed time covers the whole laying out,
    // including the wait for the budget.
    asked.start();
    EXPECT_EQ(starts(day(3, 27, {work})), QStringList{str("03-27 11:00")});
    const qint64 first = asked.elapsed();
    // Ten times the budget leaves room for a slow machine, while a walk that was not stopped would
    // still exceed it.
    EXPECT_LT(first, 10 * IcsCalendarFile::layoutBudget.count()) << "given up at the budget, not walked for years";
    EXPECT_EQ(calendarLog().filter(str("не раскладывается за 1 с")).size(), 2)
        << "both in the one budget, side by side: " << calendarLog().join('\n').toStdString();
    EXPECT_TRUE(info(work).writable) << "a write reads the file again and loses nothing of the rules";
    asked.restart();
    // Another day, so the daily rule has to be laid out anew; an answer kept from the first
    // question would prove nothing about the rare ones.
    EXPECT_EQ(starts(day(3, 28, {work})), QStringList{str("03-28 11:00")});
    // The first layout waited out the budget; this one, on any machine, far less.
    EXPECT_LT(asked.elapsed() * 2, first) << "a rule given up is not walked again";
    EXPECT_EQ(calendarLog().filter(str("не раскладывается")).size(), 2) << "each said once";
}

// One occurrence a second from 00:00Z, which is 01:00 in Berlin, leaves 82,800 in this day. The
// answer is cut at the limit, and the log says so once.
TEST_F(StoreFixture, ARepetitionGivesAtMostItsLimitOfInstancesADay)
{
    const QString work = write(str("work.ics"), "BEGIN:VEVENT\nUID:tick\nDTSTART:20260327T000000Z\nRRULE:FREQ=SECONDLY\nEND:VEVENT\n");
    open();
    EXPECT_EQ(events(berlin(3, 27), berlin(3, 28), {work}).size(), IcsCalendarFile::instanceLimit);
    EXPECT_EQ(calendarLog().filter(str("повторений больше")).size(), 1);
}

TEST_F(StoreFixture, AFileRewrittenOutsideReachesTheService)
{
    const QString work = write(str("work.ics"), "");
    open();
    QSignalSpy changed(store.get(), &CalendarStore::changed);
    // Two clocks are at work. The system's notice of a change arrives in real time through the
    // event loop, while the pause that follows runs on the fixture's clock, so each round of the
    // wait also pushes that clock on.
    const auto settled = [&](int count) {
        return QTest::qWaitFor(
            [&] {
                time.advance(IcsCalendarStore::settleSeconds);
                return changed.count() >= count;
            },
            10000);
    };

    write(str("work.ics"), "BEGIN:VEVENT\nUID:one\nDTSTART:20260327T100000Z\nEND:VEVENT\n");
    ASSERT_TRUE(settled(1));

    // Replaced by a rename, as editors and our own writes do: still watched.
    QFile replacement(path(str("work.ics.new")));
    ASSERT_TRUE(replacement.open(QIODevice::WriteOnly));
    replacement.write("BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:two\nDTSTART:20260327T110000Z\nEND:VEVENT\nEND:VCALENDAR\n");
    replacement.close();
    // rename() puts a different file under the old name. A watch tied to the file itself would
    // stay with the old one and hear nothing of the third write.
    ASSERT_EQ(::rename(QFile::encodeName(replacement.fileName()).constData(), QFile::encodeName(work).constData()), 0);
    ASSERT_TRUE(settled(2));
    write(str("work.ics"), "BEGIN:VEVENT\nUID:three\nDTSTART:20260327T120000Z\nEND:VEVENT\n");
    ASSERT_TRUE(settled(3));
    ASSERT_EQ(day(3, 27, {work}).size(), 1);
    // Only the last text counts; nothing of "one" or "two" may remain.
    EXPECT_EQ(day(3, 27, {work})[0].uid, str("three"));
}

// The item is written to an .ics file of its own, and that file goes to the desktop, not the
// user's calendar.
TEST_F(StoreFixture, OpeningAnItemHandsItToTheDesktopAsAFile)
{
    const QString work = write(str("work.ics"), weekly);
    open();
    EXPECT_TRUE(store->open(work, str("standup")));
    ASSERT_EQ(workspace.opened.size(), 1);
    const QUrl url = workspace.opened[0];
    ASSERT_TRUE(url.isLocalFile());
    EXPECT_TRUE(url.toLocalFile().endsWith(QStringLiteral(".ics")));
    QFile handed(url.toLocalFile());
    // Still readable after open() has returned: the receiving program may start later, so the file
    // must outlive the call.
    ASSERT_TRUE(handed.open(QIODevice::ReadOnly));
    const QByteArray text = handed.readAll();
    // The export must take each VEVENT with this uid; with the first alone, the move and the
    // cancellation would be lost. Their times name a TZID, so its VTIMEZONE has to go along.
    EXPECT_EQ(text.count("BEGIN:VEVENT"), 3) << "the series with its changed occurrences";
    EXPECT_TRUE(text.contains("BEGIN:VTIMEZONE"));
    EXPECT_FALSE(store->open(work, str("nobody")));
    // The desktop refuses. The store passes that on as false, the same answer as for an unknown
    // uid, and the service turns it into a log line.
    workspace.answers = false;
    EXPECT_FALSE(store->open(work, str("standup")));
}

TEST_F(StoreFixture, CalendarsAreReadOffTheMainThreadAndAnnouncedOnceAllAreRead)
{
    const QString work = write(str("work.ics"), "BEGIN:VEVENT\nUID:a\nDTSTART:20260327T120000Z\nEND:VEVENT\n");
    // Uses make(), not open(), which would wait for the reading and leave nothing to observe.
    store = make();
    QSignalSpy changed(store.get(), &CalendarStore::changed);
    EXPECT_TRUE(store->calendars().isEmpty()) << "asked before any file is read: nothing yet";
    EXPECT_TRUE(store->reading());
    ASSERT_TRUE(changed.wait(30000));
    // The two files are work.ics and the cat's own. One signal at the end spares the service a
    // reload for each file.
    EXPECT_EQ(changed.count(), 1) << "one announcement for both files";
    EXPECT_EQ(store->calendars().size(), 2);
    EXPECT_EQ(day(3, 27, {work}).size(), 1);

    // Changed on disk: what was read before answers until the new read is in.
    write(str("work.ics"), "BEGIN:VEVENT\nUID:b\nDTSTART:20260327T130000Z\nEND:VEVENT\n");
    // The question finds the file changed and has it read anew, but does not wait for that: it
    // answers with "a" from the earlier reading. "b" appears only after the signal.
    ASSERT_EQ(day(3, 27, {work}).size(), 1);
    EXPECT_EQ(day(3, 27, {work})[0].uid, str("a"));
    ASSERT_TRUE(changed.wait(30000));
    EXPECT_EQ(day(3, 27, {work})[0].uid, str("b"));
}

// The files of the folder the store leaves unread, each with its reason,
// said once in the log and named for the calendar page.
TEST_F(StoreFixture, OnlyRegularFilesWithinTheLimitsAreReadTheOthersAreSaidOnceAndNamed)
{
    const QString elsewhere = root.path() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    QDir().mkpath(folder);
    // resize() only sets the length, so a file over the limit costs hardly any disk space or time.
    const auto sized = [](const QString& path, qint64 size) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(size);
    };
    const auto text = [](const QString& path, const QByteArray& text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    using Why = UnreadCalendar::Why;
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        std::optional<Why> why; // nothing: read as a calendar
        const char* said;
    } cases[] = {
        {"zero.ics", [](const QString& at) { return QFile::link(QStringLiteral("/dev/zero"), at); }, Why::notFile,
         "zero.ics: не обычный файл, не читаю"},
        {"pipe.ics", [](const QString& at) { return ::mkfifo(QFile::encodeName(at).constData(), 0600) == 0; },
         Why::notFile, "pipe.ics: не обычный файл, не читаю"},
        {"big.ics", [&](const QString& at) { return sized(at, IcsReader::sizeLimit + 1); }, Why::tooLarge,
         "big.ics: больше 8 МБ, не читаю"},
        {"linked-huge.ics",
         [&](const QString& at) {
             // The size that counts is that of the link's target; the link itself is a few bytes
             // long.
             return sized(elsewhere + QStringLiteral("/huge.ics"), IcsReader::sizeLimit + 1) &&
                    QFile::link(elsewhere + QStringLiteral("/huge.ics"), at);
         },
         Why::tooLarge, "linked-huge.ics: больше 8 МБ, не читаю"},
        {"deep.ics",
         [&](const QString& at) {
             // A hundred levels opened and none closed. The reason must still be the depth and not
             // a broken calendar, so the levels are counted before the text is parsed.
             QByteArray nest = "BEGIN:VCALENDAR\n";
             for (int i = 0; i < 100; ++i)
                 nest += "BEGIN:X-NEST\n";
             return text(at, nest);
         },
         Why::tooDeep, "deep.ics: компоненты вложены глубже 64 уровней, файл не читаю"},
        // A switch of the kernel's that can only be written: closed to root too.
        {"closed.ics",
         [](const QString& at) { return QFile::link(QStringLiteral("/proc/sys/vm/compact_memory"), at); },
         Why::closed, "closed.ics: не открывается ("},
        {"broken.ics", [&](const QString& at) { return text(at, "no calendar\n"); }, Why::notCalendar,
         "календарь не читается, пропускаю: broken.ics"},
        {"far.ics",
         [&](const QString& at) {
             return text(elsewhere + QStringLiteral("/small.ics"), "BEGIN:VCALENDAR\nEND:VCALENDAR\n") &&
                    QFile::link(elsewhere + QStringLiteral("/small.ics"), at);
         },
         std::nullopt, nullptr},
        {"limit.ics",
         [&](const QString& at) {
             // Padded to exactly sizeLimit bytes: the filler is the limit less the opening and
             // closing lines. Such a file is still read; big.ics, one byte longer, is not.
             QByteArray limit = "BEGIN:VCALENDAR\nVERSION:2.0\nX-PAD:";
             const QByteArray end = "\nEND:VCALENDAR\n";
             limit.append(IcsReader::sizeLimit - limit.size() - end.size(), 'x').append(end);
             return text(at, limit);
         },
         std::nullopt, nullptr},
    };
    for (const auto& c : cases)
        ASSERT_TRUE(c.make(path(QString::fromLatin1(c.name)))) << c.name;
    open();
    store->calendars();
    // A further look over the same folder, so the counts of 1 below also show that unchanged files
    // are not reported again.
    settle();
    QStringList titles;
    for (const CalendarInfo& info : store->calendars())
        titles << info.title;
    titles.sort();
    EXPECT_EQ(titles, (QStringList{str("far"), str("limit"), str("Кот")}));
    QList<UnreadCalendar> unread;
    for (const auto& c : cases) {
        // Rows with a reason make up the expected list. The table is not in the folder's order, so
        // the list is sorted by name before it is compared.
        if (c.why)
            unread << UnreadCalendar{QString::fromLatin1(c.name), *c.why};
        if (c.said) {
            EXPECT_EQ(calendarLog().filter(str(c.said)).size(), 1) << c.said << "\n"
                                                                   << calendarLog().join('\n').toStdString();
        }
    }
    std::sort(unread.begin(), unread.end(), [](const UnreadCalendar& a, const UnreadCalendar& b) { return a.name < b.name; });
    EXPECT_EQ(store->unread(), unread) << "in the folder's order";
}

// Each level of nesting is a call of libical's (and of the walk over the
// components) that frees, copies or writes it: 100,000 levels ran the app
// out of stack at every start. (How the depth is counted: IcsReaderTest.)
TEST_F(StoreFixture, ComponentsNestedDeeperThanTheLimitLeaveTheFileUnreadAndAsItWas)
{
    // The calendar and the event are two levels themselves, so depthLimit - 2 inner components
    // reach exactly the limit, 62 of them for a limit of 64.
    const auto nested = [](int levels) {
        QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:deep\r\nDTSTART:20260327T120000Z\r\n";
        for (int i = 0; i < levels; ++i)
            text += "BEGIN:X-NEST\r\n";
        for (int i = 0; i < levels; ++i)
            text += "END:X-NEST\r\n";
        return text + "END:VEVENT\r\nEND:VCALENDAR\r\n";
    };
    const struct {
        const char* name;
        QByteArray text;
        bool read;
    } cases[] = {
        {"at-limit.ics", nested(IcsReader::depthLimit - 2), true},
        {"hundred-thousand.ics", nested(100000), false},
    };
    for (const auto& c : cases)
        writeRaw(str(c.name), c.text);
    open();
    for (const auto& c : cases) {
        const QString id = QFileInfo(path(str(c.name))).canonicalFilePath();
        // An id the store does not know gives an empty CalendarInfo, so an empty id here means
        // that the file is not a calendar.
        EXPECT_EQ(info(id).id.isEmpty(), !c.read) << c.name;
        EXPECT_EQ(day(3, 27, {id}).size(), c.read ? 1 : 0) << c.name;
        EXPECT_EQ(calendarLog().filter(str(c.name) + str(": компоненты вложены глубже 64 уровней")).size(),
                  c.read ? 0 : 1)
            << c.name << "\n"
            << calendarLog().join('\n').toStdString();
        // The unread file must keep its bytes as well: refusing to read it must never lead to
        // replacing it.
        EXPECT_EQ(read(str(c.name)), c.text) << c.name;
    }
    EXPECT_EQ(store->unread(), (QList<UnreadCalendar>{{str("hundred-thousand.ics"), UnreadCalendar::Why::tooDeep}}));
}

// `count` sets where to stop, but events that start together are not split: a limit of 1 at 11:00
// gives three. Both bounds are exclusive, and what has begun already is left out, as are all-day
// events. Cancelled ones are returned and count.
TEST_F(StoreFixture, MeetingsAreTheFirstTimedOccurrencesAfterAMomentWithThoseStartingTogether)
{
    const QString work = write(str("work.ics"), R"(BEGIN:VEVENT
UID:over
DTSTART:20260327T070000Z
DTEND:20260327T090000Z
END:VEVENT
BEGIN:VEVENT
UID:holiday
DTSTART;VALUE=DATE:20260327
END:VEVENT
BEGIN:VEVENT
UID:eleven
DTSTART:20260327T100000Z
END:VEVENT
BEGIN:VEVENT
UID:eleven-too
DTSTART:20260327T100000Z
STATUS:CANCELLED
END:VEVENT
BEGIN:VEVENT
UID:weekly
DTSTART:20260320T103000Z
RRULE:FREQ=WEEKLY
END:VEVENT
BEGIN:VEVENT
UID:long
DTSTART:20260327T120000Z
DURATION:P3D
END:VEVENT
)");
    const QString home = write(str("home.ics"), R"(BEGIN:VEVENT
UID:home-eleven
DTSTART:20260327T100000Z
END:VEVENT
BEGIN:VEVENT
UID:tomorrow
DTSTART:20260328T080000Z
END:VEVENT
)");
    open();
    // The third row starts at 11:00 sharp and skips the three events of that minute. In the fourth
    // "tomorrow" starts exactly at the end, 09:00, and is left out; one minute more in the fifth
    // lets it in. The last row spans two Fridays, 3 and 10 April, so one weekly item fills both
    // places.
    const struct {
        QDateTime after;
        QDateTime before;
        qsizetype count;
        QStringList uids;
    } cases[] = {
        // The files in the folder's order: home.ics first.
        {berlin(3, 27, 9), berlin(3, 28, 9), 1, {str("home-eleven"), str("eleven"), str("eleven-too")}},
        {berlin(3, 27, 9), berlin(3, 28, 9), 4, {str("home-eleven"), str("eleven"), str("eleven-too"), str("weekly")}},
        {berlin(3, 27, 11), berlin(3, 28, 9), 2, {str("weekly"), str("long")}},
        {berlin(3, 27, 13), berlin(3, 28, 9), 16, {}},
        {berlin(3, 27, 13), berlin(3, 28, 9, 1), 16, {str("tomorrow")}},
        {berlin(3, 27, 9), berlin(3, 28, 9), 0, {}},
        {berlin(4, 2, 12), berlin(4, 10, 13), 2, {str("weekly"), str("weekly")}},
    };
    for (const auto& c : cases) {
        QStringList uids;
        // Work is named first here, yet "home-eleven" leads: ties follow the folder's order of
        // files, not the order of the ids asked for.
        for (const CalendarEvent& e : meetings(c.after, c.before, {work, home}, c.count))
            uids << e.uid;
        EXPECT_EQ(uids, c.uids) << c.after.toString(Qt::ISODate).toStdString() << " " << c.count;
    }
    // The index by start still finds what began before the day asked and lasts into it.
    QStringList saturday;
    for (const CalendarEvent& e : day(3, 28, {work, home}))
        saturday << e.uid;
    // "long" began on Friday at 13:00 and lasts three days, so a search by start within Saturday
    // alone would not find it.
    EXPECT_EQ(saturday, (QStringList{str("long"), str("tomorrow")}));
}

// One watch of the folder, whatever the number of its files (a calendar kept
// a file per event, as syncing tools keep one, had a watch per file), and one
// of each folder a link leads to, for the linked names only.
TEST_F(StoreFixture, OneWatchForTheFolderAndOneForEachFolderALinkLeadsTo)
{
    const QString elsewhere = root.path() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    for (int i = 0; i < 20; ++i)
        write(QStringLiteral("event-%1.ics").arg(i), "");
    QFile shared(elsewhere + QStringLiteral("/shared.ics"));
    ASSERT_TRUE(shared.open(QIODevice::WriteOnly));
    shared.write("BEGIN:VCALENDAR\nEND:VCALENDAR\n");
    shared.close();
    ASSERT_TRUE(QFile::link(shared.fileName(), path(str("shared.ics"))));
    auto events = std::make_unique<FakeFileEvents>();
    // Taken before the move below: the store then owns the object, and this reference stays good
    // as long as that store lives.
    FakeFileEvents& watches = *events;
    // Built here and not by make(), as the store must get the fake watcher. The fake sees no disk,
    // so each change has to be sent to it.
    store = std::make_unique<IcsCalendarStore>(folder, time, time, workspace, std::move(events));
    settle();
    const QString here = QFileInfo(folder).canonicalFilePath();
    const QString there = QFileInfo(elsewhere).canonicalFilePath();
    QStringList watched = watches.watched();
    watched.sort();
    EXPECT_EQ(watched, (QStringList{here, there}));

    // What counts starts a look half a second after it settles; what does not, nothing.
    const auto looks = [&](const QString& folder, const QString& name) {
        // Finishes whatever is still being read. Otherwise reading() could be true because of an
        // earlier change and not the one sent here.
        settle();
        watches.send(folder, name, FileChange::written);
        time.advance(IcsCalendarStore::settleSeconds);
        // Asked before the event loop runs again, while a look that was started is still under
        // way.
        return store->reading();
    };
    EXPECT_TRUE(looks(here, str("event-3.ics")));
    // A name not seen before counts in the folder itself, in either case of the extension. In a
    // linked folder only the names that links lead to count.
    EXPECT_TRUE(looks(here, str("new.ICS")));
    EXPECT_FALSE(looks(here, str("notes.txt")));
    // A file with a suffix after .ics is not a calendar. Names of this form must not start a look,
    // or a save could set off a reading of its own half-written file.
    EXPECT_FALSE(looks(here, str("Кот.ics.saving-1234")));
    EXPECT_TRUE(looks(there, str("shared.ics")));
    EXPECT_FALSE(looks(there, str("other.ics"))) << "not one of ours";

    // A calendar written in the folder reaches the service, no question asked.
    QSignalSpy changed(store.get(), &CalendarStore::changed);
    write(str("event-3.ics"), "BEGIN:VEVENT\nUID:moved\nDTSTART:20260327T100000Z\nEND:VEVENT\n");
    // The write and the notice are separate steps, and the write comes first: a look started
    // earlier could read the old text.
    watches.send(here, str("event-3.ics"), FileChange::written);
    time.advance(IcsCalendarStore::settleSeconds);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changed.isEmpty(); }, 30000));
    EXPECT_EQ(day(3, 27, {QFileInfo(path(str("event-3.ics"))).canonicalFilePath()}).size(), 1);

    // Without the link, its folder is watched no more.
    ASSERT_TRUE(QFile::remove(path(str("shared.ics"))));
    // Called for its effect: it reports the removal and starts the look. The watch on the other
    // folder is dropped once that look has found no link leading there, so settle() must come
    // before the check.
    looks(here, str("shared.ics"));
    settle();
    EXPECT_EQ(watches.watched(), QStringList{here});
}

// The app's own calendar is made only in its own data folder: a Calendars
// folder linked elsewhere (to the root folder, once) is read, never written into.
TEST_F(StoreFixture, TheCatsOwnCalendarIsNeverMadeInAFolderLinkedOutOfTheDataFolder)
{
    const QString standard = IcsCalendarStore::standardFolder();
    // Makes the parent alone; the folder itself must not exist yet, because the link takes its
    // name.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(standard).path()));
    QFile theirs(root.path() + QStringLiteral("/theirs.ics"));
    ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
    theirs.write("BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\nDTSTART:20260327T120000Z\nEND:VEVENT\nEND:VCALENDAR\n");
    theirs.close();
    // The standard folder becomes a link to the fixture's root, outside the data folder, where
    // theirs.ics lies.
    ASSERT_TRUE(QFile::link(root.path(), standard));
    folder = standard;
    open();
    QStringList titles;
    for (const CalendarInfo& c : store->calendars())
        titles << c.title;
    EXPECT_EQ(titles, QStringList{str("theirs")}) << "a linked folder is read";
    EXPECT_FALSE(QFile::exists(root.path() + str("/Кот.ics")));
    // Without its own calendar the store names no default, though "theirs" is read: it does not
    // choose somebody else's file for new items.
    EXPECT_TRUE(store->defaultCalendar(CalendarStore::Entity::events).isEmpty());
    EXPECT_EQ(calendarLog().filter(str("папка календарей ведёт за пределы папки данных")).size(), 1);
    store.reset();
    // Removes the link and not the folder it leads to. The store is gone by then, and the next
    // open() finds the name free and can make a real folder.
    ASSERT_TRUE(QFile::remove(standard));

    // In the data folder itself it is made.
    open();
    EXPECT_TRUE(QFile::exists(standard + str("/Кот.ics")));
    // The store goes first, so that nothing watches or writes the folder while it is being
    // deleted.
    store.reset();
    QDir(standard).removeRecursively();
}
