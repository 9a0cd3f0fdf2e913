/*
 * Remembers which desktop entries are shown and, when a later look finds a new one, searches the
 * download folder and the mounted volumes for an installer named like it. Changes in the watched
 * folders set a timer; when it fires, check() lists the entries again, compares them with known_
 * and hands a new program to findInstaller(), which reports through onFound. File events are
 * ignored until start() has filled known_. remove() stands apart and works from the Installer it
 * is given.
 */
#include "system/watchers/InstallerWatcher.h"

#include "platform/files/FileEvents.h"
#include "platform/log/DebugLog.h"
#include "platform/time/Clock.h"
#include "platform/desktop/DesktopEntry.h"
#include "system/watchers/FileTimes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {

// What people download to install a program.
const QStringList installerExtensions = {QStringLiteral("deb"),     QStringLiteral("appimage"),
                                         QStringLiteral("flatpakref"), QStringLiteral("flatpak"),
                                         QStringLiteral("iso"),     QStringLiteral("img")};

// Digits, spaces and punctuation drop out, so "Paint-Box 2" becomes "paintbox". In a file name the
// letters of the extension stay: "paintbox_2.1.deb" gives "paintboxdeb".
QString letters(const QString& text)
{
    QString kept;
    for (const QChar c : text.toLower())
        if (c.isLetter())
            kept.append(c);
    return kept;
}

// The file an entry runs is the program itself (a portable AppImage), never its installer.
bool isProgram(const QString& path, const QStringList& programs)
{
    // Canonical paths see through symbolic links, so an entry that runs a link to the AppImage
    // still counts as running it. A program that does not exist gives an empty path, which no
    // existing file has.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return std::any_of(programs.cbegin(), programs.cend(),
                       [&](const QString& program) { return QFileInfo(program).canonicalFilePath() == canonical; });
}

bool matches(const QString& path, const QString& key, const QStringList& programs)
{
    const QString name = QFileInfo(path).fileName();
    // The empty key must be ruled out, because every string contains the empty one and any
    // installer would match. The key may stand anywhere in the file name's letters: "pain" is
    // found in "mypaintboxdeb".
    return !key.isEmpty() && InstallerWatcher::isInstallerName(name) && letters(name).contains(key) &&
           !isProgram(path, programs);
}

} // namespace

InstallerWatcher::InstallerWatcher(std::unique_ptr<FileEvents> files, RemovableVolumes& volumes, Clock& clock,
                                   Scheduler& scheduler, Folders folders, QObject* parent)
    : QObject(parent)
    , files_(std::move(files))
    , volumes_(volumes)
    , clock_(clock)
    , scheduler_(scheduler)
    , folders_(std::move(folders))
{
    connect(files_.get(), &FileEvents::happened, this, &InstallerWatcher::fileEvent);
}

InstallerWatcher::~InstallerWatcher() = default;

// Fewer than four letters give a shorter key, and a name without letters gives an empty one, which
// matches() refuses. "Paint Box" becomes "pain".
QString InstallerWatcher::key(const QString& name) { return letters(name).left(4); }

bool InstallerWatcher::isInstallerName(const QString& name)
{
    return installerExtensions.contains(QFileInfo(name).suffix().toLower());
}

void InstallerWatcher::start()
{
    if (started_)
        return;
    started_ = true;
    const auto now = programs();
    // Programs present at the start are the baseline. They are listed before the folders are
    // watched, so one that arrives in between is still missing from known_ and turns up as new at
    // the next check.
    known_ = now ? QSet<QString>(now->keyBegin(), now->keyEnd()) : QSet<QString>();
    watchFolders();
    if (watches_.isEmpty())
        DebugLog::write("install", "не открыть папки программ");
}

void InstallerWatcher::watchFolders()
{
    // Watching again is harmless and follows a folder that was made anew.
    for (const QString& folder : std::as_const(folders_.applications)) {
        const QFileInfo info(folder);
        const bool there = info.isDir();
        // A folder yet to be made is noticed from its parent.
        const QString path = there ? folder : info.absolutePath();
        if (!there && !QFileInfo(path).isDir())
            continue;
        const unsigned changes = there ? FileChange::created | FileChange::deleted | FileChange::movedTo |
                                             FileChange::movedFrom | FileChange::written
                                       : FileChange::created | FileChange::movedTo;
        if (const FileEvents::Added added = files_->add(path, changes); added.watch)
            watches_.insert(*added.watch);
    }
}

void InstallerWatcher::fileEvent(const FileEvent& event)
{
    // An overflow passes whatever its watch: some events were lost, and the full listing in
    // check() makes up for them.
    if (!started_ || (!watches_.contains(event.watch) && event.change != FileChange::overflow))
        return;
    // An installation writes many files: one look once they have settled.
    debounce_ = scheduler_.after(settleTime, [this] { check(); });
}

std::optional<QMap<QString, InstallerWatcher::Program>> InstallerWatcher::programs()
{
    QMap<QString, Program> shown;
    QSet<QString> seen;
    for (const QString& folder : std::as_const(folders_.applications)) {
        const QFileInfo info(folder);
        if (!info.exists())
            continue;
        // A missing folder just holds no programs, but one that is there and cannot be listed
        // fails the whole result. Otherwise its entries would seem to be gone and would count as
        // new once the folder could be read again.
        if (!info.isDir() || !info.isReadable() || !info.isExecutable())
            return std::nullopt;
        DesktopEntry::eachInFolder(
            folder, seen, [&](const QString& id, const QString& path, const std::optional<DesktopEntry>& entry) {
                if (!entry) {
                    if (!toldUnreadable_.contains(path)) {
                        toldUnreadable_.insert(path);
                        DebugLog::write("install", "запись программы не читается:", "•••");
                    }
                    return;
                }
                if (entry->isShownApplication())
                    shown.insert(id, {entry->name, entry->programs});
            });
    }
    return shown;
}

void InstallerWatcher::check()
{
    watchFolders();
    const auto now = programs();
    // A failed listing changes nothing: an old program must not come back as new.
    if (!now)
        return;
    std::optional<Program> added;
    for (auto it = now->cbegin(); it != now->cend() && !added; ++it)
        if (!known_.contains(it.key()))
            added = it.value();
    // The whole set is replaced, not added to: a program that was removed leaves it and counts as
    // new when installed again. Other entries found in the same look are taken in here too and are
    // not reported later.
    known_ = QSet<QString>(now->keyBegin(), now->keyEnd());
    if (!added)
        return;
    // Only one new program per look: an installation may bring several entries.
    DebugLog::write("install", "новая программа:", "•••");
    findInstaller(added->name, added->programs);
}

void InstallerWatcher::findInstaller(const QString& name, const QStringList& programs)
{
    const QString nameKey = key(name);
    std::optional<RemovableVolume> volume = volumeWith(nameKey, programs);
    QString file;
    QDateTime fileTime;
    const QDateTime now = clock_.now();
    const QDir downloads(folders_.downloads);
    for (const QString& entry : downloads.entryList(QDir::Files, QDir::Name)) {
        const QString path = downloads.filePath(entry);
        if (!matches(path, nameKey, programs))
            continue;
        // A file whose creation time is unknown is passed over. One exactly 86,400 s old still
        // counts, one a second older does not.
        const std::optional<QDateTime> created = FileTimes::created(path);
        if (!created || created->secsTo(now) > qint64(recentAge))
            continue;
        // The newest match wins; of two with the same time the first by name stays.
        if (file.isEmpty() || *created > fileTime) {
            file = path;
            fileTime = *created;
        }
    }
    if (file.isEmpty() && !volume) {
        DebugLog::write("install", "установщик не найден (поставлено из репозитория?)");
        return;
    }
    DebugLog::write("install", "установщик:", "•••", "образ:", "•••");
    if (onFound)
        onFound({name, file, volume});
}

std::optional<RemovableVolume> InstallerWatcher::volumeWith(const QString& key, const QStringList& programs)
{
    if (key.isEmpty())
        return std::nullopt;
    for (const RemovableVolume& volume : volumes_.mounted()) {
        const QDir top(volume.mountPoint);
        for (const QString& entry : top.entryList(QDir::Files))
            if (matches(top.filePath(entry), key, programs))
                return volume;
    }
    return std::nullopt;
}

void InstallerWatcher::remove(const Installer& installer, std::function<void(bool)> done)
{
    // The lambda holds its own copies of the file path and `done`, as it may run from the eject
    // callback after remove() has returned.
    auto trash = [file = installer.file, done] {
        if (file.isEmpty()) {
            done(true);
            return;
        }
        QFile installerFile(file);
        if (!installerFile.moveToTrash()) {
            DebugLog::write("install", "в Корзину не ушло:", installerFile.errorString());
            done(false);
            return;
        }
        DebugLog::write("install", "в Корзине:", "•••");
        done(true);
    };
    if (!installer.volume) {
        trash();
        return;
    }
    // Ejecting may finish after this watcher is gone; then the file stays and `done` is never
    // called.
    QPointer<InstallerWatcher> self(this);
    volumes_.eject(*installer.volume, [self, trash, done](const QString& error) {
        if (!self)
            return;
        if (!error.isEmpty()) {
            DebugLog::write("install", "образ не отключился:", error);
            done(false);
            return;
        }
        DebugLog::write("install", "образ отключён");
        trash();
    });
}
