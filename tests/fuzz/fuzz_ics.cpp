// A calendar file as any program, invite or hostile sender may have written
// it: what reads as a calendar lays out a fortnight of days whose
// occurrences lie in them, lists its to-dos, and what it writes back with a
// new event reads again.

#include "FuzzSupport.h"

#include "tabs/calendar/IcsCalendarFile.h"
#include "tabs/calendar/IcsEdits.h"

namespace {

// Has to stand before `now`, which is built from it: globals of one source file are initialized
// from top to bottom.
const QTimeZone berlin("Europe/Berlin");
// Two days before Berlin's clocks go forward on 29 March 2026, so the fortnight laid out below
// holds a day of 23 hours.
const QDateTime now(QDate(2026, 3, 27), QTime(9, 0), berlin);

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = FuzzSupport::bytesOf(data, size);
    QStringList problems;
    const std::unique_ptr<IcsCalendarFile> file =
        IcsCalendarFile::parse(bytes, QStringLiteral("/fuzz.ics"), QStringLiteral("fuzz"), berlin, problems);
    if (!file)
        return 0;
    const qint64 from = now.addDays(-7).toMSecsSinceEpoch();
    const qint64 to = now.addDays(7).toMSecsSinceEpoch();
    std::vector<qint64> days;
    // `to` is exclusive, hence the `- 1`. From 20 March 09:00 to 3 April 09:00 the loop touches 15
    // days, the first and last of them partly outside the window.
    for (qint64 day = IcsLayout::dayOf(from, berlin); day <= IcsLayout::dayOf(to - 1, berlin); ++day)
        days.push_back(day);
    // The walks are moved out because run() takes a plain list of them, then moved back by index:
    // walks[i] has to remain the partner of walked[i].
    std::vector<IcsCalendarFile::DayWalk> walked = file->walks(nullptr, days);
    std::vector<IcsWalks::Walk> walks;
    for (IcsCalendarFile::DayWalk& w : walked)
        walks.push_back(std::move(w.walk));
    IcsWalks::run(walks, IcsCalendarFile::instanceLimit, IcsCalendarFile::layoutBudget);
    for (std::size_t i = 0; i < walks.size(); ++i)
        walked[i].walk = std::move(walks[i]);
    const std::shared_ptr<const IcsLayout> layout = file->laidOut(nullptr, days, {}, walked, problems);
    for (const std::shared_ptr<const IcsLayout::Day>& day : layout->days())
        for (const IcsLayout::Run& run : day->runs)
            for (const qint32 second : run.starts) {
                // Widened before multiplying: in 32 bits the product would overflow past 2147483
                // seconds.
                const qint64 start = day->from + qint64(second) * 1000;
                const qint64 end = file->endOf(run.event, start);
                const CalendarEvent e = file->occurrence({start, end, run.event});
                // An occurrence begun the day before passes if it ends after this day's start. One
                // of no length exactly at the day's start passes too, since its start is not
                // before the day.
                if (start >= day->to || (end <= day->from && start < day->from) || e.end < e.start)
                    FuzzSupport::broken("an occurrence outside its day or ending before it starts");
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
    // The edit works on the reader's calendar tree, so the bytes are read a second time. The check
    // is that the result parses, not that the new event is found in it.
    IcsReader::Read read = IcsReader::text(bytes);
    if (!IcsCalendarFile::parse(IcsEdits::withEvent(read.calendar.get(), added, now, berlin),
                                QStringLiteral("/fuzz.ics"), QStringLiteral("fuzz"), berlin, problems))
        FuzzSupport::broken("a calendar written back does not read");
    return 0;
}
