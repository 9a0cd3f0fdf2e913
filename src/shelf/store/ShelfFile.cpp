#include "shelf/store/ShelfFile.h"

#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/StoredFile.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

void setAside(const QString& file, const Clock& clock, const QString& why)
{
    const StoredFile::Aside aside = StoredFile::setAside(file, clock);
    DebugLog::write("shelf", "shelf.json не читается:", why,
                    aside.moved ? QStringLiteral("отложен в") : QStringLiteral("не отложить в"), aside.path);
}

} // namespace

QString ShelfFile::path()
{
    const QString folder = AppPaths::dataFolder();
    AppPaths::ensureFolder(folder);
    return folder + QStringLiteral("/shelf.json");
}

QList<ShelfItem> ShelfFile::load(const Clock& clock)
{
    const QString file = path();
    const StoredFile::Contents stored = StoredFile::read(file);
    switch (stored.state) {
    case StoredFile::Contents::State::missing:
    case StoredFile::Contents::State::unknown:
        return {};
    case StoredFile::Contents::State::unreadable:
        setAside(file, clock, stored.why);
        return {};
    case StoredFile::Contents::State::read:
        break;
    }
    const QByteArray& bytes = stored.bytes;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray()) {
        setAside(file, clock,
                 error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("не массив"));
        return {};
    }
    QList<ShelfItem> items;
    int skipped = 0;
    for (const QJsonValue& value : doc.array()) {
        if (auto item = value.isObject() ? ShelfItem::fromJson(value.toObject()) : std::nullopt)
            items.append(std::move(*item));
        else
            ++skipped;
    }
    if (skipped > 0) {
        // The copy becomes the only one holding the skipped entries, so it is
        // written whole (and never over anything) before the file goes. Once
        // it is, what was read replaces the file: the next launch reads that
        // and has nothing to copy again.
        const QString aside = StoredFile::asidePath(file, clock);
        const bool kept = !QFileInfo::exists(aside) && AtomicFile::write(aside, bytes);
        DebugLog::write("shelf", "пропущено непонятных записей:", skipped,
                        kept ? QStringLiteral("копия в") : QStringLiteral("копия не сделана:"), aside);
        if (kept)
            save(items);
    }
    return items;
}

bool ShelfFile::save(const QList<ShelfItem>& items)
{
    QJsonArray array;
    for (const ShelfItem& item : items)
        array.append(item.toJson());
    return AtomicFile::write(path(), QJsonDocument(array).toJson(QJsonDocument::Compact));
}
