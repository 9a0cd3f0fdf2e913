/*
 * Keeps the set of partial files in the folder and works out what became of each one that
 * disappears. File events, a poll and the start feed the same state: scan compares the folder with
 * active_, and finished looks for the result of a name that is gone. Renames arrive as two events
 * joined by a cookie, so they pass through movedAway_ and renamedTo_ before a scan uses them. The
 * poll runs only while active_ has something in it.
 */
#include "system/watchers/DownloadWatcher.h"

#include "shell/CatSettings.h"
#include "platform/files/FileEvents.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/Defaults.h"
#include "platform/time/Clock.h"
#include "system/watchers/FileTimes.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

const QStringList partialExtensions = {QStringLiteral("download"), QStringLiteral("crdownload"),
                                       QStringLiteral("part")};

// Renames heard but not yet paired are few; a stray one is not kept for ever.
constexpr int movesKept = 32;

} // namespace

DownloadWatcher::DownloadWatcher(std::unique_ptr<FileEvents> files, Clock& clock, Scheduler& scheduler,
                                 QString folder, QObject* parent)
    : QObject(parent), files_(std::move(files)), clock_(clock), scheduler_(scheduler), dir_(std::move(folder))
{
    connect(files_.get(), &FileEvents::happened, this, &DownloadWatcher::fileEvent);
    // Every change of the settings looks at the switch again (and is when a failed start is retried).
    connect(&Defaults::standard(), &Defaults::changed, this, [this] {
        if (CatSettings::on(CatSettings::Flag::downloads))
            start();
        else if (watching())
            stop();
    });
}

DownloadWatcher::~DownloadWatcher() = default;

bool DownloadWatcher::isPartial(const QString& name)
{
    // Only the last extension counts, in any letter case: "a.zip.CRDOWNLOAD" is partial,
    // "a.part.zip" is not.
    return partialExtensions.contains(QFileInfo(name).suffix().toLower());
}

void DownloadWatcher::start()
{
    if (watching() || !CatSettings::on(CatSettings::Flag::downloads))
        return;
    const double now = clock_.uptime();
    // After a failure at uptime 100, calls before 160 do nothing. No timer retries; a later call
    // has to.
    if (failedAt_ && now - *failedAt_ < retryAfter)
        return;
    const FileEvents::Added added = files_->add(
        dir_, FileChange::created | FileChange::deleted | FileChange::movedFrom | FileChange::movedTo);
    if (!added.watch) {
        // Logged for the first failure of a row only, as failedAt_ stays set until a start
        // succeeds.
        if (!failedAt_)
            DebugLog::write("downloads", "нет доступа к Загрузкам:", added.error);
        failedAt_ = now;
        return;
    }
    failedAt_.reset();
    watch_ = added.watch;
    // Downloads under way before the start finish like any other.
    for (const QString& name : partials())
        active_.insert(name, now);
    updatePoll();
    DebugLog::write("downloads", "слежу", active_.size());
}

void DownloadWatcher::stop()
{
    if (watch_)
        files_->remove(*watch_);
    watch_.reset();
    // Emptied before updatePoll, which cancels the poll on finding nothing active. What was under
    // way is forgotten without a report.
    active_.clear();
    movedAway_.clear();
    renamedTo_.clear();
    updatePoll();
}

void DownloadWatcher::fileEvent(const FileEvent& event)
{
    // An overflow means events were lost and may belong to no single watch, so it is let through
    // and ends in a scan.
    if (!watch_ || (event.watch != *watch_ && event.change != FileChange::overflow))
        return;
    if (event.change == FileChange::movedFrom) {
        if (movedAway_.size() >= movesKept)
            movedAway_.clear();
        movedAway_.insert(event.cookie, event.name);
        // Its arrival comes with the same batch of events: look once it has been heard.
        scheduler_.post(0, this, [this] {
            if (watching())
                scan();
        });
        return;
    }
    if (event.change == FileChange::movedTo) {
        // An unknown cookie gives an empty name, as for a file moved in from another folder. Only
        // a rename from a partial to a finished name is kept, such as "film.mkv.part" to
        // "film.mkv".
        const QString from = movedAway_.take(event.cookie);
        if (!from.isEmpty() && isPartial(from) && !isPartial(event.name))
            renamedTo_.insert(from, event.name);
    }
    scan();
}

QStringList DownloadWatcher::partials() const
{
    QStringList names;
    for (const QString& name : QDir(dir_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (isPartial(name))
            names.append(name);
    return names;
}

void DownloadWatcher::scan()
{
    const QStringList current = partials();
    const double now = clock_.uptime();
    for (const QString& name : current)
        if (!active_.contains(name)) {
            active_.insert(name, now);
            DebugLog::write("downloads", "качается:", "•••");
        }
    // A copy of the names, since the loop removes from active_ as it goes.
    const QStringList known = active_.keys();
    for (const QString& name : known) {
        if (current.contains(name))
            continue;
        // Removed before onFinished is called, so a scan started from there would not report the
        // same download again.
        active_.remove(name);
        if (const std::optional<QString> path = finished(name)) {
            DebugLog::write("downloads", "скачалось:", "•••");
            if (onFinished)
                onFinished(*path);
        } else {
            DebugLog::write("downloads", "пропало (отменили?):", "•••");
        }
    }
    updatePoll();
}

std::optional<QString> DownloadWatcher::finished(const QString& name)
{
    const QDir dir(dir_);
    // The partial file was renamed: that is the download.
    if (const QString renamed = renamedTo_.take(name); !renamed.isEmpty() && QFileInfo::exists(dir.filePath(renamed)))
        return dir.filePath(renamed);
    // Only the last extension is cut: "a.zip.crdownload" is looked for as "a.zip".
    const QString stem = dir.filePath(name.left(name.lastIndexOf(QLatin1Char('.'))));
    if (QFileInfo::exists(stem))
        return stem;
    // Else the newest file made just now, if any.
    const QDateTime now = clock_.now();
    std::optional<QString> newest;
    QDateTime newestTime;
    for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (isPartial(entry) || entry.startsWith(QLatin1Char('.')))
            continue;
        const std::optional<QDateTime> created = FileTimes::created(dir.filePath(entry));
        // An age of 15000 ms or more is too old. A time slightly ahead of the clock gives a
        // negative age and still counts.
        if (!created || created->msecsTo(now) >= qint64(freshness * 1000))
            continue;
        // Entries come sorted by name, and a tie keeps the earlier one.
        if (!newest || *created > newestTime) {
            newest = dir.filePath(entry);
            newestTime = *created;
        }
    }
    return newest;
}

void DownloadWatcher::updatePoll()
{
    if (active_.isEmpty()) {
        poll_.cancel();
        return;
    }
    if (poll_.isActive())
        return;
    // Events can be missed (a partial moved out of the folder says nothing more).
    poll_ = scheduler_.every(pollInterval, [this] {
        // Compared as sets, because the hash gives its keys in no particular order.
        const QStringList current = partials();
        if (QSet<QString>(current.cbegin(), current.cend()) != QSet<QString>(active_.keyBegin(), active_.keyEnd()))
            scan();
    }, 0.5);
}
