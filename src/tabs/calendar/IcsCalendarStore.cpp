#include "tabs/calendar/IcsCalendarStore.h"

#include "platform/desktop/Workspace.h"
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

#include <sys/stat.h>

#include <algorithm>

namespace {

const QString tag = QStringLiteral("calendar");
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
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &IcsCalendarStore::noticeChange);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &IcsCalendarStore::noticeChange);
    if (!openFolder())
        DebugLog::write(tag, "папка календарей не открылась:", openError_);
}

IcsCalendarStore::~IcsCalendarStore() = default;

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

void IcsCalendarStore::refresh()
{
    if (!opened_)
        return;
    const QByteArray zone = clock_.timeZone().id();
    QStringList order;
    QHash<QString, Entry> files;
    const QFileInfoList listed =
        QDir(folder_).entryInfoList({QStringLiteral("*.ics")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& listedFile : listed) {
        const QString path = listedFile.canonicalFilePath();
        if (path.isEmpty() || order.contains(path))
            continue;
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) != 0)
            continue;
        const Stamp stamp{quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
                          qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
        Entry entry = files_.value(path);
        if (entry.stamp != stamp || entry.zone != zone) {
            QFile file(path);
            QStringList problems;
            entry = Entry{stamp, zone, nullptr, false};
            if (file.open(QIODevice::ReadOnly))
                entry.file = IcsCalendarFile::parse(file.readAll(), path, fileTitle(listedFile),
                                                    clock_.timeZone(), problems);
            if (!entry.file)
                DebugLog::write(tag, "календарь не читается, пропускаю:", QFileInfo(path).fileName());
            logProblems(path, problems);
        }
        entry.writable = entry.file && !entry.file->damaged() && writable(path) && writable(QFileInfo(path).path());
        order << path;
        files.insert(path, std::move(entry));
    }
    order_ = std::move(order);
    files_ = std::move(files);
}

void IcsCalendarStore::logProblems(const QString& path, const QStringList& problems)
{
    const QString name = QFileInfo(path).fileName() + QLatin1Char(':');
    QStringList& told = told_[path];
    for (const QString& problem : problems) {
        if (told.contains(problem))
            continue;
        told << problem;
        DebugLog::write(tag, name, problem);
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

QList<CalendarEvent> IcsCalendarStore::events(const QDateTime& from, const QDateTime& to,
                                              const QStringList& calendarIds)
{
    refresh();
    QList<CalendarEvent> result;
    for (const QString& path : std::as_const(order_)) {
        const Entry& entry = files_[path];
        if (!entry.file || !calendarIds.contains(path))
            continue;
        QStringList problems;
        entry.file->occurrences(from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch(), result, problems);
        logProblems(path, problems);
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const CalendarEvent& a, const CalendarEvent& b) { return a.start < b.start; });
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
    // Whatever changed on disk since the last look is read first, so the
    // write keeps it.
    refresh();
    const auto found = files_.constFind(calendarId);
    if (calendarId.isEmpty() || found == files_.cend())
        return QStringLiteral("календарь не найден");
    if (!found->file)
        return QStringLiteral("файл календаря не читается");
    if (!found->writable)
        return QStringLiteral("календарь только для чтения");
    const std::optional<QByteArray> text = edit(*found->file);
    if (!text)
        return QStringLiteral("запись не найдена");
    if (!AtomicFile::write(calendarId, *text))
        return QStringLiteral("не записалось");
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
    for (const QFileInfo& old : QDir(folder).entryInfoList({QStringLiteral("*.ics")}, QDir::Files))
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
}

void IcsCalendarStore::watch()
{
    if (!watcher_.directories().contains(folder_))
        watcher_.addPath(folder_);
    // A file replaced by a rename is no longer watched: watch its successor.
    const QStringList watched = watcher_.files();
    for (const QFileInfo& file : QDir(folder_).entryInfoList({QStringLiteral("*.ics")}, QDir::Files))
        if (!watched.contains(file.filePath()))
            watcher_.addPath(file.filePath());
}

void IcsCalendarStore::noticeChange()
{
    settle_ = scheduler_.after(settleSeconds, [this] {
        watch();
        Q_EMIT changed();
    });
}
