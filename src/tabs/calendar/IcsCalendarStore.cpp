#include "tabs/calendar/IcsCalendarStore.h"

#include "platform/core/MainThread.h"
#include "platform/desktop/Workspace.h"
#include "platform/files/FolderListing.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/AtomicFile.h"
#include "platform/time/Clock.h"
#include "tabs/calendar/IcsCalendarFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

namespace {

const QString tag = QStringLiteral("calendar");
// The end of a calendar file's name, letter case aside.
constexpr QStringView icsEnd = u".ics";
// Items handed to the desktop's calendar application live this long.
constexpr qint64 openedItemLifeSeconds = 3600;

// Writable for us and not marked read-only: the mode bits count even for a
// user the system would let write anyway.
bool writable(const QString& path)
{
    const QFileInfo info(path);
    return info.isWritable() &&
           (info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

QString fileTitle(const QFileInfo& file)
{
    QString name = file.fileName();
    name.chop(4); // ".ics"
    return name;
}

QString notRegular()
{
    return QStringLiteral("не обычный файл, не читаю");
}

QString tooLarge()
{
    return QStringLiteral("больше %1 МБ, не читаю").arg(IcsCalendarStore::sizeLimit / (1024 * 1024));
}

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
                                   QObject* parent)
    : CalendarStore(parent)
    , folder_(std::move(folder))
    , clock_(clock)
    , scheduler_(scheduler)
    , workspace_(workspace)
{
    // One file after another: the first calendars come soonest.
    reader_.setMaxThreadCount(1);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &IcsCalendarStore::noticeChange);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &IcsCalendarStore::noticeChange);
    if (!openFolder())
        DebugLog::write(tag, "папка календарей не открылась:", openError_);
}

IcsCalendarStore::~IcsCalendarStore()
{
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
    if (!QFileInfo::exists(ownPath()) && !AtomicFile::write(ownPath(), IcsCalendarFile::emptyCalendar(ownTitle())))
        DebugLog::write(tag, "календарь «Кот» не создался");
    watch();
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

IcsCalendarStore::Stamp IcsCalendarStore::stampOf(const struct stat& status)
{
    return {quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

void IcsCalendarStore::refresh()
{
    if (!opened_)
        return;
    const QByteArray zone = clock_.timeZone().id();
    QStringList order;
    QHash<QString, Entry> files;
    QStringList oversized;
    // Devices and pipes too, to say why they are left out.
    const QFileInfoList listed =
        FolderListing::entries(folder_, {}, icsEnd, QDir::Files | QDir::System | QDir::Readable, QDir::Name);
    for (const QFileInfo& listedFile : listed) {
        const QString path = listedFile.canonicalFilePath();
        if (path.isEmpty() || order.contains(path))
            continue;
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) != 0)
            continue;
        if (!S_ISREG(status.st_mode)) {
            logProblems(path, {notRegular()}, listedFile.fileName());
            continue;
        }
        if (status.st_size > sizeLimit) {
            logProblems(path, {tooLarge()}, listedFile.fileName());
            oversized << listedFile.fileName();
            continue;
        }
        const Stamp stamp = stampOf(status);
        Entry entry = files_.value(path);
        entry.title = fileTitle(listedFile);
        if (entry.stamp != stamp || entry.zone != zone)
            beginRead(path, entry.title, stamp, zone);
        entry.writable = entry.file && !entry.file->damaged() && writable(path) && writable(QFileInfo(path).path());
        order << path;
        files.insert(path, std::move(entry));
    }
    order_ = std::move(order);
    files_ = std::move(files);
    oversized_ = std::move(oversized);
}

void IcsCalendarStore::beginRead(const QString& path, const QString& title, const Stamp& stamp, const QByteArray& zone)
{
    const auto under = reading_.constFind(path);
    if (under != reading_.cend() && under->stamp == stamp && under->zone == zone)
        return;
    const Asked asked{stamp, zone};
    reading_.insert(path, asked);
    reader_.start([this, path, title, asked, local = clock_.timeZone()] {
        Read done = read(path, title, local, asked.stamp);
        // Dropped when the store is gone by then; its destructor waits for this job.
        MainThread::post(this, [this, path, asked, done] { takeRead(path, asked, done); });
    });
}

IcsCalendarStore::Read IcsCalendarStore::read(const QString& path, const QString& title, const QTimeZone& zone,
                                              const Stamp& asked)
{
    Read done{asked, nullptr, {}};
    // Not waiting for a writer, should a pipe have taken the file's place.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return done;
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return done;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return done;
    done.stamp = stampOf(status);
    if (!S_ISREG(status.st_mode)) {
        done.problems << notRegular();
        return done;
    }
    // The file may grow as it is read: the limit holds for what is read.
    QByteArray text;
    if (status.st_size <= sizeLimit) {
        text = file.read(status.st_size + 1);
        if (text.size() > status.st_size)
            text += file.read(sizeLimit + 1 - text.size());
    }
    if (status.st_size > sizeLimit || text.size() > sizeLimit) {
        done.problems << tooLarge();
        return done;
    }
    done.file = IcsCalendarFile::parse(text, path, title, zone, done.problems);
    return done;
}

void IcsCalendarStore::takeRead(const QString& path, const Asked& asked, Read done)
{
    const auto under = reading_.constFind(path);
    if (under == reading_.cend() || under->stamp != asked.stamp || under->zone != asked.zone)
        return;
    reading_.erase(under);
    keep(path, asked.zone, std::move(done));
    if (reading_.isEmpty())
        Q_EMIT changed();
}

void IcsCalendarStore::keep(const QString& path, const QByteArray& zone, Read done)
{
    if (!done.file)
        DebugLog::write(tag, "календарь не читается, пропускаю:", QFileInfo(path).fileName());
    logProblems(path, done.problems);
    Entry& entry = files_[path];
    entry.stamp = done.stamp;
    entry.zone = zone;
    entry.file = std::move(done.file);
    entry.writable = entry.file && !entry.file->damaged() && writable(path) && writable(QFileInfo(path).path());
}

void IcsCalendarStore::logProblems(const QString& path, const QStringList& problems, const QString& name)
{
    const QString shown = (name.isEmpty() ? QFileInfo(path).fileName() : name) + QLatin1Char(':');
    QStringList& told = told_[path];
    for (const QString& problem : problems) {
        if (told.contains(problem))
            continue;
        told << problem;
        DebugLog::write(tag, shown, problem);
    }
}

QList<CalendarInfo> IcsCalendarStore::calendars()
{
    refresh();
    QList<CalendarInfo> result;
    for (const QString& path : std::as_const(order_)) {
        const Entry& entry = files_[path];
        if (!entry.file)
            continue;
        CalendarInfo info = entry.file->info();
        info.writable = entry.writable;
        result << info;
    }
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
    QList<CalendarEvent> result;
    for (const QString& path : std::as_const(order_)) {
        const Entry& entry = files_[path];
        if (!entry.file || !calendarIds.contains(path))
            continue;
        QStringList problems;
        ask(*entry.file, result, problems);
        logProblems(path, problems);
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
    refresh();
    auto found = files_.constFind(calendarId);
    if (calendarId.isEmpty() || found == files_.cend())
        return QStringLiteral("календарь не найден");
    // Whatever changed on disk since the last read is read now, so the write
    // keeps it; the read under way is not waited for, and its answer not taken.
    if (const auto under = reading_.constFind(calendarId); under != reading_.cend()) {
        const Asked asked = *under;
        reading_.erase(under);
        keep(calendarId, asked.zone, read(calendarId, found->title, clock_.timeZone(), asked.stamp));
        found = files_.constFind(calendarId);
    }
    if (!found->file)
        return QStringLiteral("файл календаря не читается");
    if (!found->writable)
        return QStringLiteral("календарь только для чтения");
    const std::optional<QByteArray> text = edit(*found->file);
    if (!text)
        return QStringLiteral("запись не найдена");
    if (!AtomicFile::write(calendarId, *text))
        return QStringLiteral("не записалось");
    // What was written is what the file holds now.
    Read written;
    struct stat status {};
    if (::stat(QFile::encodeName(calendarId).constData(), &status) == 0)
        written.stamp = stampOf(status);
    written.file = IcsCalendarFile::parse(*text, calendarId, found->title, clock_.timeZone(), written.problems);
    keep(calendarId, clock_.timeZone().id(), std::move(written));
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
    for (const QFileInfo& old : FolderListing::entries(folder, {}, icsEnd, QDir::Files))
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
    reading_.clear();
}

void IcsCalendarStore::watch()
{
    if (!watcher_.directories().contains(folder_))
        watcher_.addPath(folder_);
    // A file replaced by a rename is no longer watched: watch its successor.
    const QStringList watched = watcher_.files();
    for (const QFileInfo& file : FolderListing::entries(folder_, {}, icsEnd, QDir::Files))
        if (!watched.contains(file.filePath()))
            watcher_.addPath(file.filePath());
}

void IcsCalendarStore::noticeChange()
{
    settle_ = scheduler_.after(settleSeconds, [this] {
        watch();
        // A file read anew announces itself once read.
        refresh();
        if (!reading())
            Q_EMIT changed();
    });
}
