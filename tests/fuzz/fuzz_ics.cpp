// A calendar file as any program, invite or hostile sender may have written
// it: what reads as a calendar lays out a fortnight of occurrences that lie
// in it, lists its to-dos, and what it writes back with a new event reads
// again.

#include "FuzzSupport.h"

#include "tabs/calendar/IcsCalendarFile.h"

namespace {

const QTimeZone berlin("Europe/Berlin");
const QDateTime now(QDate(2026, 3, 27), QTime(9, 0), berlin);

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QStringList problems;
    const std::unique_ptr<IcsCalendarFile> file = IcsCalendarFile::parse(
        FuzzSupport::bytesOf(data, size), QStringLiteral("/fuzz.ics"), QStringLiteral("fuzz"), berlin, problems);
    if (!file)
        return 0;
    const qint64 from = now.addDays(-7).toMSecsSinceEpoch();
    const qint64 to = now.addDays(7).toMSecsSinceEpoch();
    std::vector<IcsCalendarFile::Occurrence> found;
    file->repetitions(from, to, found, problems);
    for (const IcsCalendarFile::Occurrence& o : found) {
        const CalendarEvent e = file->occurrence(o);
        if (e.start.toMSecsSinceEpoch() >= to || e.end < e.start)
            FuzzSupport::broken("an occurrence outside the fortnight or ending before it starts");
    }
    for (const IcsCalendarFile::Occurrence& o : file->singles())
        if (file->occurrence(o).end < file->occurrence(o).start)
            FuzzSupport::broken("an event ending before it starts");
    for (const IcsCalendarFile::Due& due : file->dues())
        file->reminder(due.todo);

    CalendarEvent added;
    added.uid = QStringLiteral("fuzz-added");
    added.title = QStringLiteral("Новое");
    added.start = now;
    added.end = now.addSecs(1800);
    if (!IcsCalendarFile::parse(file->withEvent(added, now), QStringLiteral("/fuzz.ics"), QStringLiteral("fuzz"),
                                berlin, problems))
        FuzzSupport::broken("a calendar written back does not read");
    return 0;
}
