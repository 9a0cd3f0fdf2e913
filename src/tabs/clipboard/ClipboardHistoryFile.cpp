// The stored history: history.json and one <ID>.png per stored picture.

#include "tabs/clipboard/ClipboardHistory.h"

#include "platform/core/MainThread.h"
#include "platform/files/FolderListing.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/CappedJson.h"
#include "platform/storage/JsonDates.h"
#include "platform/storage/JsonFields.h"
#include "platform/storage/StoredFile.h"
#include "platform/time/Clock.h"
#include "shell/CatSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace {

// Keeps the clipboard history on disk as one JSON list, with a picture file beside it for each
// stored picture. Loading parses the list all or nothing, turns its rows into entries and leaves
// thumbnails to the worker; saving walks the entries back into rows and then deletes pictures that
// no row names. Loading also decides what later saves may do, through frozen_ and keptWhole_. It
// therefore has to run before the first save, which would otherwise replace the stored list with
// the entries in memory and remove its pictures.
const QString historyName = QStringLiteral("history.json");

QString pngName(const QUuid& id)
{
    // Loading, saving and the removal of leftover pictures all find a picture by this name, so it
    // must stay the same for an id from run to run.
    return JsonFields::uuidText(id) + QStringLiteral(".png");
}

// The names in the folder that end in ".png".
QStringList pictureFiles(const QDir& folder)
{
    return FolderListing::names(folder.path(), {}, u".png",
                                QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
}

// An optional key: absent or null gives no value; a value of another type
// makes the row unreadable.
template <class T, class Read>
bool readOptional(const QJsonObject& object, QLatin1StringView key, std::optional<T>& field, Read read)
{
    const QJsonValue value = object.value(key);
    // True here means "nothing wrong", not "a value was found": the field stays empty and the row
    // is still good.
    if (value.isUndefined() || value.isNull())
        return true;
    field = read(value);
    return field.has_value();
}

std::optional<ClipboardHistory::Stored> parseRow(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    ClipboardHistory::Stored row;
    const std::optional<QUuid> id = JsonFields::uuid(object, QLatin1StringView("id"));
    const std::optional<QDateTime> date = JsonFields::date(object.value(QLatin1StringView("date")));
    const QJsonValue pinned = object.value(QLatin1StringView("pinned"));
    // These three have no default: a missing "pinned" is undefined, not a bool, and fails the row
    // just as a bad id or date does.
    if (!id || !date || !pinned.isBool())
        return std::nullopt;
    row.id = *id;
    row.date = *date;
    row.pinned = pinned.toBool();
    const bool optionalsRead =
        readOptional(object, QLatin1StringView("text"), row.text,
                     [](const QJsonValue& v) { return v.isString() ? std::optional(v.toString()) : std::nullopt; })
        && readOptional(object, QLatin1StringView("cut"), row.cut,
                        [](const QJsonValue& v) { return v.isBool() ? std::optional(v.toBool()) : std::nullopt; })
        && readOptional(object, QLatin1StringView("files"), row.files,
                        [](const QJsonValue& v) -> std::optional<QStringList> {
                            if (!v.isArray())
                                return std::nullopt;
                            QStringList paths;
                            for (const QJsonValue& path : v.toArray()) {
                                if (!path.isString())
                                    return std::nullopt;
                                paths.append(path.toString());
                            }
                            return paths;
                        })
        && readOptional(object, QLatin1StringView("image"), row.image,
                        [](const QJsonValue& v) { return v.isBool() ? std::optional(v.toBool()) : std::nullopt; });
    if (!optionalsRead)
        return std::nullopt;
    // What is left after the known keys are taken out travels through the entry and back into the
    // file on the next save. A key newly added to the format must be listed here too, or encode
    // would write it twice.
    row.unread = object;
    for (const char* known : {"id", "date", "pinned", "text", "cut", "files", "image"})
        row.unread.remove(QLatin1StringView(known));
    return row;
}

// One JSON value as compact text.
QByteArray jsonText(const QJsonValue& value)
{
    // QJsonDocument holds only an array or an object, so a single value is wrapped in an array and
    // the brackets are cut off again: true becomes [true], then true.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace

std::optional<QList<ClipboardHistory::Stored>> ClipboardHistory::Stored::parse(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    QList<Stored> rows;
    for (const QJsonValue& value : doc.array()) {
        std::optional<Stored> row = parseRow(value);
        // One bad row gives up the whole list. Skipping it instead would let the next save drop
        // that row for good and delete its picture, while load sets a refused file aside.
        if (!row)
            return std::nullopt;
        rows.append(std::move(*row));
    }
    return rows;
}

QByteArray ClipboardHistory::Stored::encode(const QList<Stored>& rows)
{
    // Written by hand so the keys keep the order of the format.
    QByteArray json("[");
    for (const Stored& row : rows) {
        // Longer than the opening bracket means a row is already there, so the comma goes between
        // rows only; no rows at all gives [].
        if (json.size() > 1)
            json += ',';
        json += "{\"id\":" + jsonText(JsonFields::uuidText(row.id));
        json += ",\"date\":" + jsonText(JsonDates::toReferenceSeconds(row.date));
        json += ",\"pinned\":" + jsonText(row.pinned);
        if (row.text)
            json += ",\"text\":" + jsonText(*row.text);
        if (row.cut)
            json += ",\"cut\":" + jsonText(*row.cut);
        if (row.files)
            json += ",\"files\":" + jsonText(QJsonArray::fromStringList(*row.files));
        if (row.image)
            json += ",\"image\":" + jsonText(*row.image);
        // The key goes through jsonText as well, so that quotes and backslashes in an unknown name
        // are escaped.
        for (auto it = row.unread.constBegin(); it != row.unread.constEnd(); ++it)
            json += ',' + jsonText(it.key()) + ':' + jsonText(it.value());
        json += '}';
    }
    return json + ']';
}

QString ClipboardHistory::filePath() const
{
    return folder_ + u'/' + historyName;
}

void ClipboardHistory::load()
{
    // Set before the early returns, so a missing or unreadable file counts as loaded too.
    loaded_ = true;
    const QString path = filePath();
    // A text longer than the history keeps (an older build kept any) is read
    // only as far as it is kept, never whole.
    const StoredFile::Contents stored =
        StoredFile::read(path, [](QIODevice& file) { return CappedJson::read(file, textLimit); });
    switch (stored.state) {
    case StoredFile::Contents::State::missing:
        return; // nothing stored yet
    case StoredFile::Contents::State::unknown:
        // Whether there is a history cannot be told: saving could delete its pictures.
        keepUnsaved(QStringLiteral("историю буфера не прочитать: %1 (%2) — до перезапуска она не сохраняется")
                        .arg(path, stored.why));
        return;
    case StoredFile::Contents::State::unreadable:
        setAside(stored.why);
        return;
    case StoredFile::Contents::State::read:
        break;
    }
    const std::optional<QList<Stored>> rows = Stored::parse(stored.bytes);
    if (!rows) {
        setAside(QStringLiteral("не список записей"));
        return;
    }
    // Taken from the rows as stored, before entryOf can drop some: an unpinned row whose files are
    // gone still shows that the whole history was kept. saveNow falls back on this when the
    // setting gives no answer.
    keptWhole_ = std::any_of(rows->cbegin(), rows->cend(), [](const Stored& row) { return !row.pinned; });
    QList<Entry> list;
    bool cutNow = false;
    for (const Stored& row : *rows) {
        if (std::optional<Entry> entry = entryOf(row)) {
            // Only a cut that the file does not yet record calls for a rewrite; a row stored with
            // "cut": true would otherwise cause a save at every start.
            cutNow = cutNow || (entry->cut() && !row.cut.value_or(false));
            list.append(std::move(*entry));
        }
    }
    setEntries(std::move(list));
    DebugLog::write("clip", "загружено", qint64(entries_.size()));
    // The file shrinks to what is kept.
    if (cutNow)
        changed();
    makeThumbs();
}

void ClipboardHistory::makeThumbs()
{
    // The worker gets its own list of ids and bytes, because entries_ belongs to the main thread
    // and may change while the thumbnails are made.
    QList<std::pair<QUuid, QByteArray>> pictures;
    for (const Entry& e : entries_)
        if (const ClipImage* image = e.image(); image && image->thumb.isNull())
            pictures.append({e.id, image->png});
    if (pictures.isEmpty())
        return;
    worker_.start([this, pictures, generation = generation_] {
        QHash<QUuid, QImage> thumbs;
        // A null image stands for a picture that could not be read; the main thread drops its
        // entry by that mark.
        for (const auto& [id, png] : pictures)
            thumbs.insert(id, thumb(png).value_or(QImage()));
        MainThread::post(this, [this, thumbs, generation] {
            // The history was switched off, and so emptied, since this work began; its result no
            // longer applies.
            if (generation != generation_)
                return;
            // Starts from the entries as they are now, not as they were when the work began, so
            // copies added or removed meanwhile stay added or removed. Only ids found in thumbs
            // are touched.
            QList<Entry> list = entries_;
            list.removeIf([&](const Entry& e) { return thumbs.contains(e.id) && thumbs.value(e.id).isNull(); });
            for (Entry& e : list)
                if (thumbs.contains(e.id))
                    std::get<ClipImage>(e.kind).thumb = thumbs.value(e.id);
            entries_ = std::move(list);
            // Thumbnails are no part of an entry's equality: the change is told here.
            Q_EMIT entriesChanged();
        });
    });
}

std::optional<ClipboardHistory::Entry> ClipboardHistory::entryOf(const Stored& row) const
{
    // The empty text only fills the place of the kind: each branch below either replaces it or
    // gives no entry. A row with several kinds is taken as text first, then files, then picture.
    Entry entry{row.id, ClipText(), row.date, row.pinned, row.unread};
    if (row.text) {
        ClipText text = kept(*row.text);
        // A text cut in an earlier run now fits within the limit, so kept alone would call it
        // whole; the stored flag keeps the mark.
        text.cut = text.cut || row.cut.value_or(false);
        entry.kind = std::move(text);
    } else if (row.files) {
        QList<QUrl> files;
        // Files that have gone since are left out one by one: of three paths with one deleted, two
        // remain, and the row gives no entry only when none is left.
        for (const QString& path : *row.files)
            if (QFileInfo(path).isAbsolute() && QFileInfo::exists(path))
                files.append(QUrl::fromLocalFile(path));
        if (files.isEmpty())
            return std::nullopt;
        entry.kind = std::move(files);
    } else if (row.image == true) {
        QFile file(folder_ + u'/' + pngName(row.id));
        // A row whose picture cannot be opened is dropped by itself; the other rows still load.
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        // The thumbnail comes from the worker (makeThumbs).
        entry.kind = ClipImage{file.readAll(), {}};
    } else {
        return std::nullopt;
    }
    return entry;
}

void ClipboardHistory::setAside(const QString& why)
{
    const QString aside = StoredFile::asidePath(folder_, clock_);
    bool moved = false;
    if (QFileInfo(folder_).isSymLink()) {
        // A folder that leads elsewhere goes aside as the link: nothing in it
        // is moved, and no picture of another program's is deleted later.
        moved = QFile::rename(folder_, aside);
    } else {
        moved = QDir().mkpath(aside);
        const QDir folder(folder_);
        QStringList names = pictureFiles(folder);
        names.prepend(historyName);
        for (const QString& name : names)
            moved = QFile::rename(folder.filePath(name), aside + u'/' + name) && moved;
    }
    if (!moved) {
        keepUnsaved(QStringLiteral("история буфера не читается (%1), а отложить её в %2 не вышло — до перезапуска "
                                   "она не сохраняется")
                        .arg(why, aside));
        return;
    }
    DebugLog::write("clip", "история не читается:", why, "— отложена в", aside);
    notices_.tell(QStringLiteral("история буфера не читается — отложил её"),
                  QStringLiteral("история буфера не читается (%1) — отложил её в %2 и начинаю заново").arg(why, aside));
}

void ClipboardHistory::keepUnsaved(const QString& why)
{
    // From here on saveNow returns before it writes or deletes anything, so the files on disk stay
    // as they were found.
    frozen_ = true;
    DebugLog::write("clip", why);
    notices_.tell(QStringLiteral("не могу сохранить историю буфера"), why);
}

void ClipboardHistory::saveNow()
{
    // This save covers whatever the delayed one was waiting to write, so that one need not run as
    // well.
    saveWork_.cancel();
    if (frozen_)
        return;
    // While the settings cannot tell whether the whole history is kept, the
    // file does: only a kept history holds unpinned entries.
    const bool everything = CatSettings::clipboardPersist().value_or(keptWhole_);
    QList<Stored> rows;
    QSet<QString> keptPictures;
    AtomicFile::Written failedPicture;
    for (const Entry& entry : entries_) {
        // An entry skipped here also stays out of keptPictures, so its picture is deleted below.
        // With only pinned entries kept, one pinned and two unpinned pictures leave one file.
        if (!everything && !entry.pinned)
            continue;
        Stored row{entry.id, entry.date, entry.pinned, {}, {}, {}, {}, entry.unread};
        if (const QString* text = entry.text()) {
            row.text = *text;
            if (entry.cut())
                row.cut = true;
        } else if (const QList<QUrl>* files = entry.files()) {
            QStringList paths;
            for (const QUrl& url : *files)
                paths.append(url.toLocalFile());
            row.files = paths;
        } else if (const ClipImage* image = entry.image()) {
            // A picture is written once, by the first save that stores it.
            const QString name = pngName(entry.id);
            const QString path = folder_ + u'/' + name;
            if (!QFileInfo::exists(path)) {
                if (const AtomicFile::Written written = AtomicFile::write(path, image->png); !written) {
                    // Remembered for the notice at the end; the other entries are still saved.
                    failedPicture = written;
                    continue; // left out of this save; the next one tries again
                }
            }
            keptPictures.insert(name);
            row.image = true;
        }
        rows.append(std::move(row));
    }
    // The pictures go only once the file that no longer names them is in place.
    const AtomicFile::Written written = AtomicFile::write(filePath(), Stored::encode(rows));
    // A failure to write the list is told before a failed picture; the picture's failure is told
    // only when the list itself was written.
    notices_.noteSave(written ? failedPicture : written);
    // The old list is still in place and may name pictures that are no longer entries, so none may
    // be deleted yet.
    if (!written)
        return;
    const QDir folder(folder_);
    for (const QString& name : pictureFiles(folder))
        if (!keptPictures.contains(name))
            QFile::remove(folder.filePath(name));
}
