#include "tabs/notes/NotesDisk.h"

#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"
#include "platform/time/Clock.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <utility>

namespace {

const QString tag = QStringLiteral("notes");
const QString withoutCopy = QStringLiteral("— поверх него не пишу, пока копии нет");

} // namespace

// The file as read, before anything is made of it.
struct NotesDisk::Found {
    Read read;
    QByteArray bytes;
    std::optional<FileStamp> stamp;
    // It ends before its JSON does.
    bool cutShort = false;
};

QString NotesDisk::Read::told(bool log) const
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

NotesDisk::NotesDisk(QString path)
    : path_(std::move(path))
{
}

NotesDisk::Found NotesDisk::readFile() const
{
    Found found;
    Read& read = found.read;
    // A folder that cannot be made shows as a failed save later.
    AppPaths::ensureFolder(QFileInfo(path_).absolutePath());
    StoredFile::Contents stored = StoredFile::read(path_);
    read.state = stored.state;
    read.why = stored.why;
    found.stamp = stored.stamp;
    if (stored.state == StoredFile::Contents::State::read) {
        if (std::optional<NotesFile::Decoded> decoded = NotesFile::decode(stored.bytes)) {
            read.notes = std::move(decoded->notes);
            read.skipped = decoded->skipped;
            read.mended = decoded->mended;
            read.damaged = decoded->damaged || decoded->skipped > 0;
            found.cutShort = decoded->damaged && NotesFile::cutShort(stored.bytes);
        } else {
            read.state = StoredFile::Contents::State::unreadable;
            read.why = QStringLiteral("не разобрать");
            found.cutShort = NotesFile::cutShort(stored.bytes);
        }
    }
    found.bytes = std::move(stored.bytes);
    return found;
}

bool NotesDisk::waiting(const Clock& clock) const
{
    return unsettled_ && clock.uptime() < unsettledSince_ + damagedAfter;
}

NotesDisk::Read NotesDisk::read(const Clock& clock, bool first)
{
    Read unsettled;
    unsettled.unsettled = true;
    // The file met cut short, unchanged since and still waited for, is not read again.
    if (const std::optional<FileStamp> now = FileStamp::at(path_); now && now == unsettled_ && waiting(clock))
        return unsettled;
    Found found = readFile();
    Read& read = found.read;
    if (first)
        read.unsaved = readUnsaved(clock);
    if (found.cutShort) {
        if (unsettled_ != found.stamp) {
            unsettled_ = found.stamp;
            unsettledSince_ = clock.uptime();
        }
        if (waiting(clock)) {
            if (!first)
                return unsettled;
            // At the start what it holds so far shows, and the whole file,
            // once written, is merged against it.
            read.unsettled = true;
            read.generation = ++generation_;
            notes_ = read.notes;
            return read;
        }
    }
    unsettled_.reset();
    putAside(found, clock);
    read.base = notes_;
    read.overwritten = overwritten_;
    read.generation = ++generation_;
    // Something that is no file, moved aside or not, is looked at again.
    stamp_ = found.stamp ? found.stamp : FileStamp::at(path_);
    if (read.state == StoredFile::Contents::State::read)
        notes_ = read.notes;
    return read;
}

void NotesDisk::putAside(Found& found, const Clock& clock)
{
    Read& read = found.read;
    owed_.reset();
    const bool unreadable = read.state == StoredFile::Contents::State::unreadable;
    if (unreadable && !found.stamp) {
        // A folder, a link out of the data folder, a file that cannot be
        // opened: no program writes notes into it, and its name is needed.
        read.aside = StoredFile::setAside(path_, clock);
        return;
    }
    if (!unreadable && !read.damaged)
        return;
    // A file is copied, never moved: another program may still hold it open.
    // One bad note hides no other; the file as it was stays in the copy.
    const QString cost = read.told(true);
    const QString what = unreadable ? QStringLiteral("заметки не читаются (%1)").arg(read.why)
                         : cost.isEmpty() ? QStringLiteral("файл повреждён, все записи прочитаны")
                                          : cost;
    read.copied = true;
    read.aside = StoredFile::keepCopy(path_, found.bytes, clock, tag, what, withoutCopy);
    if (!read.aside.moved)
        owed_ = Owed{found.bytes, what};
}

std::optional<NotesDisk::Read> NotesDisk::look(const Clock& clock, bool force)
{
    const std::optional<FileStamp> now = FileStamp::at(path_);
    // A file gone is written again at the next save; one gone while waited for is waited for no more.
    if (!now && !unsettled_)
        return std::nullopt;
    if (now && !force && now == stamp_)
        return std::nullopt;
    return read(clock, false);
}

NotesDisk::Saved NotesDisk::save(const QList<CatNote>& notes, const QList<QUuid>& changed, int generation,
                                 bool last, const Clock& clock)
{
    // A change of theirs read since is on its way to the main thread, which
    // saves again once it is merged.
    if (generation != generation_)
        return {};
    // The notes are encoded first, so that the file is looked at just before
    // it is written; only the notes changed since the last save are.
    const QByteArrayList parts = encoder_.encode(notes);
    // Changed by another program since it was last read or written (and not
    // yet looked at): read before anything is written over it. A file gone
    // is written again.
    const std::optional<FileStamp> now = FileStamp::at(path_);
    if (now && now != stamp_)
        return changedMeanwhile(parts, changed, last, clock);
    if (owed_) {
        const StoredFile::Aside aside =
            StoredFile::keepCopy(path_, owed_->bytes, clock, tag, owed_->what, withoutCopy);
        if (!aside.moved) {
            keepUnsaved(parts, changed);
            return {AtomicFile::Written{aside.error != 0 ? aside.error : EIO}, {}};
        }
        owed_.reset();
    }
    const AtomicFile::Written written =
        AtomicFile::write(path_, parts, {}, [&] { return FileStamp::at(path_) == now; });
    if (written.withdrawn)
        return changedMeanwhile(parts, changed, last, clock);
    if (written) {
        stamp_ = FileStamp::at(path_);
        overwritten_.wroteOver(notes_, notes);
        notes_ = notes;
        // What waited there is in the file now.
        QFile::remove(UnsavedNotes::path(path_));
    } else if (last) {
        keepUnsaved(parts, changed);
    }
    return {written, {}};
}

NotesDisk::Saved NotesDisk::changedMeanwhile(const QByteArrayList& parts, const QList<QUuid>& changed,
                                             bool last, const Clock& clock)
{
    // At the quit nothing is tried again: the notes wait for the next start,
    // against the base they were made on.
    if (last)
        keepUnsaved(parts, changed);
    Read read = this->read(clock, false);
    // Another program is writing the file: the notes wait meanwhile.
    if (read.unsettled && !last)
        keepUnsaved(parts, changed);
    return {{}, std::move(read)};
}

void NotesDisk::keepUnsaved(const QByteArrayList& parts, const QList<QUuid>& changed)
{
    const QString path = UnsavedNotes::path(path_);
    const bool first = !QFileInfo::exists(path);
    if (AtomicFile::write(path, UnsavedNotes::encode(parts, baseEncoder_.encode(notes_), changed)) && first)
        DebugLog::write(tag, QStringLiteral("в notes.json пока не записать — заметки ждут в"), path);
}

std::optional<UnsavedNotes> NotesDisk::readUnsaved(const Clock& clock) const
{
    const QString path = UnsavedNotes::path(path_);
    const StoredFile::Contents stored = StoredFile::read(path);
    // Whether there is one cannot be told: neither is there a notes.json to write.
    if (stored.state == StoredFile::Contents::State::missing ||
        stored.state == StoredFile::Contents::State::unknown)
        return std::nullopt;
    if (stored.state == StoredFile::Contents::State::read)
        if (std::optional<UnsavedNotes> unsaved = UnsavedNotes::decode(stored.bytes))
            return unsaved;
    const StoredFile::Aside aside = StoredFile::setAside(path, clock);
    DebugLog::warn(tag, QStringLiteral("не прочитать заметки, не записанные в прошлый раз:"), path,
                   aside.moved ? QStringLiteral("отложены в") : QStringLiteral("не отложить в"), aside.path);
    return std::nullopt;
}
