// The calendar over its iCalendar files, at a size a busy user reaches: five
// calendars with 5,000 events in all, 200 of them repeating (daily, weekly
// and monthly, some counted, some with an end). A day's reload (the calendar
// page), the meeting alarm's 24-hour look-ahead, and reading every file anew.
// Then hostile sizes: the reminder step with 100,000 meetings in one
// calendar, a calendar of one 8 MB line read, and a calendar kept a file per
// event, as syncing tools keep one: 10,000 small files read, the service's
// reload and look-ahead over them, and an event saved among them. Last, a
// folder of 50,000 files, half of them no calendar, as the main thread meets
// it: at the start, at each meeting warning, at a reload of the page's day
// and when 5,000 more files come in. Then 300 calendars of a meeting every
// minute, as the main thread meets them, and the memory a folder of many
// files keeps.

#include "RunBenchmarks.h"

#include "platform/desktop/SessionEvents.h"
#include "platform/desktop/Workspace.h"
#include "platform/linux/InotifyFileEvents.h"
#include "platform/log/ProcessTimes.h"
#include "platform/storage/Defaults.h"
#include "platform/time/CalendarDays.h"
#include "platform/time/VirtualTime.h"
#include "tabs/calendar/CatCalendar.h"
#include "tabs/calendar/IcsCalendarStore.h"
#include "tabs/calendar/IcsReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

#include <malloc.h>
#include <unistd.h>

namespace {

// A folder's size; the sanitized test build, which only checks that the
// program runs, takes a tenth.
constexpr int sized(int count)
{
#ifdef NDEBUG
    return count;
#else
    return std::max(1, count / 10);
#endif
}

constexpr int calendars = 5;
constexpr int eventsPerCalendar = 1000;
constexpr int repeatingPerCalendar = 40;

class NoWorkspace final : public Workspace {
public:
    void revealFile(const QString&, Outcome = {}) override {}
    bool openUrl(const QUrl&, Outcome = {}) override { return false; }
};

QByteArray repeating(int calendar, int i)
{
    static const char* rules[] = {"FREQ=DAILY", "FREQ=WEEKLY;BYDAY=MO,WE,FR", "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU",
                                  "FREQ=MONTHLY;BYMONTHDAY=15", "FREQ=DAILY;COUNT=400",
                                  "FREQ=WEEKLY;UNTIL=20261231T230000Z"};
    const QDate start = QDate(2025, 1, 1).addDays(i * 7);
    return QStringLiteral("BEGIN:VEVENT\nUID:r-%1-%2\nSUMMARY:Встреча %2\n"
                          "DTSTART;TZID=Europe/Berlin:%3T%4\nDTEND;TZID=Europe/Berlin:%3T%5\n"
                          "RRULE:%6\nLOCATION:https://zoom.us/j/%2\nEND:VEVENT\n")
        .arg(calendar)
        .arg(i)
        .arg(start.toString(QStringLiteral("yyyyMMdd")))
        .arg(QStringLiteral("%1").arg(8 + i % 9, 2, 10, QLatin1Char('0')) + QStringLiteral("0000"))
        .arg(QStringLiteral("%1").arg(9 + i % 9, 2, 10, QLatin1Char('0')) + QStringLiteral("0000"))
        .arg(QString::fromLatin1(rules[i % 6]))
        .toUtf8();
}

QByteArray single(int calendar, int i)
{
    const QDate day = QDate(2026, 1, 1).addDays(i % 365);
    return QStringLiteral("BEGIN:VEVENT\nUID:s-%1-%2\nSUMMARY:Дело %2\nDTSTART:%3T%4Z\nDTEND:%3T%5Z\n"
                          "DESCRIPTION:Заметки к делу %2\nEND:VEVENT\n")
        .arg(calendar)
        .arg(i)
        .arg(day.toString(QStringLiteral("yyyyMMdd")))
        .arg(QStringLiteral("%1").arg(6 + i % 12, 2, 10, QLatin1Char('0')) + QStringLiteral("3000"))
        .arg(QStringLiteral("%1").arg(7 + i % 12, 2, 10, QLatin1Char('0')) + QStringLiteral("0000"))
        .toUtf8();
}

// The processor time of the calling thread, in milliseconds: what the main
// thread spends while the reading thread works beside it.
double threadMs()
{
    return ProcessTimes::threadCpuSeconds() * 1000;
}

// Until the store has read `count` calendars, from a thread of its own.
void readCalendars(IcsCalendarStore& store, qsizetype count)
{
    while (store.calendars().size() < count)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A calendar folder, the store over it and, once the files are read, the
// service the app would make.
struct Folder {
    QTemporaryDir root;
    VirtualTime time{QDateTime(QDate(2026, 6, 15), QTime(9, 0), QTimeZone("Europe/Berlin")),
                     QTimeZone("Europe/Berlin")};
    Defaults defaults;
    NoWorkspace workspace;
    SessionEvents session;
    QString path = root.path() + QStringLiteral("/Calendars");
    IcsCalendarStore store{path, time, time, workspace, std::make_unique<InotifyFileEvents>()};
    std::unique_ptr<CatCalendar> service;

    // A file of the folder, open to be written.
    QFile& file(const QString& name)
    {
        written = std::make_unique<QFile>(path + QLatin1Char('/') + name);
        if (!written->open(QIODevice::WriteOnly))
            std::abort();
        return *written;
    }
    // The last file written is closed.
    void closeFile() { written.reset(); }
    // The service, once the files written and the cat's own calendar are
    // read, and the writes' notice has come and gone.
    void serve(qsizetype files)
    {
        closeFile();
        readCalendars(store, files + 1);
        QCoreApplication::processEvents();
        time.advance(IcsCalendarStore::settleSeconds);
        service = std::make_unique<CatCalendar>(time, time, defaults, store, session);
    }
    // The warning steps: the alarm waited for, the meeting handed over, the
    // next alarm set (and what it asked for laid out beside it).
    void warnings(benchmark::State& state)
    {
        for (auto _ : state) {
            const std::optional<QDateTime> alarm = service->alarmTime();
            if (!alarm) {
                state.SkipWithError("no alarm");
                break;
            }
            time.advance(double(time.now().msecsTo(*alarm)) / 1000.0);
            QCoreApplication::processEvents();
        }
    }
    // The main thread's processor time for a reload of the page's day with
    // its next alarm and the reminders' answer.
    double reloadMs()
    {
        constexpr int reloads = 5;
        const double before = threadMs();
        for (int i = 0; i < reloads; ++i) {
            service->reload();
            service->schedule();
            time.runDue();
        }
        return (threadMs() - before) / reloads;
    }
    // What the service's questions left to be laid out off the main thread
    // is in, and asked again.
    void settle()
    {
        while (store.reading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        service->reload();
        service->schedule();
        time.runDue();
    }

private:
    std::unique_ptr<QFile> written;
};

// Five calendars as a busy user has them.
struct Calendar : Folder {
    Calendar()
    {
        for (int c = 0; c < calendars; ++c) {
            QFile& f = file(QStringLiteral("calendar-%1.ics").arg(c));
            f.write("BEGIN:VCALENDAR\nVERSION:2.0\n");
            for (int i = 0; i < eventsPerCalendar; ++i)
                f.write(i < repeatingPerCalendar ? repeating(c, i) : single(c, i));
            f.write("END:VCALENDAR\n");
        }
        serve(calendars);
        service->reload();
        time.runDue();
        settle();
    }
};

void dayReload(benchmark::State& state)
{
    Calendar calendar;
    for (auto _ : state) {
        calendar.service->reload();
        calendar.time.runDue(); // the reminders' answer
    }
    state.counters["events"] = double(calendar.service->events().size());
}
BENCHMARK(dayReload)->Unit(benchmark::kMillisecond);

void lookAhead(benchmark::State& state)
{
    Calendar calendar;
    for (auto _ : state)
        calendar.service->schedule();
    state.counters["alarm"] = calendar.service->alarmTime() ? 1 : 0;
}
BENCHMARK(lookAhead)->Unit(benchmark::kMillisecond);

// Every file read and parsed again, as after a change of all of them.
void readEverything(benchmark::State& state)
{
    Calendar calendar;
    for (auto _ : state) {
        calendar.store.reset();
        readCalendars(calendar.store, calendars + 1);
    }
}
BENCHMARK(readEverything)->Unit(benchmark::kMillisecond);

// One calendar of 100,000 meetings, one every `spacing` seconds from an hour on.
struct Meetings : Folder {
    static constexpr int count = sized(100000);
    int warned = 0;

    explicit Meetings(int spacing)
    {
        QFile& f = file(QStringLiteral("meetings.ics"));
        f.write("BEGIN:VCALENDAR\nVERSION:2.0\n");
        const QDateTime first = time.now().addSecs(3600).toUTC();
        for (int i = 0; i < count; ++i)
            f.write(QStringLiteral("BEGIN:VEVENT\nUID:m%1\nSUMMARY:m\nDTSTART:%2\nEND:VEVENT\n")
                        .arg(i)
                        .arg(first.addSecs(qint64(i) * spacing).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")))
                        .toUtf8());
        f.write("END:VCALENDAR\n");
        serve(1);
        service->onSoon = [this](const CalendarEvent&) { ++warned; };
        service->start();
        time.runDue();
    }
};

// A reminder: the alarm fires, announces the meeting and sets the next alarm.
void reminderStep(benchmark::State& state)
{
    Meetings calendar(int(state.range(0)));
    calendar.warnings(state);
    state.counters["warned"] = calendar.warned;
}
BENCHMARK(reminderStep)->Arg(1)->Arg(60)->Unit(benchmark::kMillisecond);

// A calendar of one line as long as the size limit allows, read anew.
void readLongLine(benchmark::State& state)
{
    Folder folder;
    const QByteArray head = "BEGIN:VCALENDAR\nVERSION:2.0\nX-PAD:";
    const QByteArray tail = "\nEND:VCALENDAR\n";
    folder.file(QStringLiteral("line.ics"))
        .write(head + QByteArray(IcsReader::sizeLimit - head.size() - tail.size(), 'x') + tail);
    folder.serve(1);
    for (auto _ : state) {
        folder.store.reset();
        readCalendars(folder.store, 2);
    }
}
BENCHMARK(readLongLine)->Unit(benchmark::kMillisecond)->Iterations(3);

// A calendar kept a file per event: `count` small files, an event each, one
// an hour from a week ago on.
struct EventFiles : Folder {
    static constexpr int count = sized(10000);

    EventFiles()
    {
        const QDateTime first = time.now().addDays(-7).toUTC();
        for (int i = 0; i < count; ++i)
            file(QStringLiteral("event-%1.ics").arg(i))
                .write(QStringLiteral("BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:e%1\nSUMMARY:Дело %1\nDTSTART:%2\n"
                                      "END:VEVENT\nEND:VCALENDAR\n")
                           .arg(i)
                           .arg(first.addSecs(qint64(i) * 3600).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")))
                           .toUtf8());
        serve(count);
        service->start();
        time.runDue();
    }
};

// Every file read anew, as at a start.
void readEventFiles(benchmark::State& state)
{
    EventFiles files;
    for (auto _ : state) {
        files.store.reset();
        readCalendars(files.store, EventFiles::count + 1);
    }
}
BENCHMARK(readEventFiles)->Unit(benchmark::kMillisecond);

// What the main thread does when the calendars change or the page opens: the
// reload of the shown day and the next meeting's alarm.
void reloadEventFiles(benchmark::State& state)
{
    EventFiles files;
    for (auto _ : state) {
        files.service->reload();
        files.service->schedule();
        files.time.runDue(); // the reminders' answer
    }
    state.counters["events"] = double(files.service->events().size());
}
BENCHMARK(reloadEventFiles)->Unit(benchmark::kMillisecond);

// An event saved from the page's form into the cat's own calendar.
void saveAmongEventFiles(benchmark::State& state)
{
    EventFiles files;
    const QString own = files.store.defaultCalendar(CalendarStore::Entity::events);
    for (auto _ : state) {
        if (files.service->addEvent(QStringLiteral("Обед"), files.time.now().addSecs(3600), 30, own, {})) {
            state.SkipWithError("not saved");
            break;
        }
    }
}
BENCHMARK(saveAmongEventFiles)->Unit(benchmark::kMillisecond)->Iterations(5);


// A calendar folder as syncing tools and editors may leave it: `events`
// calendars of one meeting each over the next week, and as many files that
// are no calendar: random bytes and broken calendars named .ics, text files
// and an editor's hidden swap files.
struct HostileFolder : Folder {
    static constexpr int events = sized(25000);
    int warned = 0;
    double startMainMs = 0;
    double startReadS = 0;

    HostileFolder()
    {
        add(0, events);
        QRandomGenerator random(7);
        for (int i = 0; i < events; ++i) {
            QByteArray junk;
            switch (i % 4) {
            case 0:
                junk.resize(200 + i % 3000);
                random.fillRange(reinterpret_cast<quint32*>(junk.data()), junk.size() / 4);
                file(QStringLiteral("noise-%1.ics").arg(i)).write(junk);
                break;
            case 1:
                file(QStringLiteral("broken-%1.ics").arg(i))
                    .write("BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:2026");
                break;
            case 2:
                file(QStringLiteral("notes-%1.txt").arg(i)).write("not a calendar");
                break;
            default:
                file(QStringLiteral(".event-%1.ics.swp").arg(i)).write("b0VIM 9.0");
                break;
            }
        }
        // The store and the service as the app makes them at its start, and
        // the main thread's share until the first warning is set.
        const double before = threadMs();
        QElapsedTimer wall;
        wall.start();
        serve(events);
        service->onSoon = [this](const CalendarEvent&) { ++warned; };
        service->start();
        time.runDue();
        startReadS = double(wall.elapsed()) / 1000;
        startMainMs = threadMs() - before;
    }

    // Calendars of one meeting each, [from, to), one every 24 s from an hour on.
    void add(int from, int to)
    {
        const QDateTime first = time.now().addSecs(3600).toUTC();
        for (int i = from; i < to; ++i)
            file(QStringLiteral("event-%1.ics").arg(i))
                .write(
                    QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:h%1\nSUMMARY:Встреча %1\n"
                                   "DTSTART:%2\nDURATION:PT30M\nEND:VEVENT\nEND:VCALENDAR\n")
                        .arg(i)
                        .arg(first.addSecs(qint64(i) * 7 * 86400 / events)
                                 .toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")))
                        .toUtf8());
        closeFile();
    }
};

// The warning step of the folder above (the alarm fires, hands the meeting
// over and sets the next alarm); beside it, as counters, the main thread's
// processor time at the start (the store made, the folder read beside it,
// the first warning set), at a reload of the page's day with its next
// alarm, and while 5,000 more calendars come in and are read.
void hostileFolder(benchmark::State& state)
{
    HostileFolder folder;
    folder.warnings(state);
    state.counters["warned"] = folder.warned;
    state.counters["start_main_ms"] = folder.startMainMs;
    state.counters["start_read_s"] = folder.startReadS;
    state.counters["reload_main_ms"] = folder.reloadMs();
    state.counters["day_events"] = double(folder.service->events().size());

    // 5,000 more, asked for as the page asks while they are read.
    double before = threadMs();
    folder.add(HostileFolder::events, HostileFolder::events + sized(5000));
    const double written = threadMs() - before;
    QElapsedTimer wall;
    wall.start();
    before = threadMs();
    readCalendars(folder.store, HostileFolder::events + sized(5000) + 1);
    QCoreApplication::processEvents();
    state.counters["batch_main_ms"] = threadMs() - before;
    state.counters["batch_read_s"] = double(wall.elapsed()) / 1000;
    state.counters["batch_write_ms"] = written;
}
BENCHMARK(hostileFolder)->Unit(benchmark::kMillisecond);


// 300 calendars of one meeting each, repeating every minute a hundred
// thousand times from two hours on, a second apart (a start froze the app
// 13 to 19 s once, each calendar laid out on the main thread).
struct MinutelyFolder : Folder {
    static constexpr int files = sized(300);
    QDateTime first = CalendarDays::startOfDay(time.now(), time.timeZone()).addSecs(11 * 3600);
    int warned = 0;
    double startMainMs = 0;
    double firstAlarmS = 0;

    MinutelyFolder()
    {
        for (int i = 0; i < files; ++i)
            file(QStringLiteral("minutely-%1.ics").arg(i))
                .write(QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:minutely-%1\n"
                                      "SUMMARY:Каждую минуту %1\nDTSTART:%2\nDURATION:PT1M\n"
                                      "RRULE:FREQ=MINUTELY;COUNT=100000\nEND:VEVENT\nEND:VCALENDAR\n")
                           .arg(i)
                           .arg(first.addSecs(i).toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")))
                           .toUtf8());
        // As the app starts: the store and the service made, and the main
        // thread's share until the alarm is set for the first of the meetings.
        const double before = threadMs();
        QElapsedTimer wall;
        wall.start();
        serve(files);
        service->onSoon = [this](const CalendarEvent&) { ++warned; };
        service->start();
        time.runDue();
        const QDateTime alarm = first.addSecs(-service->lead() * 60);
        while (service->alarmTime() != alarm && wall.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        firstAlarmS = double(wall.elapsed()) / 1000;
        startMainMs = threadMs() - before;
    }
};

// The warning step over those calendars; beside it, as counters, the main
// thread's processor time at the start (until the first alarm is set) and
// per reload of the page's day with its next alarm, and the time from the
// start until that alarm was set.
void minutelyCalendars(benchmark::State& state)
{
    MinutelyFolder folder;
    folder.warnings(state);
    state.counters["warned"] = folder.warned;
    state.counters["start_main_ms"] = folder.startMainMs;
    state.counters["first_alarm_s"] = folder.firstAlarmS;
    state.counters["reload_main_ms"] = folder.reloadMs();
    state.counters["day_events"] = double(folder.service->events().size());
}
BENCHMARK(minutelyCalendars)->Unit(benchmark::kMillisecond);

// Bytes the allocator holds, and the resident set.
double heapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

double residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.size() > 1 ? pages[1].toDouble() * double(::sysconf(_SC_PAGESIZE)) : 0;
}

// What the calendars keep while the service shows them: 0, 20,000 files of
// a meeting each as a syncing tool writes them (with the meeting's zone);
// 1, 30 calendars of a daily meeting with 10,000 exceptions each; 2,
// 15,000 of those meetings in one calendar (7 MB). As counters, the heap's bytes and
// the resident set's growth per event, from before the store read them to
// after the service's reload and next alarm.
void folderMemory(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const int events = kind == 1 ? 30 : kind == 2 ? sized(15000) : sized(20000);
    const int files = kind == 2 ? 1 : events;
    Folder folder;
    const QByteArray head = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Sync//Tool//EN\n"
                            "BEGIN:VTIMEZONE\nTZID:Europe/Berlin\nBEGIN:STANDARD\nDTSTART:19701025T030000\n"
                            "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\nTZOFFSETFROM:+0200\nTZOFFSETTO:+0100\n"
                            "END:STANDARD\nBEGIN:DAYLIGHT\nDTSTART:19700329T020000\n"
                            "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\n"
                            "END:DAYLIGHT\nEND:VTIMEZONE\n";
    const QDateTime start = folder.time.now().addDays(-3).toUTC();
    QByteArray all;
    for (int i = 0; i < events; ++i) {
        const QDateTime at = start.addSecs(qint64(i) * 1800);
        QByteArray event =
            QStringLiteral("BEGIN:VEVENT\nUID:%1-sync-event@example.org\nDTSTAMP:20260601T080000Z\n"
                           "CREATED:20260601T080000Z\nLAST-MODIFIED:20260601T080000Z\n"
                           "SUMMARY:Встреча команды %1\nDTSTART;TZID=Europe/Berlin:%2\n"
                           "DTEND;TZID=Europe/Berlin:%3\nLOCATION:https://meet.jit.si/team-%1\n"
                           "SEQUENCE:0\nSTATUS:CONFIRMED\nTRANSP:OPAQUE\n")
                .arg(i)
                .arg(at.toTimeZone(folder.time.timeZone()).toString(QStringLiteral("yyyyMMdd'T'HHmmss")))
                .arg(at.addSecs(1800).toTimeZone(folder.time.timeZone()).toString(QStringLiteral("yyyyMMdd'T'HHmmss")))
                .toUtf8();
        if (kind == 1) {
            event += "RRULE:FREQ=DAILY\n";
            for (int day = 0; day < sized(10000); ++day)
                event += "EXDATE:" + at.addDays(-day - 1).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toUtf8() + "\n";
        }
        event += "END:VEVENT\n";
        if (files == 1)
            all += event;
        else
            folder.file(QStringLiteral("event-%1.ics").arg(i)).write(head + event + "END:VCALENDAR\n");
    }
    if (files == 1)
        folder.file(QStringLiteral("all.ics")).write(head + all + "END:VCALENDAR\n");
    folder.closeFile();
    ::malloc_trim(0);
    const double heap = heapBytes();
    const double resident = residentBytes();
    folder.serve(files);
    folder.service->start();
    folder.settle();
    ::malloc_trim(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(folder.service->events().size());
    state.counters["heap_per_event"] = (heapBytes() - heap) / events;
    state.counters["rss_per_event"] = (residentBytes() - resident) / events;
    state.counters["calendars"] = double(folder.service->calendars().size());
}
BENCHMARK(folderMemory)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
