#include "tabs/notes/NotesStore.h"

#include "platform/core/MainThread.h"
#include "platform/core/SerialQueue.h"
#include "platform/desktop/Workspace.h"
#include "platform/files/FileEvents.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"
#include "platform/time/Clock.h"
#include "tabs/notes/NoteExport.h"
#include "tabs/notes/NoteText.h"
#include "tabs/notes/NotesMerge.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QStringMatcher>
#include <QUrl>

#include <algorithm>
#include <utility>
#include <vector>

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
    , disk_(std::make_shared<NotesDisk>(path))
    , fileEvents_(std::move(files))
    , file_(std::make_unique<SerialQueue>())
{
    if (fileEvents_)
        connect(fileEvents_.get(), &FileEvents::happened, this, &NotesStore::fileEvent);
    // Reading and decoding a big file takes a while: it happens on the
    // store's thread, and what it read comes back here.
    onThread([this, disk = disk_, stamp = StampClock(clock_)] {
        return [this, read = disk->read(stamp, true)] { adopt(read, 0); };
    });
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
    changedHere(id);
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
    changedHere(id);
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
                changedHere(id);
                changed(real);
            }
            while (splicing_ == 0 && !deferred_.isEmpty()) {
                const auto [read, seen] = deferred_.takeFirst();
                adopt(read, seen);
            }
        };
    });
}

void NotesStore::togglePin(const QUuid& id)
{
    if (CatNote* n = find(id)) {
        n->pinned = !n->pinned;
        changedHere(id);
        changed();
    }
}

void NotesStore::setColor(const QUuid& id, qint64 color)
{
    if (CatNote* n = find(id)) {
        const bool real = n->color != color;
        n->color = color;
        changedHere(id);
        changed(real);
    }
}

void NotesStore::remove(const QUuid& id)
{
    const qsizetype removed = notes_.removeIf([&](const CatNote& n) { return n.id == id; });
    changedSince_.remove(id);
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
    onThread([this, disk = disk_, notes = notes_, changed = changedSince_.keys(), generation = generation_,
              last = quitting_, seen = changes_, stamp = StampClock(clock_)] {
        return [this, saved = disk->save(notes, changed, generation, last, stamp), seen] {
            if (saved.written)
                notices_.noteSave(*saved.written);
            if (saved.read)
                adopt(*saved.read, seen);
        };
    });
}

void NotesStore::flush()
{
    settle();
    quitting_ = true;
    if (saveWork_.isActive() || saveWanted_ || notices_.failing() || waiting_)
        save();
    // Also the save the reading asked for once it was taken in; and what the
    // last round handed the thread is written, or kept for the next start.
    settle();
    file_->sync([] {});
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
            changedHere(id);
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

void NotesStore::changedHere(const QUuid& id)
{
    changedSince_.insert(id, ++changes_);
}

void NotesStore::adopt(const NotesDisk::Read& read, quint64 seen)
{
    // An edit of the app's still being put together is newer than the file.
    if (splicing_ > 0) {
        deferred_.append({read, seen});
        return;
    }
    // Another program is writing the file: looked at again until it is
    // whole, or damaged; a save meanwhile waits (and is made at the quit).
    const bool waited = std::exchange(waiting_, read.unsettled);
    if (read.unsettled) {
        lookWork_ = scheduler_.after(lookAgainDelay, [this] { look(false); });
        // At the start, what it holds so far shows.
        if (!loading_)
            return;
    }
    const bool first = std::exchange(loading_, false);
    const bool wanted = std::exchange(saveWanted_, false);
    if (first)
        watch();
    // What waited is written once the file is whole, damaged or gone.
    bool write = wanted || waited;
    QList<CatNote> base = read.base;
    if (read.unsaved) {
        // What the run before could not write goes before the notes made
        // since the start, and is merged with the file as it is now.
        notes_ = read.unsaved->notes + notes_;
        base = read.unsaved->base;
        for (const QUuid& id : read.unsaved->changed)
            changedSince_.insert(id, 0);
        write = true;
        DebugLog::write(tag, QStringLiteral("заметки, не записанные в прошлый раз, взяты:"),
                        read.unsaved->notes.size());
        Q_EMIT notesChanged();
    }
    switch (read.state) {
    case StoredFile::Contents::State::missing:
        break; // no notes yet, or the file is gone: written again at the next save
    case StoredFile::Contents::State::unknown:
        // A save could replace notes never read.
        mayWrite_ = false;
        DebugLog::warn(tag, QStringLiteral("заметки не прочитать:"), path_, read.why,
                       QStringLiteral("— новые не сохранятся"));
        break;
    case StoredFile::Contents::State::unreadable:
        if (read.unsettled)
            break; // nothing in it yet
        setAside(read, first);
        // The notes the app holds go in its place, once it is out of the way.
        write = write || (read.aside.moved && (read.copied || !first));
        break;
    case StoredFile::Contents::State::read:
        takeIn(read, base, seen, first, write);
        break;
    }
    generation_ = read.generation;
    if (write)
        save();
}

void NotesStore::takeIn(const NotesDisk::Read& read, const QList<CatNote>& base, quint64 seen, bool first,
                        bool& write)
{
    if (read.damaged && !read.unsettled) {
        // Damage that cost nothing (a stray byte between notes) goes to the
        // log only. A copy that could not be kept stops the saves, which say so.
        if (read.aside.moved && (read.skipped > 0 || read.mended > 0))
            notices_.tell(QStringLiteral("заметки: ") + read.told(false),
                          QStringLiteral("заметки: %1 — копия в %2").arg(read.told(true), read.aside.path));
        // What was read replaces the damaged file, so the next launch has
        // nothing to copy again.
        write = true;
    }
    const QSet<QUuid> changed(changedSince_.keyBegin(), changedSince_.keyEnd());
    const NotesMerge::Merged merged =
        NotesMerge::merge(base, notes_, read.notes, {!read.damaged, &read.overwritten, &changed});
    if (!first && (merged.tookTheirs || merged.kept > 0)) {
        QString counts = QStringLiteral("новых %1, изменённых %2, удалённых %3")
                             .arg(merged.added)
                             .arg(merged.changed)
                             .arg(merged.removed);
        if (merged.copies > 0)
            counts += QStringLiteral(", оставлено обоих вариантов %1").arg(merged.copies);
        if (merged.kept > 0)
            counts += QStringLiteral(", оставлено правленых, что там удалены, %1").arg(merged.kept);
        DebugLog::write(tag, QStringLiteral("notes.json изменён другой программой:"), counts);
    }
    if (merged.copies > 0)
        notices_.tell(QStringLiteral("заметку правили и здесь, и в другой программе — оставил оба варианта"),
                      QStringLiteral("заметки правили и здесь, и в другой программе: здешний текст на месте, "
                                     "их вариант — отдельной заметкой рядом (%1)")
                          .arg(merged.copies));
    // Their file now holds what the app changed (or was told it is kept):
    // changed since no longer, unless changed again meanwhile.
    if (!read.damaged)
        for (const QUuid& id : merged.settled)
            if (changedSince_.value(id) <= seen)
                changedSince_.remove(id);
    write = write || merged.keptOurs;
    if (merged.tookTheirs) {
        notes_ = merged.notes;
        Q_EMIT notesChanged();
    }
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
    onThread(
        [this, disk = disk_, force, seen = changes_, stamp = StampClock(clock_)]() -> std::function<void()> {
            std::optional<NotesDisk::Read> read = disk->look(stamp, force);
            if (!read)
                return {};
            return [this, read = std::move(*read), seen] { adopt(read, seen); };
        });
}

void NotesStore::setAside(const NotesDisk::Read& read, bool first)
{
    const StoredFile::Aside& aside = read.aside;
    if (read.copied) {
        // Logged with the copy; one that could not be made stops the saves, which say so.
        if (aside.moved)
            notices_.tell(QStringLiteral("заметки не читаются — отложил их"),
                          QStringLiteral("заметки не читаются (%1) — копия в %2, здешние остаются")
                              .arg(read.why, aside.path));
        return;
    }
    // What could not be moved away must not be saved over either.
    mayWrite_ = aside.moved;
    if (mayWrite_) {
        DebugLog::write(tag, QStringLiteral("заметки не читаются:"), read.why, QStringLiteral("отложены в"),
                        aside.path);
        notices_.tell(
            QStringLiteral("заметки не читаются — отложил их"),
            (first ? QStringLiteral("заметки не читаются (%1) — отложил их в %2 и начинаю с чистого листа")
                   : QStringLiteral("заметки, записанные другой программой, не читаются (%1) — отложил "
                                    "их в %2, здешние остаются"))
                .arg(read.why, aside.path));
    } else {
        DebugLog::warn(tag, QStringLiteral("заметки не читаются:"), read.why, QStringLiteral("не отложить в"),
                       aside.path, QStringLiteral("— новые не сохранятся"));
    }
}
