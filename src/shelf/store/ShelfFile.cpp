#include "shelf/store/ShelfFile.h"

#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace {

void setAside(const QString& file, const QDateTime& localNow, const QString& why)
{
    const QString aside =
        file + QStringLiteral(".unreadable-") + localNow.toString(QStringLiteral("yyyyMMdd-HHmmss"));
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
    QFile in(file);
    if (!in.exists())
        return {};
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
    if (skipped > 0)
        DebugLog::write("shelf", "пропущено непонятных записей:", skipped);
    return items;
}

bool ShelfFile::save(const QList<ShelfItem>& items)
{
    QJsonArray array;
    for (const ShelfItem& item : items)
        array.append(item.toJson());
    return writeAtomically(path(), QJsonDocument(array).toJson(QJsonDocument::Compact), QStringLiteral("shelf.json"));
}

bool ShelfFile::writeAtomically(const QString& file, const QByteArray& bytes, const QString& label)
{
    QSaveFile out(file);
    const bool written = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
    // Qt's error texts may name the file; the code says enough.
    if (!written)
        DebugLog::write("shelf", "не записать:", label, QStringLiteral("ошибка %1").arg(int(out.error())));
    return written;
}
