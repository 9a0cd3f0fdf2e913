// "shelf.json": first run, what is written, and what happens to a file that
// cannot be read.

#include "ShelfFixture.h"

#include <sys/stat.h>

namespace {

using ShelfStoreFile = ShelfFixture;

TEST_F(ShelfStoreFile, AFirstRunStartsEmptyMakesTheFolderAndTheFirstEntryWritesAOneElementArray)
{
    ASSERT_FALSE(QDir(AppPaths::dataFolder()).exists());
    open();
    EXPECT_TRUE(store->items().isEmpty());
    EXPECT_TRUE(QDir(AppPaths::dataFolder()).exists());
    EXPECT_FALSE(QFile::exists(ShelfFile::path())) << "nothing is written before a change";

    store->addText(QStringLiteral("  привет \n"));
    const QJsonArray array = storedArray();
    ASSERT_EQ(array.size(), 1);
    EXPECT_EQ(array[0].toObject()["text"].toString(), str("привет"));
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(ShelfStoreFile, EveryEntryComesBackInOrderAfterARestart)
{
    open();
    const QString a = makeFile(QStringLiteral("a.txt"));
    store->addFile(fileUrl(a));
    store->addText(QStringLiteral("заметка"));
    store->togglePin(item(1).id);
    const QList<ShelfItem> before = store->items();

    open();
    EXPECT_EQ(store->items(), before);
    EXPECT_TRUE(store->missing().isEmpty());
}

TEST_F(ShelfStoreFile, OneBadEntryIsSkippedAndLoggedAndTheOthersLoad)
{
    writeStored(R"([
        {"id": "11111111-1111-1111-1111-111111111111", "kind": "text", "name": "", "text": "один", "added": 10},
        {"id": "22222222-2222-2222-2222-222222222222", "kind": "folder", "name": "", "added": 11},
        "not an entry",
        {"id": "33333333-3333-3333-3333-333333333333", "kind": "text", "name": "", "text": "три", "added": 12, "pinned": false}
    ])");
    open();
    EXPECT_EQ(names(), (QStringList{str("один"), str("три")}));
    EXPECT_FALSE(item(1).isPinned());
    const QString copy = ShelfFile::path() + QStringLiteral(".unreadable-")
                         + time.localNow().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    EXPECT_EQ(log.lines("shelf"), QStringList{str("пропущено непонятных записей: 2 копия в ") + copy});

    // The next change writes the shelf without them; the copy still has them.
    const QByteArray before = stored();
    store->addText(QStringLiteral("новое"));
    EXPECT_EQ(storedArray().size(), 3);
    QFile kept(copy);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before);
}

TEST_F(ShelfStoreFile, SomethingOtherThanAFileInItsPlaceIsSetAsideWithoutWaitingOnIt)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(ShelfFile::path()).constData(), 0600), 0);
    open();
    EXPECT_TRUE(store->items().isEmpty());
    ASSERT_EQ(log.lines("shelf").size(), 1);
    EXPECT_TRUE(log.lines("shelf").first().startsWith(str("shelf.json не читается: не файл отложен в")));
    store->addText(QStringLiteral("новое"));
    EXPECT_EQ(storedArray().size(), 1);
}

TEST_F(ShelfStoreFile, AFileThatIsNotAJsonArrayIsSetAsideBeforeAnySaveAndTheShelfStartsEmpty)
{
    const QByteArray cases[] = {"{\"items\": []}", "not json at all", ""};
    for (const QByteArray& content : cases) {
        QDir(AppPaths::dataFolder()).removeRecursively();
        log.clear();
        writeStored(content);
        open();
        EXPECT_TRUE(store->items().isEmpty()) << content.constData();

        const QStringList aside = QDir(AppPaths::dataFolder())
                                      .entryList({QStringLiteral("shelf.json.unreadable-*")}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << content.constData();
        EXPECT_EQ(aside.first(), QStringLiteral("shelf.json.unreadable-")
                                     + time.localNow().toString(QStringLiteral("yyyyMMdd-HHmmss")));
        QFile kept(AppPaths::dataFolder() + QLatin1Char('/') + aside.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), content) << "kept as it was";
        ASSERT_EQ(log.lines("shelf").size(), 1);
        EXPECT_TRUE(log.lines("shelf").first().startsWith(str("shelf.json не читается:")));

        store->addText(QStringLiteral("новое"));
        EXPECT_EQ(storedArray().size(), 1) << "the next change writes a fresh file";
    }
}

} // namespace
