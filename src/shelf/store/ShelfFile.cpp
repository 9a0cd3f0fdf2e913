/*
 * Loads and saves the shelf as one JSON array, with ShelfItem converting each entry. load() first
 * settles whether the file could be read at all, then takes the entries one by one and counts
 * those it leaves out. Anything left out must be in a copy before the file is rewritten. save()
 * does not look at `mayWrite`, so whoever holds the loaded list has to check it before saving.
 */
#include "shelf/store/ShelfFile.h"

#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/StoredFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace {

// An empty shelf; one that must not be saved when the file could not be moved out of the way.
ShelfFile::Loaded setAside(const QString& file, const Clock& clock, const QString& why)
{
    const StoredFile::Aside aside = StoredFile::setAside(file, clock);
    // The file still lies at its path, so `mayWrite` goes out false: a save would overwrite the
    // only copy.
    if (!aside.moved) {
        DebugLog::warn(QStringLiteral("shelf"), QStringLiteral("shelf.json не читается:"), why,
                       QStringLiteral("не отложить в"), aside.path,
                       QStringLiteral("— до перезапуска полка не сохраняется"));
        return {{}, false, {}};
    }
    DebugLog::write("shelf", "shelf.json не читается:", why, "отложен в", aside.path);
    return {
        {},
        true,
        {QStringLiteral("полка не читается — отложил её"),
         QStringLiteral("полка не читается (%1) — отложил её в %2 и начинаю пустой").arg(why, aside.path)}};
}

} // namespace

QString ShelfFile::path()
{
    const QString folder = AppPaths::dataFolder();
    AppPaths::ensureFolder(folder);
    return folder + QStringLiteral("/shelf.json");
}

ShelfFile::Loaded ShelfFile::load(const Clock& clock)
{
    const QString file = path();
    const StoredFile::Contents stored = StoredFile::read(file);
    switch (stored.state) {
    // The default result may be written, so the first save creates the file.
    case StoredFile::Contents::State::missing:
        return {};
    case StoredFile::Contents::State::unknown:
        // A save could replace a shelf never read.
        DebugLog::warn(QStringLiteral("shelf"), QStringLiteral("полку не прочитать:"), file, stored.why,
                       QStringLiteral("— до перезапуска она не сохраняется"));
        return {{}, false, {}};
    case StoredFile::Contents::State::unreadable:
        return setAside(file, clock, stored.why);
    case StoredFile::Contents::State::read:
        break;
    }
    const QByteArray& bytes = stored.bytes;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // Valid JSON of another shape, such as an object, ends here too, with its own reason since the
    // parser reports no error.
    if (error.error != QJsonParseError::NoError || !doc.isArray()) {
        return setAside(file, clock,
                        error.error != QJsonParseError::NoError ? error.errorString()
                                                                : QStringLiteral("не массив"));
    }
    Loaded loaded;
    int skipped = 0;
    const QJsonArray array = doc.array();
    for (const QJsonValue& value : array) {
        // Counts the entries read, not those looked at: a skipped entry does not use up a place.
        if (loaded.items.size() == loadLimit)
            break;
        // A value that is not an object counts as skipped, the same as an object ShelfItem
        // refuses.
        if (auto item = value.isObject() ? ShelfItem::fromJson(value.toObject()) : std::nullopt)
            loaded.items.append(std::move(*item));
        else
            ++skipped;
    }
    // What lies after the break was neither read nor skipped. Of 260 entries with 3 unreadable
    // near the start, 200 load, 3 are skipped and 260 - 200 - 3 = 57 are beyond.
    const qsizetype beyond = array.size() - loaded.items.size() - skipped;
    if (skipped > 0 || beyond > 0) {
        QStringList what;
        if (skipped > 0)
            what << QStringLiteral("пропущено непонятных записей: %1").arg(skipped);
        if (beyond > 0)
            what << QStringLiteral("не загружено сверх %1: %2").arg(loadLimit).arg(beyond);
        // Once the copy holds the entries left out, what was read replaces the
        // file: the next launch reads that and has nothing to copy again.
        const StoredFile::Aside aside =
            StoredFile::keepCopy(file, bytes, clock, QStringLiteral("shelf"), what.join(u", "));
        // Without a copy the file is the only place that holds the entries left out. The ones that
        // were read are still returned, but the file is not rewritten and no notice is set.
        loaded.mayWrite = aside.moved;
        if (loaded.mayWrite) {
            // The short text names only the entries beyond the limit when there are both kinds;
            // the detail lists both.
            loaded.notice = {
                beyond > 0 ? QStringLiteral("на полке первые %1, ещё %2 — в копии").arg(loadLimit).arg(beyond)
                           : QStringLiteral("полка: пропустил непонятных записей: %1").arg(skipped),
                QStringLiteral("полка: ") + what.join(u", ") + QStringLiteral(" — копия в ") + aside.path};
            save(loaded.items);
        }
    }
    return loaded;
}

AtomicFile::Written ShelfFile::save(const QList<ShelfItem>& items)
{
    QJsonArray array;
    for (const ShelfItem& item : items)
        array.append(item.toJson());
    // path() makes the data folder again if it went away since loading. An empty list is written
    // as an empty array, not as a missing file.
    return AtomicFile::write(path(), QJsonDocument(array).toJson(QJsonDocument::Compact));
}
