#include "tabs/notes/NotesStore.h"

#include "platform/core/MainThread.h"
#include "platform/core/SerialQueue.h"
#include "platform/desktop/Workspace.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/StoredFile.h"
#include "platform/time/Clock.h"
#include "tabs/notes/NoteExport.h"
#include "tabs/notes/NoteText.h"
#include "tabs/notes/NotesFile.h"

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
    // Where an unreadable file was moved, or the copy of a damaged one.
    StoredFile::Aside aside;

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

namespace {

// The time the store was made, for the names of what its thread sets aside:
// the thread must not ask the store's clock.
class StampClock final : public Clock {
public:
    explicit StampClock(QDateTime stamp)
        : stamp_(std::move(stamp))
    {
    }
    double uptime() const override { return 0; }
    QDateTime now() const override { return stamp_; }
    QTimeZone timeZone() const override { return QTimeZone::utc(); }

private:
    QDateTime stamp_;
};

} // namespace

NotesStore::NotesStore(Clock& clock, Scheduler& scheduler, Workspace& workspace, const QString& path,
                       QObject* parent)
    : QObject(parent)
    , clock_(clock)
    , scheduler_(scheduler)
    , workspace_(workspace)
    , path_(path)
    , file_(std::make_unique<SerialQueue>())
{
    // Reading and decoding a big file takes a while: it happens on the
    // store's thread, and what it read comes back here.
    file_->async([this, path = path_, stamp = StampClock(clock_.now())] {
        MainThread::post(this, [this, loaded = readFile(path, stamp)] { adopt(loaded); });
    });
}

NotesStore::Loaded NotesStore::readFile(const QString& path, const Clock& stamp)
{
    Loaded loaded;
    // A folder that cannot be made shows as a failed save later.
    AppPaths::ensureFolder(QFileInfo(path).absolutePath());
    const StoredFile::Contents stored = StoredFile::read(path);
    loaded.state = stored.state;
    loaded.why = stored.why;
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
    if (loaded.state == StoredFile::Contents::State::unreadable) {
        loaded.aside = StoredFile::setAside(path, stamp);
    } else if (loaded.damaged) {
        // One bad note hides no other. The file as it was stays in a copy,
        // and it is not saved over without one.
        const QString what = loaded.told(true);
        loaded.aside = StoredFile::keepCopy(
            path, stored.bytes, stamp, QStringLiteral("notes"),
            what.isEmpty() ? QStringLiteral("файл повреждён, все записи прочитаны") : what);
    }
    return loaded;
}

NotesStore::~NotesStore()
{
    flush();
}

void NotesStore::settle()
{
    file_->sync([] {});
    // What the thread handed back waits in the event queue: taken now.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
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
    CatNote* n = find(id);
    if (!n)
        return;
    const QDateTime now = clock_.now();
    const bool real = n->text != text || n->updated != now;
    n->text = text;
    n->updated = now;
    changed(real);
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
    file_->async([this, path = path_, notes = notes_] {
        const AtomicFile::Written written = AtomicFile::write(path, NotesFile::encode(notes));
        MainThread::post(this, [this, written] { notices_.noteSave(written); });
    });
}

void NotesStore::flush()
{
    settle();
    if (saveWork_.isActive() || saveWanted_ || notices_.failing())
        save();
    // Also the save the reading asked for once it was taken in.
    settle();
}

void NotesStore::sendToAppleNotes(const QUuid& id, std::function<void(std::optional<QString>)> done)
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
        workspace_.openUrl(QUrl::fromLocalFile(written.path));
    } else {
        DebugLog::write(QStringLiteral("notes"), QStringLiteral("не сохранить заметку:"), written.path,
                        written.error);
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
    loading_ = false;
    const bool wanted = std::exchange(saveWanted_, false);
    switch (loaded.state) {
    case StoredFile::Contents::State::missing:
        break; // no notes yet
    case StoredFile::Contents::State::unknown:
        // A save could replace notes never read.
        mayWrite_ = false;
        DebugLog::warn(QStringLiteral("notes"), QStringLiteral("заметки не прочитать:"), path_, loaded.why,
                       QStringLiteral("— новые не сохранятся"));
        break;
    case StoredFile::Contents::State::unreadable:
        setAside(loaded.why, loaded.aside.path, loaded.aside.moved);
        break;
    case StoredFile::Contents::State::read:
        if (loaded.damaged) {
            mayWrite_ = loaded.aside.moved;
            // Damage that cost nothing (a stray byte between notes) goes to the log only.
            if (mayWrite_ && (loaded.skipped > 0 || loaded.mended > 0))
                notices_.tell(
                    QStringLiteral("заметки: ") + loaded.told(false),
                    QStringLiteral("заметки: %1 — копия в %2").arg(loaded.told(true), loaded.aside.path));
        }
        break;
    }
    // Notes made while the file was read come after the file's.
    if (!loaded.notes.isEmpty()) {
        notes_ = loaded.notes + notes_;
        Q_EMIT notesChanged();
    }
    // With a copy of the damaged file kept, what was read replaces it, so the
    // next launch has nothing to copy again.
    if (wanted || (loaded.damaged && mayWrite_))
        save();
}

void NotesStore::setAside(const QString& why, const QString& aside, bool moved)
{
    // What could not be moved away must not be saved over either.
    mayWrite_ = moved;
    if (mayWrite_) {
        DebugLog::write(QStringLiteral("notes"), QStringLiteral("заметки не читаются:"), why,
                        QStringLiteral("отложены в"), aside);
        notices_.tell(QStringLiteral("заметки не читаются — отложил их"),
                      QStringLiteral("заметки не читаются (%1) — отложил их в %2 и начинаю с чистого листа")
                          .arg(why, aside));
    } else {
        DebugLog::warn(QStringLiteral("notes"), QStringLiteral("заметки не читаются:"), why,
                       QStringLiteral("не отложить в"), aside, QStringLiteral("— новые не сохранятся"));
    }
}
