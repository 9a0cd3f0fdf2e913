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

bool IcsCalendarStore::Entry::canWrite() const
{
    return writable && file && !file->damaged();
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
    if (!QFileInfo::exists(ownPath())) {
        // A folder linked out of the data folder is read, never written into
        // unasked: it may be any folder of the system's.
        if (AppPaths::leavesDataFolder(ownPath()))
            DebugLog::write(tag, "папка календарей ведёт за пределы папки данных — календарь «Кот» в ней не завожу");
        else if (!AtomicFile::write(ownPath(), IcsCalendarFile::emptyCalendar(ownTitle())))
            DebugLog::write(tag, "календарь «Кот» не создался");
    }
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
    QHash<QString, IcsFolderScan::Known> known;
    known.reserve(files_.size());
    for (auto it = files_.cbegin(); it != files_.cend(); ++it)
        known.insert(it.key(), {it->stamp, it->zone, it->version});
    const QTimeZone zone = clock_.timeZone();
    reader_.start([this, known = std::move(known), zone, generation = generation_] {
        auto scan = std::make_shared<IcsFolderScan>(IcsFolderScan::of(folder_, known, zone, stop_));
        // Dropped when the store is gone by then; its destructor waits for this job.
        MainThread::post(this, [this, scan, generation, id = zone.id()] { takeLook(generation, id, *scan); });
    });
}

void IcsCalendarStore::takeLook(quint64 generation, const QByteArray& zone, IcsFolderScan& scan)
{
    looking_ = false;
    if (generation != generation_) {
        if (again_)
            look();
        return;
    }
    bool news = false;
    QStringList order;
    QHash<QString, Entry> files;
    order.reserve(scan.entries.size());
    files.reserve(scan.entries.size());
    for (IcsFolderScan::Entry& found : scan.entries) {
        Entry entry = files_.value(found.path);
        news = news || entry.name != found.name || entry.writable != found.writable;
        entry.name = found.name;
        entry.writable = found.writable;
        // Not what a write of ours has put there since the look began.
        if (found.read && found.version == entry.version) {
            keepFile(found.path, entry, found.stamp, std::move(found.file), found.refused, found.problems, zone);
            news = true;
        }
        order << found.path;
        files.insert(found.path, std::move(entry));
    }
    news = news || order != order_;
    order_ = std::move(order);
    files_ = std::move(files);
    watchFolders(scan);
    if (again_)
        look();
    if (news) {
        telling_ = true;
        Q_EMIT changed();
        telling_ = false;
    }
}

void IcsCalendarStore::keep(const QString& path, Entry& entry, IcsReader::Read read, const QByteArray& zone)
{
    QStringList problems;
    if (const QString problem = read.problem(); !problem.isEmpty())
        problems << problem;
    std::shared_ptr<IcsCalendarFile> file;
    if (read.calendar)
        file = IcsCalendarFile::of(std::move(read.calendar), path, IcsFolderScan::titleOf(entry.name), clock_.timeZone(), problems);
    keepFile(path, entry, read.stamp, std::move(file), read.refused, problems, zone);
}

void IcsCalendarStore::keepFile(const QString& path, Entry& entry, const IcsReader::Stamp& stamp,
                                std::shared_ptr<IcsCalendarFile> file, std::optional<UnreadCalendar::Why> refused,
                                const QStringList& problems, const QByteArray& zone)
{
    if (refused == UnreadCalendar::Why::notCalendar)
        DebugLog::write(tag, "календарь не читается, пропускаю:", entry.name);
    logProblems(path, entry.name, problems);
    entry.stamp = stamp;
    entry.zone = zone;
    entry.file = std::move(file);
    entry.refused = refused;
    entry.version = ++versions_;
}

void IcsCalendarStore::logProblems(const QString& path, const QString& name, const QStringList& problems)
{
    if (problems.isEmpty())
        return;
    QStringList& told = told_[path];
    for (const QString& problem : problems) {
        if (told.contains(problem))
            continue;
        told << problem;
        DebugLog::write(tag, name + QLatin1Char(':'), problem);
    }
}

QList<CalendarInfo> IcsCalendarStore::calendars()
{
    refresh();
    QList<CalendarInfo> result;
    result.reserve(order_.size());
    for (const QString& path : std::as_const(order_)) {
        const Entry& entry = files_[path];
        if (!entry.file)
            continue;
        CalendarInfo info = entry.file->info();
        info.writable = entry.canWrite();
        result << info;
    }
    return result;
}

QList<UnreadCalendar> IcsCalendarStore::unread() const
{
    QList<UnreadCalendar> result;
    for (const QString& path : order_)
        if (const Entry& entry = files_[path]; entry.refused)
            result << UnreadCalendar{entry.name, *entry.refused};
    return result;
}

QString IcsCalendarStore::defaultCalendar(Entity)
{
    refresh();
    const QString own = QFileInfo(ownPath()).canonicalFilePath();
    const auto found = files_.constFind(own);
    return found != files_.cend() && found->file ? own : QString();
}

QList<CalendarEvent> IcsCalendarStore::occurrencesOf(const QStringList& calendarIds, const Question& ask)
{
    refresh();
    const QSet<QString> asked(calendarIds.cbegin(), calendarIds.cend());
    QList<CalendarEvent> result;
    for (const QString& path : std::as_const(order_)) {
        const Entry& entry = files_[path];
        if (!entry.file || !asked.contains(path))
            continue;
        QStringList problems;
        ask(*entry.file, result, problems);
        logProblems(path, entry.name, problems);
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const CalendarEvent& a, const CalendarEvent& b) { return a.start < b.start; });
    return result;
}

QList<CalendarEvent> IcsCalendarStore::events(const QDateTime& from, const QDateTime& to,
                                              const QStringList& calendarIds)
{
    return occurrencesOf(calendarIds, [&](const IcsCalendarFile& file, QList<CalendarEvent>& out, QStringList& problems) {
        file.occurrences(from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch(), out, problems);
    });
}

QList<CalendarEvent> IcsCalendarStore::meetings(const QDateTime& after, const QDateTime& before,
                                                const QStringList& calendarIds, qsizetype count)
{
    QList<CalendarEvent> result =
        occurrencesOf(calendarIds, [&](const IcsCalendarFile& file, QList<CalendarEvent>& out, QStringList& problems) {
            file.meetings(after.toMSecsSinceEpoch(), before.toMSecsSinceEpoch(), count, out, problems);
        });
    result.resize(firstStarting(result, count, [](const CalendarEvent& e) { return e.start; }));
    return result;
}

void IcsCalendarStore::fetchIncompleteReminders(const std::optional<QDateTime>& dueFrom, const QDateTime& dueTo,
                                                RemindersAnswer answer)
{
    refresh();
    QList<CalendarReminder> found;
    const std::optional<qint64> from =
        dueFrom ? std::optional<qint64>(dueFrom->toMSecsSinceEpoch()) : std::nullopt;
    for (const QString& path : std::as_const(order_))
        if (const Entry& entry = files_[path]; entry.file)
            entry.file->incompleteTodos(from, dueTo.toMSecsSinceEpoch(), found);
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
    const auto found = files_.find(calendarId);
    if (calendarId.isEmpty() || found == files_.end())
        return QStringLiteral("календарь не найден");
    // Whatever changed on disk since the last read is read now, so the write
    // keeps it; a look under way does not bring its older read in after it.
    const QByteArray path = QFile::encodeName(calendarId);
    const QByteArray zone = clock_.timeZone().id();
    struct stat status {};
    if (::stat(path.constData(), &status) != 0 || IcsReader::Stamp::of(status) != found->stamp || found->zone != zone)
        keep(calendarId, *found, IcsReader::file(calendarId), zone);
    if (!found->file)
        return QStringLiteral("файл календаря не читается");
    found->writable = IcsFolderScan::writable(calendarId);
    if (!found->canWrite())
        return QStringLiteral("календарь только для чтения");
    const std::optional<QByteArray> text = edit(*found->file);
    if (!text)
        return QStringLiteral("запись не найдена");
    if (!AtomicFile::write(calendarId, *text))
        return QStringLiteral("не записалось");
    // What was written is what the file holds now.
    IcsReader::Read written = IcsReader::text(*text);
    if (::stat(path.constData(), &status) == 0)
        written.stamp = IcsReader::Stamp::of(status);
    keep(calendarId, *found, std::move(written), zone);
    return std::nullopt;
}

bool IcsCalendarStore::open(const QString& calendarId, const QString& uid)
{
    refresh();
    const auto found = files_.constFind(calendarId);
    if (found == files_.cend() || !found->file)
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
    order_.clear();
    files_.clear();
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
