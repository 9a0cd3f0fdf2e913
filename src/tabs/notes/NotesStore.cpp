#include "tabs/notes/NotesStore.h"

#include "platform/core/MainThread.h"
#include "platform/core/SerialQueue.h"
#include "platform/desktop/Workspace.h"
#include "platform/files/FileEvents.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/StoredFile.h"
#include "platform/time/Clock.h"
#include "tabs/notes/NoteExport.h"
#include "tabs/notes/NoteText.h"
#include "tabs/notes/NotesFile.h"
#include "tabs/notes/NotesMerge.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QStringMatcher>
#include <QUrl>

#include <algorithm>
#include <utility>
#include <vector>

// What the store's thread made of the file.
struct NotesStore::Loaded {
    StoredFile::Contents::State state = StoredFile::Contents::State::missing;
    QString why;
    QList<CatNote> notes;
    int skipped = 0;
    int mended = 0;
    // The file as it stands is damaged (notes skipped or mended, bytes
    // between them): a copy of it is kept and what was read replaces it.
    bool damaged = false;
    // Read while it was not whole (cut short, no JSON) and had changed since
    // it was last read so: another program may be writing it still. Nothing
    // of it is taken, and it is read again in a moment.
    bool unsettled = false;
    // Where an unreadable file was moved, or the copy of a damaged one.
    StoredFile::Aside aside;
    // The file's bytes, kept aside should a note of it lose a part to the
    // app's edit, and what the file was when read.
    QByteArray bytes;
    std::optional<FileStamp> stamp;
    // The notes the file held when the store last read or wrote it, and
    // which read of the file this is.
    QList<CatNote> base;
    OverwrittenTexts overwritten;
    int generation = 0;

    // What became of the notes, for a person ("пропустил") or the log ("пропущено").
    QString told(bool log) const
    {
        QStringList parts;
        if (skipped > 0)
            parts << (log ? QStringLiteral("пропущено непонятных записей: %1")
                          : QStringLiteral("пропустил непонятных записей: %1"))
                         .arg(skipped);
        if (mended > 0)
            parts << (log ? QStringLiteral("починено повреждённых записей: %1")
                          : QStringLiteral("починил повреждённых записей: %1"))
                         .arg(mended);
        return parts.join(QStringLiteral(", "));
    }
};

// What the store's thread knows of the file.
struct NotesStore::Disk {
    // The file as the store last read or wrote it; nothing while there was none.
    std::optional<FileStamp> stamp;
    // The notes it held then.
    QList<CatNote> notes;
    int generation = 0;
    // The file as it was when first read not whole and left alone, and
    // when: found so `settleDelay` later, it is no longer being written, but
    // damaged.
    std::optional<FileStamp> unsettled;
    double unsettledSince = 0;
    // Each note's bytes as last written, and the texts the saves wrote over.
    NotesFile::Encoder encoder;
    OverwrittenTexts overwritten;
};

namespace {

const QString tag = QStringLiteral("notes");

// Entries of the watched folder that may be the notes file: written in
// place, or put there by a rename (an atomic save, a sync program's).
constexpr unsigned watchedChanges = FileChange::created | FileChange::movedTo | FileChange::written;

// The time the store was made, or the change was found, for the names of what
// its thread sets aside and for how long a file has stood cut short: the
// thread must not ask the store's clock.
class StampClock final : public Clock {
public:
    explicit StampClock(const Clock& clock)
        : stamp_(clock.now())
        , uptime_(clock.uptime())
    {
    }
    double uptime() const override { return uptime_; }
    QDateTime now() const override { return stamp_; }
    QTimeZone timeZone() const override { return QTimeZone::utc(); }

private:
    QDateTime stamp_;
    double uptime_;
};

} // namespace

NotesStore::NotesStore(Clock& clock, Scheduler& scheduler, Workspace& workspace, const QString& path,
                       std::unique_ptr<FileEvents> files, QObject* parent)
    : QObject(parent)
    , clock_(clock)
    , scheduler_(scheduler)
    , workspace_(workspace)
    , path_(path)
    , disk_(std::make_shared<Disk>())
    , fileEvents_(std::move(files))
    , file_(std::make_unique<SerialQueue>())
{
    if (fileEvents_)
        connect(fileEvents_.get(), &FileEvents::happened, this, &NotesStore::fileEvent);
    // Reading and decoding a big file takes a while: it happens on the
    // store's thread, and what it read comes back here.
    onThread([this, path = path_, disk = disk_, stamp = StampClock(clock_)] {
        return [this, loaded = readAgain(path, *disk, stamp, true)] { adopt(loaded); };
    });
}

NotesStore::Loaded NotesStore::readFile(const QString& path)
{
    Loaded loaded;
    // A folder that cannot be made shows as a failed save later.
    AppPaths::ensureFolder(QFileInfo(path).absolutePath());
    const StoredFile::Contents stored = StoredFile::read(path);
    loaded.state = stored.state;
    loaded.why = stored.why;
    loaded.bytes = stored.bytes;
    loaded.stamp = stored.stamp;
    if (stored.state == StoredFile::Contents::State::read) {
        if (std::optional<NotesFile::Decoded> decoded = NotesFile::decode(stored.bytes)) {
            loaded.notes = std::move(decoded->notes);
            loaded.skipped = decoded->skipped;
            loaded.mended = decoded->mended;
            loaded.damaged = decoded->damaged || decoded->skipped > 0;
        } else {
            loaded.state = StoredFile::Contents::State::unreadable;
            loaded.why = QStringLiteral("не разобрать");
        }
    }
    return loaded;
}

void NotesStore::putAside(const QString& path, Loaded& loaded, const Clock& stamp)
{
    if (loaded.state == StoredFile::Contents::State::unreadable) {
        loaded.aside = StoredFile::setAside(path, stamp);
    } else if (loaded.damaged) {
        // One bad note hides no other. The file as it was stays in a copy,
        // and it is not saved over without one.
        const QString what = loaded.told(true);
        loaded.aside = StoredFile::keepCopy(
            path, loaded.bytes, stamp, tag,
            what.isEmpty() ? QStringLiteral("файл повреждён, все записи прочитаны") : what);
    }
}

NotesStore::Loaded NotesStore::readAgain(const QString& path, Disk& disk, const Clock& stamp, bool asItIs)
{
    Loaded loaded = readFile(path);
    // A file read but not whole (a folder or a link has no stamp) may be one
    // another program is still writing in place: it is taken only once it
    // is whole, or has stayed as it was for a while.
    const bool broken = loaded.stamp && (loaded.damaged || loaded.state == StoredFile::Contents::State::unreadable);
    if (broken && !asItIs) {
        if (disk.unsettled != loaded.stamp) {
            disk.unsettled = loaded.stamp;
            disk.unsettledSince = stamp.uptime();
        }
        if (stamp.uptime() < disk.unsettledSince + settleDelay) {
            Loaded waiting;
            waiting.unsettled = true;
            return waiting;
        }
    }
    disk.unsettled.reset();
    putAside(path, loaded, stamp);
    loaded.base = disk.notes;
    loaded.overwritten = disk.overwritten;
    loaded.generation = ++disk.generation;
    // An unreadable file is gone once set aside.
    disk.stamp = loaded.state == StoredFile::Contents::State::unreadable ? FileStamp::at(path) : loaded.stamp;
    if (loaded.state == StoredFile::Contents::State::read)
        disk.notes = loaded.notes;
    return loaded;
}

NotesStore::~NotesStore()
{
    flush();
}

void NotesStore::settle()
{
    // What the thread handed back waits in the event queue: taken now. What
    // it starts in turn (the save of a merge) is waited for too, a few rounds
    // at most: a file that changes without end does not hold the quit.
    for (int round = 0; round < 4; ++round) {
        file_->sync([] {});
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        if (underWay_ == 0)
            return;
    }
}

void NotesStore::onThread(std::function<std::function<void()>()> job)
{
    ++underWay_;
    file_->async([this, job = std::move(job)] {
        MainThread::post(this, [this, then = job()] {
            --underWay_;
            if (then)
                then();
        });
    });
}

QString NotesStore::file()
{
    return AppPaths::dataFolder() + QStringLiteral("/notes.json");
}

QUuid NotesStore::create(const QString& text)
{
    if (text.isEmpty()) {
        for (const CatNote& n : notes_)
            if (NoteText::isBlank(n.text))
                return n.id;
    }
    const QDateTime now = clock_.now();
    const QUuid id = QUuid::createUuid();
    notes_.append(CatNote{id, text, -1, false, now, now, std::nullopt, {}});
    changed();
    return id;
}

std::optional<CatNote> NotesStore::note(const std::optional<QUuid>& id) const
{
    if (!id)
        return std::nullopt;
    for (const CatNote& n : notes_)
        if (n.id == *id)
            return n;
    return std::nullopt;
}

QList<CatNote> NotesStore::list(const QString& query) const
{
    const QStringView wanted = NoteText::trimmingSpaces(query);
    // One matcher for the whole list: its skip table is made once.
    const QStringMatcher matcher(wanted, Qt::CaseInsensitive);
    // Sorting keys and positions instead of the notes keeps the sort cheap;
    // the position as the last key makes it stable.
    struct Key {
        bool pinned;
        qint64 updated;
        qsizetype index;
    };
    std::vector<Key> keys;
    keys.reserve(std::size_t(notes_.size()));
    for (qsizetype i = 0; i < notes_.size(); ++i) {
        const CatNote& n = notes_[i];
        if (wanted.isEmpty() || matcher.indexIn(n.text) >= 0)
            keys.push_back({n.pinned, n.updated.toMSecsSinceEpoch(), i});
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.pinned != b.pinned)
            return a.pinned;
        if (a.updated != b.updated)
            return a.updated > b.updated;
        return a.index < b.index;
    });
    QList<CatNote> shown;
    shown.reserve(qsizetype(keys.size()));
    for (const Key& key : keys)
        shown.append(notes_[key.index]);
    return shown;
}

void NotesStore::update(const QUuid& id, const QString& text)
{
    // After an update of a huge note still being put together, in turn.
    if (splicing_ > 0) {
        update(id, NoteSpans(text), {});
        return;
    }
    CatNote* n = find(id);
    if (!n)
        return;
    const QDateTime now = clock_.now();
    const bool real = n->text != text || n->updated != now;
    n->text = text;
    n->updated = now;
    changed(real);
}

void NotesStore::update(const QUuid& id, const NoteSpans& text, std::function<void(const QString&)> done)
{
    if (!find(id))
        return;
    ++splicing_;
    ++splicingNotes_[id];
    onThread([this, id, text, done = std::move(done), now = clock_.now()] {
        return [this, id, now, done, whole = text.joined()] {
            --splicing_;
            if (--splicingNotes_[id] == 0)
                splicingNotes_.remove(id);
            if (done)
                done(whole);
            if (CatNote* n = find(id)) {
                const bool real = n->text != whole || n->updated != now;
                n->text = whole;
                n->updated = now;
                changed(real);
            }
            while (splicing_ == 0 && !deferred_.isEmpty())
                adopt(deferred_.takeFirst());
        };
    });
}

void NotesStore::togglePin(const QUuid& id)
{
    if (CatNote* n = find(id)) {
        n->pinned = !n->pinned;
        changed();
    }
}

void NotesStore::setColor(const QUuid& id, qint64 color)
{
    if (CatNote* n = find(id)) {
        const bool real = n->color != color;
        n->color = color;
        changed(real);
    }
}

void NotesStore::remove(const QUuid& id)
{
    const qsizetype removed = notes_.removeIf([&](const CatNote& n) { return n.id == id; });
    changed(removed > 0);
}

void NotesStore::dropEmpty()
{
    if (notes_.removeIf([](const CatNote& n) { return NoteText::isBlank(n.text); }) > 0)
        changed();
}

void NotesStore::save()
{
    saveWork_.cancel();
    if (loading_) {
        // Written once the file is read: a save now would replace notes not yet read.
        saveWanted_ = true;
        return;
    }
    if (!mayWrite_)
        return;
    // The list is shared with the thread, not copied: encoding and writing a
    // big file there leaves typing alone. A failed write (logged by
    // AtomicFile) changes nothing in memory; the next change, or the quit,
    // tries again.
    onThread([this, path = path_, disk = disk_, notes = notes_, generation = generation_, last = quitting_,
              stamp = StampClock(clock_)]() -> std::function<void()> {
        // A change of theirs read since is on its way to the main thread,
        // which saves again once it is merged.
        if (generation != disk->generation)
            return {};
        // Changed by another program since it was last read or written (and
        // not yet looked at): read before anything is written over it. The
        // notes are encoded first, so that the file is looked at just before
        // it is written; only the notes changed since the last save are.
        const QByteArrayList parts = disk->encoder.encode(notes);
        if (const std::optional<FileStamp> now = FileStamp::at(path); now && now != disk->stamp)
            return [this, loaded = readAgain(path, *disk, stamp, last)] { adopt(loaded); };
        const AtomicFile::Written written = AtomicFile::write(path, parts);
        if (written) {
            disk->stamp = FileStamp::at(path);
            disk->overwritten.wroteOver(disk->notes, notes);
            disk->notes = notes;
        }
        return [this, written] { notices_.noteSave(written); };
    });
}

void NotesStore::flush()
{
    settle();
    // The quit waits for no file to become whole: one still cut short is
    // taken as damaged (kept in a copy, no note removed on its word).
    quitting_ = true;
    if (saveWork_.isActive() || saveWanted_ || notices_.failing() || awaitingWhole_)
        save();
    // Also the save the reading asked for once it was taken in.
    settle();
    quitting_ = false;
}

void NotesStore::sendToAppleNotes(const QUuid& id, std::function<void(std::optional<QString>)> done,
                                  Workspace::Outcome opened)
{
    const std::optional<CatNote> n = note(id);
    if (!n || NoteText::isBlank(n->text))
        return;
    // A small file, written here on the main thread: two saves of a note
    // never overlap.
    const NoteExport::Written written = NoteExport::write(*n);
    std::optional<QString> message;
    if (written.ok) {
        if (CatNote* stored = find(id)) {
            const bool real = stored->appleID != written.path;
            stored->appleID = written.path;
            changed(real);
        }
        workspace_.openUrl(QUrl::fromLocalFile(written.path), std::move(opened));
    } else {
        DebugLog::write(tag, QStringLiteral("не сохранить заметку:"), written.path, written.error);
        message = QStringLiteral("не вышло");
    }
    scheduler_.post(0, this, [done = std::move(done), message] {
        if (done)
            done(message);
    });
}

CatNote* NotesStore::find(const QUuid& id)
{
    for (CatNote& n : notes_)
        if (n.id == id)
            return &n;
    return nullptr;
}

void NotesStore::changed(bool real)
{
    if (real)
        Q_EMIT notesChanged();
    saveWork_ = scheduler_.after(saveDelay, [this] { save(); });
}

void NotesStore::adopt(const Loaded& loaded)
{
    // An edit of the app's still being put together is newer than the file.
    if (splicing_ > 0) {
        deferred_.append(loaded);
        return;
    }
    // Another program is writing the file, it seems: read again once it has
    // had time to finish (or at once when it says so); the save that found
    // it (if one did) is written then, over the merge.
    awaitingWhole_ = loaded.unsettled;
    if (loaded.unsettled) {
        lookWork_ = scheduler_.after(settleDelay, [this] { look(true); });
        return;
    }
    const bool first = std::exchange(loading_, false);
    const bool wanted = std::exchange(saveWanted_, false);
    if (first)
        watch();
    bool write = wanted;
    int clashed = 0;
    switch (loaded.state) {
    case StoredFile::Contents::State::missing:
        break; // no notes yet
    case StoredFile::Contents::State::unknown:
        // A save could replace notes never read.
        mayWrite_ = false;
        DebugLog::warn(tag, QStringLiteral("заметки не прочитать:"), path_, loaded.why,
                       QStringLiteral("— новые не сохранятся"));
        break;
    case StoredFile::Contents::State::unreadable:
        setAside(loaded.why, loaded.aside.path, loaded.aside.moved, first);
        // The notes the app holds go back in its place.
        write = write || (!first && mayWrite_);
        break;
    case StoredFile::Contents::State::read: {
        if (loaded.damaged) {
            mayWrite_ = loaded.aside.moved;
            // Damage that cost nothing (a stray byte between notes) goes to the log only.
            if (mayWrite_ && (loaded.skipped > 0 || loaded.mended > 0))
                notices_.tell(
                    QStringLiteral("заметки: ") + loaded.told(false),
                    QStringLiteral("заметки: %1 — копия в %2").arg(loaded.told(true), loaded.aside.path));
            // With a copy of the damaged file kept, what was read replaces
            // it, so the next launch has nothing to copy again.
            write = write || mayWrite_;
        }
        // Notes made while the file was read come after the file's. A damaged
        // file, what it lost is not taken for removed.
        const NotesMerge::Merged merged = NotesMerge::merge(loaded.base, notes_, loaded.notes,
                                                            {!loaded.damaged, &loaded.overwritten});
        if (!first && merged.tookTheirs)
            DebugLog::write(tag, QStringLiteral("notes.json изменён другой программой:"),
                            QStringLiteral("новых %1, изменённых %2, удалённых %3")
                                .arg(merged.added)
                                .arg(merged.changed)
                                .arg(merged.removed));
        clashed = merged.clashed;
        write = write || merged.keptOurs;
        if (merged.tookTheirs) {
            notes_ = merged.notes;
            Q_EMIT notesChanged();
        }
        break;
    }
    }
    if (clashed > 0) {
        // Saved only once their file is kept.
        keepTheirs(loaded, clashed);
        return;
    }
    generation_ = loaded.generation;
    if (write)
        save();
}

void NotesStore::keepTheirs(const Loaded& loaded, int clashed)
{
    const QString what =
        QStringLiteral("notes.json изменён другой программой, а здесь те же заметки правлены иначе (%1) — "
                       "оставлены здешние правки")
            .arg(clashed);
    onThread([this, path = path_, bytes = loaded.bytes, generation = loaded.generation, what,
              stamp = StampClock(clock_)] {
        const StoredFile::Aside aside = StoredFile::keepCopy(path, bytes, stamp, tag, what);
        return [this, aside, generation] {
            if (!aside.moved) {
                // Their edits are only in their file: it is not written over.
                mayWrite_ = false;
                return;
            }
            notices_.tell(
                QStringLiteral("заметки правили и здесь, и в другой программе — их вариант отложил"),
                QStringLiteral("заметки правили и здесь, и в другой программе: здешние правки "
                               "оставлены, их вариант в %1")
                    .arg(aside.path));
            generation_ = generation;
            save();
        };
    });
}

void NotesStore::watch()
{
    if (!fileEvents_)
        return;
    const QString folder = QFileInfo(path_).absolutePath();
    const FileEvents::Added added = fileEvents_->add(folder, watchedChanges);
    if (!added.watch) {
        DebugLog::write(tag, QStringLiteral("за папкой заметок не уследить:"), folder, added.error,
                        QStringLiteral("— правки других программ прочту перед записью"));
        return;
    }
    watch_ = added.watch;
}

void NotesStore::fileEvent(const FileEvent& event)
{
    const bool lost = event.change == FileChange::overflow;
    if (!lost && (event.watch != watch_ || event.name != QFileInfo(path_).fileName()))
        return;
    // The store's own saves come by a rename, which its stamp tells apart; a
    // write in place, or events lost, is always read.
    forceLook_ = forceLook_ || lost || event.change == FileChange::written;
    lookWork_ = scheduler_.after(lookDelay, [this] { look(std::exchange(forceLook_, false)); });
}

void NotesStore::look(bool force)
{
    onThread([this, path = path_, disk = disk_, force, last = quitting_,
              stamp = StampClock(clock_)]() -> std::function<void()> {
        const std::optional<FileStamp> now = FileStamp::at(path);
        if (!now || (!force && now == disk->stamp))
            return {};
        return [this, loaded = readAgain(path, *disk, stamp, last)] { adopt(loaded); };
    });
}

void NotesStore::setAside(const QString& why, const QString& aside, bool moved, bool first)
{
    // What could not be moved away must not be saved over either.
    mayWrite_ = moved;
    if (mayWrite_) {
        DebugLog::write(tag, QStringLiteral("заметки не читаются:"), why, QStringLiteral("отложены в"),
                        aside);
        notices_.tell(
            QStringLiteral("заметки не читаются — отложил их"),
            (first ? QStringLiteral("заметки не читаются (%1) — отложил их в %2 и начинаю с чистого листа")
                   : QStringLiteral("заметки, записанные другой программой, не читаются (%1) — отложил "
                                    "их в %2, здешние остаются"))
                .arg(why, aside));
    } else {
        DebugLog::warn(tag, QStringLiteral("заметки не читаются:"), why, QStringLiteral("не отложить в"),
                       aside, QStringLiteral("— новые не сохранятся"));
    }
}
