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
#include "tabs/calendar/IcsFolderScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUuid>

#include <sys/stat.h>

#include <algorithm>

namespace {

const QString tag = QStringLiteral("calendar");
// Items handed to the desktop's calendar application live this long.
constexpr qint64 openedItemLifeSeconds = 3600;
// What shows a calendar changed in a watched folder.
constexpr unsigned folderChanges =
    FileChange::created | FileChange::deleted | FileChange::movedFrom | FileChange::movedTo | FileChange::written;

} // namespace

QString IcsCalendarStore::standardFolder()
{
    return AppPaths::dataFolder() + QStringLiteral("/Calendars");
}

QString IcsCalendarStore::ownTitle()
{
    return QStringLiteral("Кот");
}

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
    ownToMake_ = true;
    watch(QFileInfo(folder_).canonicalFilePath(), {});
    return true;
}

CalendarAccess IcsCalendarStore::access(Entity) const
{
    return opened_ ? CalendarAccess::fullAccess : CalendarAccess::notDetermined;
}

void IcsCalendarStore::requestAccess(Entity, AccessAnswer answer)
{
    // Nobody is asked here: the folder opens or not, and each request tries again.
    if (!opened_)
        openFolder();
    scheduler_.post(0, this, [answer = std::move(answer), granted = opened_, error = openError_] {
        answer(granted, error);
    });
}

void IcsCalendarStore::refresh()
{
    if (!opened_ || telling_)
        return;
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
    reader_.start([this, base = index_, zone, own, generation = generation_] {
        QStringList made;
        if (!own.isEmpty() && !QFileInfo::exists(own)) {
            // A folder linked out of the data folder is read, never written
            // into unasked: it may be any folder of the system's.
            if (AppPaths::leavesDataFolder(own))
                made << QStringLiteral(
                    "папка календарей ведёт за пределы папки данных — календарь «Кот» в ней не завожу");
            else if (!AtomicFile::write(own, IcsCalendarFile::emptyCalendar(ownTitle())))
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
    if (generation != generation_) {
        if (again_)
            look();
        return;
    }
    // A folder of thousands of broken files would take the log, and the main
    // thread writing it, for itself.
    say(scan.said.first(std::min(scan.said.size(), saidAtMost)));
    if (scan.said.size() > saidAtMost)
        DebugLog::write(tag, "о прочих календарях в журнал не пишу, строк:", scan.said.size() - saidAtMost);
    const bool news = bool(scan.index);
    if (news) {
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

void IcsCalendarStore::retire(std::shared_ptr<const IcsFolderIndex> index)
{
    // Its calendars are many in a large folder: they are let go there, not here.
    if (index.use_count() == 1)
        reader_.start([index = std::move(index)] {});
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

QString IcsCalendarStore::defaultCalendar(Entity)
{
    refresh();
    const Calendar* own = index_->find(QFileInfo(ownPath()).canonicalFilePath());
    return own && own->file ? own->path : QString();
}

const IcsFolderIndex::Asked& IcsCalendarStore::asked(const QStringList& ids)
{
    const bool same = !askedOf_.owner_before(index_) && !index_.owner_before(askedOf_);
    if (!same || ids != askedIds_) {
        asked_ = index_->asked(ids);
        askedIds_ = ids;
        askedOf_ = index_;
    }
    return asked_;
}

void IcsCalendarStore::repeated(const IcsFolderIndex& index, const IcsFolderIndex::Asked& asked,
                                const Repeated& ask, std::vector<IcsFolderIndex::Found>& out)
{
    QList<Calendar> gaveUp;
    for (const quint32 place : index.repeating()) {
        if (!asked[place])
            continue;
        const Calendar& calendar = index.calendars()[place];
        const bool damaged = calendar.file->damaged();
        std::vector<IcsCalendarFile::Occurrence> found;
        QStringList problems;
        ask(*calendar.file, found, problems);
        say(IcsFolderIndex::untold(toldAsked_[calendar.path], calendar.name, problems));
        for (const IcsCalendarFile::Occurrence& o : found)
            out.push_back({o, place});
        // A rule given up makes the calendar read-only: listed so from now on.
        if (!damaged && calendar.file->damaged())
            gaveUp << calendar;
    }
    for (const Calendar& calendar : std::as_const(gaveUp))
        keep(calendar);
}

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
    repeated(
        *index, wanted,
        [&](const IcsCalendarFile& file, std::vector<IcsCalendarFile::Occurrence>& out,
            QStringList& problems) { file.repetitions(begin, end, out, problems); },
        found);
    return index->made(found, qsizetype(found.size()));
}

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
    repeated(
        *index, wanted,
        [&](const IcsCalendarFile& file, std::vector<IcsCalendarFile::Occurrence>& out,
            QStringList& problems) { file.repeatedMeetings(begin, end, out, problems); },
        found);
    return index->made(found, count);
}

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
    event.uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QDateTime now = clock_.now();
    return rewrite(event.calendarId, [&](const IcsCalendarFile& file) { return file.withEvent(event, now); });
}

std::optional<QString> IcsCalendarStore::saveReminder(CalendarReminder& reminder)
{
    reminder.uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QDateTime now = clock_.now();
    return rewrite(reminder.calendarId, [&](const IcsCalendarFile& file) { return file.withReminder(reminder, now); });
}

std::optional<QString> IcsCalendarStore::complete(const CalendarReminder& reminder, const QDateTime& when)
{
    return rewrite(reminder.calendarId,
                   [&](const IcsCalendarFile& file) { return file.withCompleted(reminder.uid, when); });
}

std::optional<QString> IcsCalendarStore::rewrite(
    const QString& calendarId, const std::function<std::optional<QByteArray>(const IcsCalendarFile&)>& edit)
{
    if (!opened_)
        return QStringLiteral("папка календарей не открывается");
    const Calendar* found = calendarId.isEmpty() ? nullptr : index_->find(calendarId);
    if (!found)
        return QStringLiteral("календарь не найден");
    Calendar calendar = *found;
    const std::optional<QString> error = rewrite(calendar, edit);
    // What was read or written here, also on the way to a failure.
    if (calendar.file != found->file || calendar.stamp != found->stamp ||
        calendar.writable != found->writable)
        keep(calendar);
    return error;
}

std::optional<QString>
IcsCalendarStore::rewrite(Calendar& calendar,
                          const std::function<std::optional<QByteArray>(const IcsCalendarFile&)>& edit)
{
    // Whatever changed on disk since the last read is read now, so the write
    // keeps it; a look under way does not bring its older read in after it.
    const QByteArray path = QFile::encodeName(calendar.path);
    const QTimeZone zone = clock_.timeZone();
    struct stat status {};
    QList<QStringList> said;
    if (::stat(path.constData(), &status) != 0 || IcsReader::Stamp::of(status) != calendar.stamp ||
        calendar.zone != zone.id())
        IcsFolderScan::keep(calendar, IcsReader::file(calendar.path), zone, said);
    say(std::exchange(said, {}));
    if (!calendar.file)
        return QStringLiteral("файл календаря не читается");
    calendar.writable = IcsFolderScan::writable(calendar.path);
    if (!calendar.canWrite())
        return QStringLiteral("календарь только для чтения");
    const std::optional<QByteArray> text = edit(*calendar.file);
    if (!text)
        return QStringLiteral("запись не найдена");
    if (!AtomicFile::write(calendar.path, *text))
        return QStringLiteral("не записалось");
    // What was written is what the file holds now.
    IcsReader::Read written = IcsReader::text(*text);
    if (::stat(path.constData(), &status) == 0)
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
    const std::optional<QByteArray> item = found->file->itemCalendar(uid);
    if (!item)
        return false;

    // The handler reads the file after we hand it over: it stays a while,
    // and older ones go.
    const std::optional<QString> runtime = AppPaths::runtimeFolder();
    const QString folder = runtime.value_or(QString()) + QStringLiteral("/kestrova-calendar");
    if (!runtime || !AppPaths::ensureFolder(folder))
        return false;
    const QDateTime now = clock_.now();
    for (const QFileInfo& old : FolderListing::entries(folder, {}, u".ics", QDir::Files))
        if (old.lastModified().secsTo(now) > openedItemLifeSeconds)
            QFile::remove(old.filePath());
    QTemporaryFile file(folder + QStringLiteral("/item-XXXXXX.ics"));
    file.setAutoRemove(false);
    if (!file.open() || file.write(*item) != item->size() || !file.flush()) {
        file.remove();
        return false;
    }
    file.close();
    return workspace_.openUrl(QUrl::fromLocalFile(file.fileName()));
}

void IcsCalendarStore::reset()
{
    retire(std::exchange(index_, std::make_shared<const IcsFolderIndex>()));
    keptDuringLook_.clear();
    ++generation_;
}

void IcsCalendarStore::watch(const QString& folder, const QSet<QString>& names)
{
    if (folder.isEmpty())
        return;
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
    for (auto it = scan.linkedFolders.cbegin(); it != scan.linkedFolders.cend(); ++it)
        if (it.key() != scan.folder)
            watch(it.key(), *it);
}

void IcsCalendarStore::fileEvent(const FileEvent& event)
{
    if (event.change == FileChange::overflow) {
        noticeChange();
        return;
    }
    const auto names = names_.constFind(event.watch);
    if (names == names_.cend())
        return;
    if (event.name.isEmpty() || (names->isEmpty() ? IcsFolderScan::calendarName(event.name) : names->contains(event.name)))
        noticeChange();
}

void IcsCalendarStore::noticeChange()
{
    settle_ = scheduler_.after(settleSeconds, [this] { refresh(); });
}
