#include "shelf/store/ShelfFile.h"

#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

QString asidePath(const QString& file, const QDateTime& localNow)
{
    return file + QStringLiteral(".unreadable-") + localNow.toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

void setAside(const QString& file, const QDateTime& localNow, const QString& why)
{
    const QString aside = asidePath(file, localNow);
    const bool moved = QFile::rename(file, aside);
    DebugLog::write("shelf", "shelf.json не читается:", why,
                    moved ? QStringLiteral("отложен в") : QStringLiteral("не отложить в"), aside);
}

} // namespace

QString ShelfFile::path()
{
    const QString folder = AppPaths::dataFolder();
    AppPaths::ensureFolder(folder);
    return folder + QStringLiteral("/shelf.json");
}

QList<ShelfItem> ShelfFile::load(const QDateTime& localNow)
{
    const QString file = path();
    const QFileInfo info(file);
    if (!info.exists() && !info.isSymLink())
        return {};
    // Opening anything but a file (a FIFO) could wait for ever.
    if (!info.isFile()) {
        setAside(file, localNow, QStringLiteral("не файл"));
        return {};
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        setAside(file, localNow, in.errorString());
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &error);
    in.close();
    if (error.error != QJsonParseError::NoError || !doc.isArray()) {
        setAside(file, localNow,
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
        // The next save writes the shelf without them: a copy keeps them.
        const QString aside = asidePath(file, localNow);
        const bool kept = QFile::copy(file, aside);
        DebugLog::write("shelf", "пропущено непонятных записей:", skipped,
                        kept ? QStringLiteral("копия в") : QStringLiteral("копия не сделана:"), aside);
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
