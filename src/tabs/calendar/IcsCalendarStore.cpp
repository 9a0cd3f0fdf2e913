/*
 * Answers questions about events and to-dos from an in-memory index of a folder of .ics files, and
 * writes new items back into those files. Questions such as events() call refresh(), which queues
 * a look at the folder, and then answer at once from the index at hand; a look that brings news
 * replaces the index in takeLook() and emits changed(), so the caller asks again. Repeating events
 * follow the same path by day: repeated() notes the days not laid out, layOut() works them out,
 * takeLayouts() stores them. Background jobs share one worker thread and hand results back through
 * MainThread::post, where a changed generation_ makes them stale.
 */
#include "tabs/calendar/IcsCalendarStore.h"

#include "platform/core/MainThread.h"
#include "platform/desktop/Workspace.h"
#include "platform/files/FileEvents.h"
#include "platform/files/FolderListing.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/AtomicFile.h"
#include "platform/time/Clock.h"
#include "tabs/calendar/IcsCalendarFile.h"
#include "tabs/calendar/IcsEdits.h"
#include "tabs/calendar/IcsFolderScan.h"
#include "tabs/calendar/IcsWalks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUuid>

#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <queue>

namespace {

const QString tag = QStringLiteral("calendar");
// Items handed to the desktop's calendar application live this long.
constexpr qint64 openedItemLifeSeconds = 3600;
// What shows a calendar changed in a watched folder.
constexpr unsigned folderChanges =
    FileChange::created | FileChange::deleted | FileChange::movedFrom | FileChange::movedTo | FileChange::written;

// C++ division rounds towards zero, which would put a moment just before a day's start into its
// second 0. Here -1 by 1000 gives 0 - 1 = -1, while 1500 by 1000 stays 1. The divisor must be
// positive.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - (a % b < 0 ? 1 : 0);
}

// Both ranges are half-open: an event that began earlier and ends exactly at `from` is out, and so
// is one that starts at `to`.
bool overlaps(qint64 start, qint64 end, qint64 from, qint64 to)
{
    // An event of no length counts when it starts inside the range.
    return start < to && (end > from || start >= from);
}

} // namespace

QString IcsCalendarStore::standardFolder()
{
    return AppPaths::dataFolder() + QStringLiteral("/Calendars");
}

// This text is both the file's name in ownPath() and the calendar's title in look(). Changing it
// would make the next look after opening create a second calendar beside the existing one.
QString IcsCalendarStore::ownTitle()
{
    return QStringLiteral("Кот");
}

// A folder that does not open is no failure of construction: opened_ stays false, refresh() does
// nothing, and requestAccess() tries the folder again.
IcsCalendarStore::IcsCalendarStore(QString folder, Clock& clock, Scheduler& scheduler, Workspace& workspace,
                                   std::unique_ptr<FileEvents> files, QObject* parent)
    : CalendarStore(parent)
    , folder_(std::move(folder))
    , clock_(clock)
    , scheduler_(scheduler)
    , workspace_(workspace)
    , fileEvents_(std::move(files))
{
    // One look after another.
    reader_.setMaxThreadCount(1);
    connect(fileEvents_.get(), &FileEvents::happened, this, &IcsCalendarStore::fileEvent);
    if (!openFolder())
        DebugLog::write(tag, "папка календарей не открылась:", openError_);
}

IcsCalendarStore::~IcsCalendarStore()
{
    // The order matters. The flag lets a running scan or layout cut its work short, clear() drops
    // the jobs that have not begun, and only then is the running one waited for, since it uses
    // this object's members.
    stop_ = true;
    reader_.clear();
    reader_.waitForDone();
}

QString IcsCalendarStore::ownPath() const
{
    return folder_ + QLatin1Char('/') + ownTitle() + QStringLiteral(".ics");
}

bool IcsCalendarStore::openFolder()
{
    if (!AppPaths::ensureFolder(folder_) || !QFileInfo(folder_).isReadable()) {
        openError_ = QStringLiteral("%1 не открывается").arg(folder_);
        return false;
    }
    opened_ = true;
    openError_.clear();
    // Spent by the next look, which creates the own calendar if it is absent. Raised only here, so
    // a user who deletes that file does not get it back with every look.
    ownToMake_ = true;
    // Watched before the first look begins, so a change made while the look is reading still
    // brings another. The empty name set lets any calendar file in the folder count.
    watch(QFileInfo(folder_).canonicalFilePath(), {});
    return true;
}

CalendarAccess IcsCalendarStore::access(Entity) const
{
    // A folder that did not open is reported as undecided rather than denied, as a later request
    // may still open it.
    return opened_ ? CalendarAccess::fullAccess : CalendarAccess::notDetermined;
}

void IcsCalendarStore::requestAccess(Entity, AccessAnswer answer)
{
    // Nobody is asked here: the folder opens or not, and each request tries again.
    if (!opened_)
        openFolder();
    // The outcome is copied now and told on a later turn, so the answer describes this request and
    // does not run inside the caller's own call.
    scheduler_.post(0, this, [answer = std::move(answer), granted = opened_, error = openError_] {
        answer(granted, error);
    });
}

void IcsCalendarStore::refresh()
{
    // Listeners to changed() may ask their questions again from inside the signal, and those
    // questions call refresh(). Without the telling_ check each announcement would start another
    // look.
    if (!opened_ || telling_)
        return;
    // However many requests arrive during a look, they become a single further one, started by
    // takeLook().
    if (looking_)
        again_ = true;
    else
        look();
}

void IcsCalendarStore::look()
{
    looking_ = true;
    again_ = false;
    keptDuringLook_.clear();
    const QTimeZone zone = clock_.timeZone();
    const QString own = std::exchange(ownToMake_, false) ? ownPath() : QString();
    // The job gets its own reference to the index and copies of the zone and generation, so index_
    // can be replaced on the main thread while the scan still compares against the old one.
    reader_.start([this, base = index_, zone, own, generation = generation_] {
        QStringList made;
        if (!own.isEmpty() && !QFileInfo::exists(own)) {
            // A folder linked out of the data folder is read, never written
            // into unasked: it may be any folder of the system's.
            if (AppPaths::leavesDataFolder(own))
                made << QStringLiteral(
                    "папка календарей ведёт за пределы папки данных — календарь «Кот» в ней не завожу");
            else if (!AtomicFile::write(own, IcsEdits::emptyCalendar(ownTitle())))
                made << QStringLiteral("календарь «Кот» не создался");
        }
        auto scan = std::make_shared<IcsFolderScan>(IcsFolderScan::of(folder_, *base, zone, stop_));
        if (!made.isEmpty())
            scan->said.prepend(made);
        // Dropped when the store is gone by then; its destructor waits for this job.
        MainThread::post(this, [this, scan, generation] { takeLook(generation, *scan); });
    });
}

void IcsCalendarStore::takeLook(quint64 generation, IcsFolderScan& scan)
{
    looking_ = false;
    // reset() was called since this look began, so its result describes state already thrown away.
    // Only a refresh requested meanwhile is honoured.
    if (generation != generation_) {
        if (again_)
            look();
        return;
    }
    sayAtMost(scan.said);
    // Without an index in the scan the present one stays, together with whatever keep() put into
    // it during the look.
    const bool news = bool(scan.index);
    if (news) {
        // Calendars kept during the look are carried over into the new index, but only where the
        // look also found the file: one deleted meanwhile is not brought back.
        std::shared_ptr<const IcsFolderIndex> index = std::move(scan.index);
        // What was read or written here since the look began is newer than
        // what the look read of it.
        for (const QString& path : std::as_const(keptDuringLook_))
            if (const Calendar* mine = index_->find(path); mine && index->find(path))
                index = index->with(*mine);
        retire(std::exchange(index_, std::move(index)));
    }
    keptDuringLook_.clear();
    watchFolders(scan);
    if (again_)
        look();
    if (news) {
        telling_ = true;
        Q_EMIT changed();
        telling_ = false;
    }
}

// Makes a new index instead of changing the present one, which a look or a question may still be
// holding. Pointers got from the old index's find() must not be used afterwards, as it may be
// released here.
void IcsCalendarStore::keep(const Calendar& calendar)
{
    retire(std::exchange(index_, index_->with(calendar)));
    if (looking_)
        keptDuringLook_.insert(calendar.path);
}

void IcsCalendarStore::say(const QList<QStringList>& lines)
{
    for (const QStringList& items : lines)
        DebugLog::writeItems(tag, items);
}

void IcsCalendarStore::sayAtMost(const QList<QStringList>& lines)
{
    // A folder of thousands of broken files would take the log, and the main
    // thread writing it, for itself.
    say(lines.first(std::min(lines.size(), saidAtMost)));
    if (lines.size() > saidAtMost)
        DebugLog::write(tag, "о прочих календарях в журнал не пишу, строк:", lines.size() - saidAtMost);
}

// The caller gives up its own reference by moving it in. A count of 1 means nobody else holds the
// object, so the worker destroys it together with the job; with more holders only this reference
// goes. A null pointer has a count of 0 and queues nothing.
void IcsCalendarStore::retire(std::shared_ptr<const void> done)
{
    // A large folder's calendars, or a layout of many days, are let go
    // there, not here.
    if (done.use_count() == 1)
        reader_.start([done = std::move(done)] {});
}

QList<CalendarInfo> IcsCalendarStore::calendars()
{
    refresh();
    return index_->infos();
}

QList<UnreadCalendar> IcsCalendarStore::unread() const
{
    return index_->unread();
}

// The result is the path under which rewrite() finds the calendar again. It is empty until a look
// has read the own calendar, and also when that file could not be read as a calendar.
QString IcsCalendarStore::defaultCalendar(Entity)
{
    refresh();
    const Calendar* own = index_->find(QFileInfo(ownPath()).canonicalFilePath());
    return own && own->file ? own->path : QString();
}

const IcsFolderIndex::Asked& IcsCalendarStore::asked(const QStringList& ids)
{
    // Compares ownership, not addresses: askedOf_ keeps its control block alive, so a new index
    // placed at a released one's address is not taken for it. The returned reference holds until
    // asked() is called with other ids or after the index changed.
    const bool same = !askedOf_.owner_before(index_) && !index_.owner_before(askedOf_);
    if (!same || ids != askedIds_) {
        asked_ = index_->asked(ids);
        askedIds_ = ids;
        askedOf_ = index_;
    }
    return asked_;
}

// Keeps the days last asked about, newest request first and without duplicates, for layOut() to
// pass on as the days worth keeping. Going backwards leaves a range in its natural order: 10 to 12
// puts 12, 11, 10 in front in turn, giving 10, 11, 12. Of a range longer than keptDays only the
// last keptDays days are entered.
void IcsCalendarStore::asking(qint64 first, qint64 last)
{
    for (qint64 day = last; day >= first && last - day < keptDays; --day) {
        recentDays_.removeOne(day);
        recentDays_.prepend(day);
    }
    recentDays_.resize(std::min(recentDays_.size(), keptDays));
}

// Merges the laid-out runs of all asked calendars by start through a heap holding one cursor per
// run, so reaching the limit does not require expanding every occurrence. Days without a layout
// add nothing to this answer: they are noted in wanted_, laid out in the background, and changed()
// then invites the caller to ask again.
void IcsCalendarStore::repeated(const IcsFolderIndex& index, const IcsFolderIndex::Asked& asked, qint64 from,
                                qint64 to, bool meetings, qsizetype limit, std::vector<IcsFolderIndex::Found>& out)
{
    if (to <= from || limit <= 0)
        return;
    // One run of a laid-out day, at its next start.
    struct Cursor {
        qint64 start;
        quint32 place;
        quint32 event;
        // Points into a layout owned by layouts_, not by the cursor. That holds because only
        // takeLayouts() and reset() change layouts_, and neither runs while the merge does.
        const qint32* next;
        const qint32* end;
        qint64 base;
    };
    // A priority queue puts its greatest element on top, so the comparison is reversed to bring up
    // the earliest start. Equal starts go by the calendar's place, then by the event's, which
    // keeps the order stable between calls.
    const auto later = [](const Cursor& a, const Cursor& b) {
        return a.start != b.start ? a.start > b.start : a.place != b.place ? a.place > b.place : a.event > b.event;
    };
    std::priority_queue<Cursor, std::vector<Cursor>, decltype(later)> heads(later);
    QTimeZone zone;
    qint64 first = 0;
    qint64 last = -1;
    for (const quint32 place : index.repeating()) {
        if (!asked[place])
            continue;
        const Calendar& calendar = index.calendars()[place];
        const IcsCalendarFile& file = *calendar.file;
        // Days are counted in each file's own local zone, so the range is worked out again
        // whenever the zone differs from the previous file's.
        if (file.local() != zone) {
            zone = file.local();
            first = IcsLayout::dayOf(from, zone);
            // `to` is not part of the range: one that ends exactly at midnight must not draw in
            // the following day.
            last = IcsLayout::dayOf(to - 1, zone);
            asking(first, last);
        }
        const std::shared_ptr<const IcsLayout> layout = layouts_.value(file.repetitionKey());
        for (qint64 day = first; day <= last; ++day) {
            const IcsLayout::Day* laid = layout ? layout->find(day) : nullptr;
            if (!laid) {
                // Keyed by the repetitions and not by the path, so calendars with alike repeating
                // events share one layout and their missing days gather in one entry.
                Wanted& wanted = wanted_[file.repetitionKey()];
                wanted.file = calendar.file;
                wanted.path = calendar.path;
                wanted.name = calendar.name;
                wanted.days.insert(day);
                continue;
            }
            // Seconds from the day's start. An occurrence the day before
            // holds too is taken there; meetings start after `from`.
            const qint64 low = meetings       ? std::max<qint64>(floorDiv(from - laid->from, 1000) + 1, 0)
                               : day == first ? std::numeric_limits<qint32>::min()
                                              : 0;
            // The first whole second at or after `to`. With `to` 10000 ms into the day it is 9 + 1
            // = 10, leaving out a start at second 10; with 10500 ms it is 10 + 1 = 11, letting
            // that start in.
            const qint64 high = floorDiv(to - laid->from - 1, 1000) + 1;
            for (const IcsLayout::Run& run : laid->runs) {
                if (meetings && file.allDay(run.event))
                    continue;
                const auto begin = std::lower_bound(run.starts.cbegin(), run.starts.cend(), low);
                const auto end = std::lower_bound(begin, run.starts.cend(), high);
                if (begin != end)
                    heads.push({laid->from + qint64(*begin) * 1000, place, run.event, &*begin,
                                &*begin + (end - begin), laid->from});
            }
        }
    }
    qsizetype taken = 0;
    qint64 lastStart = 0;
    while (!heads.empty()) {
        Cursor head = heads.top();
        // Meetings starting together with the last go with it, as the
        // warnings page through them.
        if (taken >= limit && (!meetings || head.start != lastStart)) {
            if (!meetings)
                say(IcsFolderIndex::untold(toldAsked_[QString()], QStringLiteral("календари"),
                                           {QStringLiteral("повторений за раз больше %1, лишние не показаны")
                                                .arg(answerLimit)}));
            break;
        }
        heads.pop();
        const IcsCalendarFile& file = *index.calendars()[head.place].file;
        const qint64 end = file.endOf(head.event, head.start);
        // On the first day starts are taken from before midnight on, as such an occurrence may
        // reach into the range. Those over before `from` are dropped here and do not count towards
        // the limit.
        if (meetings || overlaps(head.start, end, from, to)) {
            out.push_back({{head.start, end, head.event}, head.place});
            lastStart = head.start;
            ++taken;
        }
        // The run goes back into the heap at its next start, so it has at most one cursor there.
        if (++head.next != head.end) {
            head.start = head.base + qint64(*head.next) * 1000;
            heads.push(head);
        }
    }
    // Called after the merge has finished with the cursors, and also when the limit cut the answer
    // short, so the missing days are asked for either way.
    layOut();
}

// The limit applies to the repetitions alone; events that happen once are all taken.
QList<CalendarEvent> IcsCalendarStore::events(const QDateTime& from, const QDateTime& to,
                                              const QStringList& calendarIds)
{
    refresh();
    const std::shared_ptr<const IcsFolderIndex> index = index_;
    const IcsFolderIndex::Asked& wanted = asked(calendarIds);
    const qint64 begin = from.toMSecsSinceEpoch();
    const qint64 end = to.toMSecsSinceEpoch();
    std::vector<IcsFolderIndex::Found> found;
    index->singles(begin, end, wanted, found);
    repeated(*index, wanted, begin, end, false, answerLimit, found);
    return index->made(found, qsizetype(found.size()));
}

// Both sources are asked for up to `count` meetings, since either alone might supply the whole
// answer. The joined list is cut to `count` at the end.
QList<CalendarEvent> IcsCalendarStore::meetings(const QDateTime& after, const QDateTime& before,
                                                const QStringList& calendarIds, qsizetype count)
{
    refresh();
    const std::shared_ptr<const IcsFolderIndex> index = index_;
    const IcsFolderIndex::Asked& wanted = asked(calendarIds);
    const qint64 begin = after.toMSecsSinceEpoch();
    const qint64 end = before.toMSecsSinceEpoch();
    std::vector<IcsFolderIndex::Found> found;
    index->singleMeetings(begin, end, count, wanted, found);
    repeated(*index, wanted, begin, end, true, count, found);
    return index->made(found, count);
}

// What a layout made of a file's repetitions, and said of them.
struct IcsCalendarStore::Laid {
    QByteArray key;
    QString path;
    QString name;
    std::shared_ptr<const IcsLayout> layout;
    QStringList problems;
};

// One layout runs at a time. Days asked for meanwhile collect in wanted_, and takeLayouts() calls
// this again to take them up.
void IcsCalendarStore::layOut()
{
    if (laying_ || !opened_)
        return;
    struct Job {
        Wanted wanted;
        std::shared_ptr<const IcsLayout> before;
        std::vector<qint64> days;
        std::vector<IcsCalendarFile::DayWalk> walks;
    };
    std::vector<Job> jobs;
    for (auto it = wanted_.cbegin(); it != wanted_.cend(); ++it) {
        // Days asked for while the last layout was under way may be in now.
        Job job{*it, layouts_.value(it.key()), {}, {}};
        std::copy_if(it->days.cbegin(), it->days.cend(), std::back_inserter(job.days),
                     [&job](qint64 day) { return !job.before || !job.before->find(day); });
        if (!job.days.empty())
            jobs.push_back(std::move(job));
    }
    wanted_.clear();
    if (jobs.empty())
        return;
    laying_ = true;
    const std::vector<qint64> kept(recentDays_.cbegin(), recentDays_.cend());
    // Each job shares ownership of its file and earlier layout, so both outlive a replacement of
    // the index or of layouts_ during the work.
    reader_.start([this, jobs = std::move(jobs), kept, generation = generation_]() mutable {
        for (Job& job : jobs)
            job.walks = job.wanted.file->walks(job.before.get(), job.days);
        // Each rule's first day first, side by side across the files; a rule
        // given up there is walked over no other day.
        for (const bool firsts : {true, false}) {
            // With rules A and B over days 1 to 3, the first round walks A1 and B1. If A1 is not
            // done in time, the second walks only B2 and B3, so a slow rule costs its budget once
            // and not once a day.
            std::vector<IcsWalks::Walk> round;
            std::vector<IcsCalendarFile::DayWalk*> from;
            for (Job& job : jobs) {
                for (IcsCalendarFile::DayWalk& w : job.walks) {
                    const IcsCalendarFile::DayWalk& earliest = *std::find_if(
                        job.walks.cbegin(), job.walks.cend(), [&w](const IcsCalendarFile::DayWalk& o) {
                            return o.repetition == w.repetition && o.rule == w.rule;
                        });
                    const bool isFirst = &earliest == &w;
                    // The first walk's state is read in the second round only, when it has been
                    // moved back into its job; during the first round it may be moved out.
                    if (isFirst != firsts || (!firsts && earliest.walk.state != IcsWalks::Walk::State::done))
                        continue;
                    round.push_back(std::move(w.walk));
                    from.push_back(&w);
                }
            }
            // The store is going: nothing more is walked.
            if (stop_)
                round.clear();
            IcsWalks::run(round, IcsCalendarFile::instanceLimit, IcsCalendarFile::layoutBudget);
            // laidOut() reads the walks from the jobs, so each goes back to where it came from.
            // `from` matches `round` by index, and its pointers hold because job.walks is not
            // resized in between.
            for (std::size_t i = 0; i < round.size(); ++i)
                from[i]->walk = std::move(round[i]);
        }
        auto laid = std::make_shared<std::vector<Laid>>();
        for (Job& job : jobs) {
            Laid made{job.wanted.file->repetitionKey(), job.wanted.path, job.wanted.name, {}, {}};
            made.layout = job.wanted.file->laidOut(job.before.get(), job.days, kept, job.walks, made.problems);
            laid->push_back(std::move(made));
        }
        // Dropped when the store is gone by then; its destructor waits for this job.
        MainThread::post(this, [this, laid, generation] { takeLayouts(generation, *laid); });
    });
}

void IcsCalendarStore::takeLayouts(quint64 generation, std::vector<Laid>& laid)
{
    // Cleared even for a stale result: otherwise the layOut() below would return at once and no
    // day would be laid out again after a reset().
    laying_ = false;
    const bool current = generation == generation_;
    if (current) {
        // Repetitions no calendar of the folder has any more are let go.
        QSet<QByteArray> held;
        for (const quint32 place : index_->repeating())
            held.insert(index_->calendars()[place].file->repetitionKey());
        for (auto it = layouts_.begin(); it != layouts_.end();) {
            if (held.contains(it.key())) {
                ++it;
            } else {
                // Moved out before the entry is erased, so that a large layout is destroyed on the
                // worker and not by erase() here.
                retire(std::move(*it));
                it = layouts_.erase(it);
            }
        }
        QList<QStringList> said;
        for (Laid& l : laid) {
            said << IcsFolderIndex::untold(toldAsked_[l.path], l.name, l.problems);
            // A key seen for the first time yields a null pointer, which retire() ignores.
            retire(std::exchange(layouts_[l.key], std::move(l.layout)));
        }
        sayAtMost(said);
    }
    // Starts on the days that gathered during this layout before changed() is emitted, as
    // listeners may ask for still more.
    layOut();
    if (current) {
        telling_ = true;
        Q_EMIT changed();
        telling_ = false;
    }
}

// Without `dueFrom` there is no lower bound, so long overdue to-dos are included. The list is
// taken now, and later changes to the index do not alter the answer.
void IcsCalendarStore::fetchIncompleteReminders(const std::optional<QDateTime>& dueFrom, const QDateTime& dueTo,
                                                RemindersAnswer answer)
{
    refresh();
    const QList<CalendarReminder> found =
        index_->dueTodos(dueFrom ? std::optional<qint64>(dueFrom->toMSecsSinceEpoch()) : std::nullopt,
                         dueTo.toMSecsSinceEpoch());
    // Reminders answer on a later turn, as callers of any store must expect.
    scheduler_.post(0, this, [answer = std::move(answer), found] { answer(found); });
}

std::optional<QString> IcsCalendarStore::saveEvent(CalendarEvent& event)
{
    // Set in the caller's own event, so it knows the identity of what was saved. It stays set when
    // the write fails, and another save replaces it.
    event.uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QDateTime now = clock_.now();
    const QTimeZone zone = clock_.timeZone();
    return rewrite(event.calendarId,
                   [&](icalcomponent* calendar) { return IcsEdits::withEvent(calendar, event, now, zone); });
}

std::optional<QString> IcsCalendarStore::saveReminder(CalendarReminder& reminder)
{
    reminder.uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QDateTime now = clock_.now();
    return rewrite(reminder.calendarId,
                   [&](icalcomponent* calendar) { return IcsEdits::withReminder(calendar, reminder, now); });
}

std::optional<QString> IcsCalendarStore::complete(const CalendarReminder& reminder, const QDateTime& when)
{
    return rewrite(reminder.calendarId,
                   [&](icalcomponent* calendar) { return IcsEdits::withCompleted(calendar, reminder.uid, when); });
}

std::optional<QString> IcsCalendarStore::rewrite(const QString& calendarId, const Edit& edit)
{
    if (!opened_)
        return QStringLiteral("папка календарей не открывается");
    const Calendar* found = calendarId.isEmpty() ? nullptr : index_->find(calendarId);
    if (!found)
        return QStringLiteral("календарь не найден");
    // Worked on as a copy, so a calendar in the shared index is not changed in place. keep() below
    // may release the index `found` points into, so `found` is not read after it.
    Calendar calendar = *found;
    const std::optional<QString> error = rewrite(calendar, edit);
    // What was read or written here, also on the way to a failure.
    if (calendar.file != found->file || calendar.stamp != found->stamp ||
        calendar.writable != found->writable)
        keep(calendar);
    return error;
}

std::optional<QString> IcsCalendarStore::rewrite(Calendar& calendar, const Edit& edit)
{
    // The file is read as it is now, so the write keeps whatever changed on
    // disk since the last look; a look under way does not bring its older
    // read in after it.
    const QTimeZone zone = clock_.timeZone();
    QList<QStringList> said;
    IcsReader::Read current = IcsReader::file(calendar.path);
    // The file is interpreted again only when it changed on disk or the local zone did.
    // IcsFolderScan::keep() takes over the tree it is given, so it gets a clone and the original
    // remains for the edit.
    if (current.stamp != calendar.stamp || calendar.zone != zone.id()) {
        IcsReader::Read copy;
        copy.stamp = current.stamp;
        copy.refused = current.refused;
        copy.error = current.error;
        if (current.calendar)
            copy.calendar.reset(icalcomponent_new_clone(current.calendar.get()));
        IcsFolderScan::keep(calendar, std::move(copy), zone, said);
    }
    // Emptied as it is logged, so the lines are written even on an early return below and are not
    // repeated after the write.
    say(std::exchange(said, {}));
    if (!calendar.file || !current.calendar)
        return QStringLiteral("файл календаря не читается");
    // Checked again just before writing, as permissions may have changed since the last look.
    calendar.writable = IcsFolderScan::writable(calendar.path);
    if (!calendar.canWrite())
        return QStringLiteral("календарь только для чтения");
    const std::optional<QByteArray> text = edit(current.calendar.get());
    if (!text)
        return QStringLiteral("запись не найдена");
    if (!AtomicFile::write(calendar.path, *text))
        return QStringLiteral("не записалось");
    // What was written is what the file holds now.
    IcsReader::Read written = IcsReader::text(*text);
    // With the stamp of the file just written, the next rewrite finds the calendar up to date and
    // need not interpret the file again.
    struct stat status {};
    if (::stat(QFile::encodeName(calendar.path).constData(), &status) == 0)
        written.stamp = IcsReader::Stamp::of(status);
    IcsFolderScan::keep(calendar, std::move(written), zone, said);
    say(said);
    return std::nullopt;
}

bool IcsCalendarStore::open(const QString& calendarId, const QString& uid)
{
    refresh();
    const Calendar* found = index_->find(calendarId);
    if (!found || !found->file)
        return false;
    // Read as it is now: the calendar keeps no more of its file than it shows.
    const IcsReader::Read current = IcsReader::file(found->path);
    const std::optional<QByteArray> item =
        current.calendar ? IcsEdits::itemCalendar(current.calendar.get(), uid) : std::nullopt;
    if (!item)
        return false;

    // The handler reads the file after we hand it over: it stays a while,
    // and older ones go.
    const std::optional<QString> runtime = AppPaths::runtimeFolder();
    // Without a runtime folder this path is meaningless, but the check that follows returns before
    // anything uses it.
    const QString folder = runtime.value_or(QString()) + QStringLiteral("/kestrova-calendar");
    if (!runtime || !AppPaths::ensureFolder(folder))
        return false;
    const QDateTime now = clock_.now();
    for (const QFileInfo& old : FolderListing::entries(folder, {}, u".ics", QDir::Files))
        if (old.lastModified().secsTo(now) > openedItemLifeSeconds)
            QFile::remove(old.filePath());
    QTemporaryFile file(folder + QStringLiteral("/item-XXXXXX.ics"));
    // The file must outlive this object for the handler to read it, so the failure path below has
    // to remove it by hand.
    file.setAutoRemove(false);
    // A short write counts as a failure, so the handler is not given a truncated item.
    if (!file.open() || file.write(*item) != item->size() || !file.flush()) {
        file.remove();
        return false;
    }
    file.close();
    return workspace_.openUrl(QUrl::fromLocalFile(file.fileName()));
}

// The index becomes an empty one, not null, because questions use it without a check. looking_ and
// laying_ stay as they are: those jobs still run, and their results are dropped by the new
// generation when they arrive.
void IcsCalendarStore::reset()
{
    retire(std::exchange(index_, std::make_shared<const IcsFolderIndex>()));
    for (std::shared_ptr<const IcsLayout>& layout : layouts_)
        retire(std::move(layout));
    layouts_.clear();
    wanted_.clear();
    keptDuringLook_.clear();
    ++generation_;
}

void IcsCalendarStore::watch(const QString& folder, const QSet<QString>& names)
{
    if (folder.isEmpty())
        return;
    // A folder already watched only gets its new set of names. One that could not be watched is
    // not entered, so the next look tries it again.
    if (const auto watched = watches_.constFind(folder); watched != watches_.cend()) {
        names_[*watched] = names;
        return;
    }
    const FileEvents::Added added = fileEvents_->add(folder, folderChanges);
    if (!added.watch) {
        DebugLog::write(tag, "за папкой не уследить:", folder, added.error);
        return;
    }
    watches_.insert(folder, *added.watch);
    names_.insert(*added.watch, names);
}

void IcsCalendarStore::watchFolders(const IcsFolderScan& scan)
{
    for (auto it = watches_.begin(); it != watches_.end();) {
        if (it.key() != scan.folder && !scan.linkedFolders.contains(it.key())) {
            names_.remove(*it);
            fileEvents_->remove(*it);
            it = watches_.erase(it);
        } else {
            ++it;
        }
    }
    watch(scan.folder, {});
    // A link that leads back into the calendar folder is passed over: its names would replace the
    // empty set given above and narrow the watch to those files.
    for (auto it = scan.linkedFolders.cbegin(); it != scan.linkedFolders.cend(); ++it)
        if (it.key() != scan.folder)
            watch(it.key(), *it);
}

void IcsCalendarStore::fileEvent(const FileEvent& event)
{
    // Events were lost, so there is no telling which files changed, and the folder is looked at
    // whatever the names.
    if (event.change == FileChange::overflow) {
        noticeChange();
        return;
    }
    const auto names = names_.constFind(event.watch);
    // An event of a watch already removed by watchFolders() may still arrive.
    if (names == names_.cend())
        return;
    // An event without a name cannot be matched to a file, so it counts. An empty set stands for
    // any calendar file; a linked folder counts only the names linked to.
    if (event.name.isEmpty() || (names->isEmpty() ? IcsFolderScan::calendarName(event.name) : names->contains(event.name)))
        noticeChange();
}

void IcsCalendarStore::noticeChange()
{
    // The wait gives a file time to be finished when its first event comes in the middle of a
    // write.
    settle_ = scheduler_.after(settleSeconds, [this] { refresh(); });
}
