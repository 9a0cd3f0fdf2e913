// Calendars as programs and services export them (the files in fixtures/,
// written for these tests): every event shows, at the instant its title
// ends with ("… 14:00Z"), and lines merely old-fashioned leave the file
// writable.

#include "StoreFixture.h"

namespace {

struct Exported {
    const char* file;
    int shown; // occurrences in 2026
};

const Exported corpus[] = {
    {"tz-aliases.ics", 3},         // US/Central, US/Pacific, Europe/Kiev
    {"tz-windows.ics", 4},         // Windows zone names, no VTIMEZONE
    {"tz-vtimezone-only.ics", 2},  // the file's own zones, before the system's
    {"no-uid.ics", 5},             // two alike and a weekly one, none with UID
    {"charset.ics", 2},            // CHARSET= parameters, empty values
    {"vendor-x-lines.ics", 1},     // Outlook, Thunderbird, Apple, Google X- lines
    {"never.ics", 3},              // rules that never occur: each shows its start
};

// A copy of the fixture in the folder, the user's to write whatever the checkout's modes.
bool copyFixture(const QString& folder, const char* file)
{
    const QString copy = folder + QLatin1Char('/') + QString::fromLatin1(file);
    QDir().mkpath(folder);
    return QFile::copy(QStringLiteral(KESTROVA_CALENDAR_FIXTURES "/") + QString::fromLatin1(file), copy) &&
           QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

TEST_F(StoreFixture, ExportedCalendarsShowEveryEventAtItsInstantAndStayWritable)
{
    for (const Exported& e : corpus)
        ASSERT_TRUE(copyFixture(folder, e.file)) << e.file;
    open();
    for (const Exported& e : corpus) {
        SCOPED_TRACE(e.file);
        const QString id = QFileInfo(path(QString::fromLatin1(e.file))).canonicalFilePath();
        const QList<CalendarEvent> shown = events(berlin(1, 1), berlin(12, 31), {id});
        EXPECT_EQ(shown.size(), e.shown);
        for (const CalendarEvent& event : shown)
            EXPECT_TRUE(event.title.endsWith(event.start.toUTC().toString(QStringLiteral("HH:mm'Z'"))))
                << event.title.toStdString() << " starts " << event.start.toUTC().toString(Qt::ISODate).toStdString();
        EXPECT_TRUE(info(id).writable);
    }
    EXPECT_TRUE(calendarLog().filter(str("часовые пояса")).isEmpty()) << calendarLog().join('\n').toStdString();
    EXPECT_TRUE(calendarLog().filter(str("только для чтения, не читаются")).isEmpty())
        << calendarLog().join('\n').toStdString();
    EXPECT_EQ(calendarLog().filter(str("не наступает никогда")).size(), 2);
}

TEST_F(StoreFixture, EventsWithoutUidShowUnderAStableIdentityOfTheirOwn)
{
    ASSERT_TRUE(copyFixture(folder, "no-uid.ics"));
    open();
    const QString id = QFileInfo(path(str("no-uid.ics"))).canonicalFilePath();
    const auto identities = [&] {
        QStringList found;
        for (const CalendarEvent& e : events(berlin(3, 1), berlin(4, 30), {id}))
            found << e.identifier();
        return found;
    };
    const QStringList first = identities();
    ASSERT_EQ(first.size(), 5);
    EXPECT_NE(first[0], first[1]) << "two events alike are still two";
    EXPECT_EQ(QSet<QString>(first.cbegin(), first.cend()).size(), 3) << "the weekly one is one item";

    // Exported again later: only DTSTAMP changed, and each keeps its identity.
    QByteArray text = read(str("no-uid.ics"));
    writeRaw(str("no-uid.ics"), text.replace("DTSTAMP:20260326T231501Z", "DTSTAMP:20260327T061500Z"));
    settle();
    EXPECT_EQ(identities(), first);
    EXPECT_EQ(calendarLog().filter(str("событий без UID: 3")).size(), 1) << calendarLog().join('\n').toStdString();

    // The desktop's calendar gets the event itself; a write leaves it without UID.
    const QString uid = first[0].section(QLatin1Char('#'), 1);
    EXPECT_TRUE(store->open(id, uid));
    CalendarEvent added;
    added.calendarId = id;
    added.title = str("Своё");
    added.start = added.end = berlin(3, 27, 15);
    EXPECT_EQ(store->saveEvent(added), std::nullopt);
    EXPECT_EQ(read(str("no-uid.ics")).count("UID:"), 1) << "only the new event's";
    EXPECT_EQ(identities().mid(0, 2), first.mid(0, 2));
}

TEST_F(StoreFixture, EmptyValuesAreNoReasonForReadOnlyWhatWouldBeLostIsListedOnce)
{
    ASSERT_TRUE(copyFixture(folder, "charset.ics"));
    const QString lossy = write(str("lossy.ics"), R"(BEGIN:VEVENT
UID:a
DTSTART:20260327T120000Z
DTEND:garbage
X-VENDOR;NOVALUE:kept without its parameter
DESCRIPTION:
END:VEVENT
)");
    open();
    const QString team = QFileInfo(path(str("charset.ics"))).canonicalFilePath();
    EXPECT_TRUE(info(team).writable);
    CalendarEvent added;
    added.calendarId = team;
    added.title = str("Новое");
    added.start = added.end = berlin(3, 27, 15);
    EXPECT_EQ(store->saveEvent(added), std::nullopt);
    const QByteArray written = read(str("charset.ics"));
    EXPECT_TRUE(written.contains("SUMMARY;CHARSET=utf-8:Созвон 09:00Z")) << written.toStdString();
    EXPECT_FALSE(written.contains("X-LIC-ERROR")) << "libical's notes stay out of the file";

    EXPECT_FALSE(info(lossy).writable);
    // Read again after a change, the same reasons are not told again.
    write(str("lossy.ics"),
          "BEGIN:VEVENT\nUID:a\nDTSTART:20260327T120000Z\nDTEND:garbage\nX-VENDOR;NOVALUE:x\nEND:VEVENT\n");
    settle();
    EXPECT_FALSE(info(lossy).writable);
    const QStringList told = calendarLog().filter(str("lossy.ics: календарь только для чтения"));
    ASSERT_EQ(told.size(), 1) << calendarLog().join('\n').toStdString();
    EXPECT_TRUE(told[0].contains(str("Can't parse as DATE-TIME value in DTEND property"))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(str("Can't parse parameter name: NOVALUE"))) << told[0].toStdString();
    EXPECT_FALSE(told[0].contains(str("DESCRIPTION"))) << told[0].toStdString();
}
