// Finding the files behind entries again, and their pictures.

#include "ShelfFixture.h"

#include <QPainter>
#include <QPdfWriter>

#include <sys/stat.h>

namespace {

using ShelfFiles = ShelfFixture;

// The store does not watch for renames here: the call to url() finds the file again and brings the
// entry up to date, in memory and in the saved file.
TEST_F(ShelfFiles, ARenamedFileIsFollowedAndTheEntryKeepsItsIdentityPinAndAge)
{
    open();
    const QString before = makeFile(QStringLiteral("draft.txt"));
    store->addFile(fileUrl(before));
    store->togglePin(item(0).id);
    // Copied before the rename, so it still carries the old path and bookmark. It serves both as
    // the stale argument for url() and as what the updated entry is compared with.
    const ShelfItem original = item(0);
    const QString after = files.path() + QStringLiteral("/final.txt");
    ASSERT_TRUE(QFile::rename(before, after));

    EXPECT_EQ(store->url(original), fileUrl(after));
    const ShelfItem& moved = item(0);
    EXPECT_EQ(moved.path, after);
    EXPECT_EQ(moved.name, "final.txt");
    EXPECT_EQ(moved.id, original.id);
    EXPECT_EQ(moved.added, original.added);
    EXPECT_TRUE(moved.isPinned());
    EXPECT_NE(moved.bookmark, original.bookmark) << "a new bookmark for the new name";
    const QJsonObject saved = storedArray()[0].toObject();
    EXPECT_EQ(saved["path"].toString(), after);
    EXPECT_EQ(saved["name"].toString(), "final.txt");

    // Renamed back and forth while the shelf was closed: the next launch follows it.
    ASSERT_TRUE(QFile::rename(after, files.path() + QStringLiteral("/ещё одно.txt")));
    // Neither url() nor refresh() is called after this, so opening the store has to follow the
    // rename by itself.
    open();
    EXPECT_EQ(item(0).name, str("ещё одно.txt"));
    EXPECT_TRUE(store->missing().isEmpty());
}

TEST_F(ShelfFiles, ADeletedFileIsMissingUntilOneIsMadeAgainAtItsPath)
{
    open();
    const QString path = makeFile(QStringLiteral("notes/todo.txt"));
    const QString folder = makeFile(QStringLiteral("Project/a.txt"));
    store->addFile(fileUrl(path));
    // absolutePath() gives the folder without a slash at its end, so one is appended to get that
    // form of the URL.
    store->addFile(fileUrl(QFileInfo(folder).absolutePath() + QLatin1Char('/')));
    EXPECT_EQ(item(0).name, "Project") << "a folder's URL may end with a slash";
    // The folder was put on last and lies at index 0, which leaves the text file at index 1.
    const QUuid id = item(1).id;
    QSignalSpy missingChanged(store.get(), &ShelfStore::missingChanged);

    ASSERT_TRUE(QFile::remove(path));
    store->refresh();
    EXPECT_EQ(store->missing(), QSet<QUuid>{id});
    EXPECT_EQ(store->url(item(1)), std::nullopt);
    EXPECT_EQ(store->items().size(), 2) << "a missing file stays on the shelf";

    // This makes a new file rather than bringing the removed one back, so only the path can tie it
    // to the entry.
    write(path, "again");
    store->refresh();
    EXPECT_TRUE(store->missing().isEmpty());
    EXPECT_EQ(store->url(item(1)), fileUrl(path)) << "found through its path";
    // One signal when the entry became missing and one when it was found. The calls to url() in
    // between add none.
    EXPECT_EQ(missingChanged.count(), 2);
}

TEST_F(ShelfFiles, ADeletedFileIsNeverTakenForTheNextFileGivenItsInodeNumber)
{
    open();
    const QString path = makeFile(QStringLiteral("gone.txt"));
    store->addFile(fileUrl(path));
    const auto inode = [](const QString& p) {
        struct stat st {};
        return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    // Read before the removal, since lstat() needs the file to be there.
    const ino_t freed = inode(path);
    ASSERT_TRUE(QFile::remove(path));

    // File systems hand a freed number on soon, to a file or a folder.
    QString heir;
    // Each pass makes one file and one folder, the folder by way of a file inside it, and stops
    // once one of them has the freed number.
    for (int i = 0; i < 200 && heir.isEmpty(); ++i) {
        for (const QString& made : {makeFile(QStringLiteral("new %1.txt").arg(i)),
                                    QFileInfo(makeFile(QStringLiteral("folder %1/x").arg(i))).absolutePath()}) {
            if (inode(made) == freed)
                heir = made;
        }
    }
    // Without a reused number the checks below would pass without testing anything, so the test is
    // skipped instead.
    if (heir.isEmpty())
        GTEST_SKIP() << "this file system did not reuse the inode number";
    store->refresh();
    EXPECT_EQ(store->missing(), QSet<QUuid>{item(0).id});
    EXPECT_EQ(item(0).path, path) << "not " << heir.toStdString();
}

TEST_F(ShelfFiles, AnEntryTheStoreNoLongerHoldsStillResolvesAndChangesNothing)
{
    open();
    const QString before = makeFile(QStringLiteral("a.txt"));
    store->addFile(fileUrl(before));
    // The copy outlives the entry: after remove() nothing but this value can lead url() to the
    // file.
    const ShelfItem gone = item(0);
    store->remove(gone.id);
    const QString after = files.path() + QStringLiteral("/b.txt");
    ASSERT_TRUE(QFile::rename(before, after));
    // Made after remove(), so that the change from the removal itself is not counted.
    QSignalSpy changes(store.get(), &ShelfStore::itemsChanged);

    EXPECT_EQ(store->url(gone), fileUrl(after));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(storedArray().size(), 0);
}

TEST_F(ShelfFiles, WithoutABookmarkAFileIsFoundByItsPathAlone)
{
    const QString path = makeFile(QStringLiteral("plain.txt"));
    writeStored(QStringLiteral(R"([{"id": "11111111-1111-1111-1111-111111111111", "kind": "file",
        "name": "plain.txt", "path": "%1", "added": 0}])").arg(path).toUtf8());
    open();
    EXPECT_TRUE(store->missing().isEmpty());
    // An identity the shelf does not hold is left out of the result, with no empty URL in its
    // place.
    EXPECT_EQ(store->urls({item(0).id, QUuid::createUuid()}), QList<QUrl>{fileUrl(path)});
}

TEST_F(ShelfFiles, AFileShowsItsIconAtOnceAndAPictureOfItsContentLater)
{
    QImage red(300, 150, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString png = files.path() + QStringLiteral("/red.png");
    ASSERT_TRUE(red.save(png));

    const QString pdf = files.path() + QStringLiteral("/page.pdf");
    {
        // The braces end the painter and then the writer, so the PDF is complete on disk before
        // the store reads it.
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&writer);
        p.fillRect(QRect(0, 0, writer.width(), writer.height()), Qt::blue);
    }
    const QString other = makeFile(QStringLiteral("data.bin"), QByteArray(64, '\0'));

    open();
    for (const QString& path : {png, pdf, other})
        store->addFile(fileUrl(path));
    for (int i = 0; i < 3; ++i) {
        // No events are processed between adding and this check, so the icon has to be set within
        // addFile() itself.
        const QImage icon = store->thumbs().value(item(i).id);
        EXPECT_FALSE(icon.isNull()) << "an icon at once";
        EXPECT_LE(qMax(icon.width(), icon.height()), ShelfThumbnails::pixels);
    }

    // Looked up anew on each call, because the icon is replaced by the picture while the test
    // waits.
    const auto picture = [&](const QString& name) { return store->thumbs().value(item(names().indexOf(name)).id); };
    const QColor blue(Qt::blue);
    // qWaitFor() runs the event loop, which lets the pictures arrive. The PDF is sampled near the
    // middle of its 62 × 88 picture, away from the white margins.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return picture("red.png").pixelColor(0, 0) == QColor(Qt::red) && picture("page.pdf").pixelColor(30, 44) == blue;
    }, 60000)) << "the worker program starts slowly on a busy machine";
    // 300 × 150 scaled to a longer side of 88 gives 88 × 44.
    EXPECT_EQ(picture("red.png").size(), QSize(88, 44));
    EXPECT_EQ(picture("page.pdf").height(), 88) << "the first page, fitted";
    // A4 is 210 × 297 mm, so a height of 88 gives 88 · 210 / 297 ≈ 62.
    EXPECT_EQ(picture("page.pdf").width(), 62);
    EXPECT_FALSE(picture("data.bin").isNull()) << "no picture of the content: the icon stays";
}

} // namespace
