// shelf.json as a user's disk may hold it: what loads is at most the load
// limit, saves and loads back the same (unknown keys too), and its bookmarks
// resolve without harm; what does not load is set aside as it was, and what
// is skipped stays whole in a copy.

#include "FuzzSupport.h"

#include "platform/storage/AppPaths.h"
#include "platform/storage/FileBookmark.h"
#include "platform/time/VirtualTime.h"
#include "shelf/store/ShelfFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        FuzzSupport::broken("a file the shelf left cannot be read");
    return file.readAll();
}

// The copies and set-aside files beside shelf.json.
QFileInfoList asideFiles()
{
    return QDir(AppPaths::dataFolder())
        .entryInfoList({QStringLiteral("shelf.json.unreadable-*")}, QDir::Files);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = FuzzSupport::bytesOf(data, size);
    QDir(AppPaths::dataFolder()).removeRecursively();
    const QString path = ShelfFile::path();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            FuzzSupport::broken("shelf.json cannot be written");
    }
    VirtualTime time;
    const ShelfFile::Loaded first = ShelfFile::load(time);
    if (!first.mayWrite)
        FuzzSupport::broken("a file the shelf could copy or set aside is held unsaved");
    if (first.items.size() > ShelfFile::loadLimit)
        FuzzSupport::broken("more entries loaded than the limit");

    const QFileInfoList aside = asideFiles();
    if (!QFile::exists(path)) {
        if (!first.items.isEmpty())
            FuzzSupport::broken("a file set aside left entries behind");
        if (aside.size() != 1 || contents(aside.front().filePath()) != bytes)
            FuzzSupport::broken("an unreadable file was not set aside as it was");
        return 0;
    }
    if (!aside.isEmpty() && (aside.size() != 1 || contents(aside.front().filePath()) != bytes))
        FuzzSupport::broken("the copy of a file with entries left out is not the file");

    // Compared in their stored form: a "pinned": false read from the file is
    // written as no key, which reads back as absent.
    const auto stored = [](const QList<ShelfItem>& items) {
        QList<QJsonObject> forms;
        for (const ShelfItem& item : items)
            forms.append(item.toJson());
        return forms;
    };
    for (const ShelfItem& item : first.items) {
        const std::optional<ShelfItem> back = ShelfItem::fromJson(item.toJson());
        if (!back || back->toJson() != item.toJson())
            FuzzSupport::broken("an entry changed through its stored form");
        if (item.bookmark)
            (void)FileBookmark::resolve(*item.bookmark, item.path.value_or(QString()));
    }
    if (!ShelfFile::save(first.items))
        FuzzSupport::broken("the shelf cannot be saved");
    const ShelfFile::Loaded second = ShelfFile::load(time);
    if (stored(second.items) != stored(first.items))
        FuzzSupport::broken("the shelf changed across a save");
    return 0;
}
