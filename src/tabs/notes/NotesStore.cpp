#include "tabs/notes/NotesStore.h"

#include "platform/desktop/Workspace.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/StoredFile.h"
#include "platform/time/Clock.h"
#include "tabs/notes/NoteExport.h"
#include "tabs/notes/NoteText.h"
#include "tabs/notes/NotesFile.h"

#include <QFileInfo>
#include <QStringMatcher>
#include <QUrl>

#include <algorithm>
#include <vector>

NotesStore::NotesStore(Clock& clock, Scheduler& scheduler, Workspace& workspace, const QString& path,
                       QObject* parent)
    : QObject(parent)
    , clock_(clock)
    , scheduler_(scheduler)
    , workspace_(workspace)
    , path_(path)
{
    load();
}

NotesStore::~NotesStore()
{
    flush();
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
    if (!mayWrite_)
        return;
    // A failed write (logged by AtomicFile) changes nothing in memory; the
    // next change, or the quit, tries again.
    notices_.noteSave(AtomicFile::write(path_, NotesFile::encode(notes_)));
}

void NotesStore::flush()
{
    if (saveWork_.isActive() || notices_.failing())
        save();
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

void NotesStore::load()
{
    // A folder that cannot be made shows as a failed save later.
    AppPaths::ensureFolder(QFileInfo(path_).absolutePath());
    const StoredFile::Contents stored = StoredFile::read(path_);
    switch (stored.state) {
    case StoredFile::Contents::State::missing:
        return; // no notes yet
    case StoredFile::Contents::State::unknown:
        // A save could replace notes never read.
        mayWrite_ = false;
        DebugLog::warn(QStringLiteral("notes"), QStringLiteral("заметки не прочитать:"), path_, stored.why,
                       QStringLiteral("— новые не сохранятся"));
        return;
    case StoredFile::Contents::State::unreadable:
        setAside(stored.why);
        return;
    case StoredFile::Contents::State::read:
        break;
    }
    std::optional<NotesFile::Decoded> loaded = NotesFile::decode(stored.bytes);
    if (!loaded) {
        setAside(QStringLiteral("не разобрать"));
        return;
    }
    notes_ = std::move(loaded->notes);
    // One bad note hides no other. It stays in a copy, and the file is not
    // saved over without one; with one, what was read replaces the file, so
    // the next launch has nothing to copy again.
    if (loaded->skipped > 0) {
        const QString what = QStringLiteral("пропущено непонятных записей: %1").arg(loaded->skipped);
        const StoredFile::Aside aside =
            StoredFile::keepCopy(path_, stored.bytes, clock_, QStringLiteral("notes"), what);
        mayWrite_ = aside.moved;
        if (mayWrite_) {
            notices_.tell(QStringLiteral("заметки: пропустил непонятных записей: %1").arg(loaded->skipped),
                          QStringLiteral("заметки: ") + what + QStringLiteral(" — копия в ") + aside.path);
            save();
        }
    }
}

void NotesStore::setAside(const QString& why)
{
    const StoredFile::Aside aside = StoredFile::setAside(path_, clock_);
    // What could not be moved away must not be saved over either.
    mayWrite_ = aside.moved;
    if (mayWrite_) {
        DebugLog::write(QStringLiteral("notes"), QStringLiteral("заметки не читаются:"), why,
                        QStringLiteral("отложены в"), aside.path);
        notices_.tell(QStringLiteral("заметки не читаются — отложил их"),
                      QStringLiteral("заметки не читаются (%1) — отложил их в %2 и начинаю с чистого листа")
                          .arg(why, aside.path));
    } else {
        DebugLog::warn(QStringLiteral("notes"), QStringLiteral("заметки не читаются:"), why,
                       QStringLiteral("не отложить в"), aside.path, QStringLiteral("— новые не сохранятся"));
    }
}
