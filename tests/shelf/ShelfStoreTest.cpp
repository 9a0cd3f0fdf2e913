// Putting entries on the shelf, taking them off, pins, the limit and the
// knock-off prank.

#include "ShelfFixture.h"

#include "expression/photo/CatPhoto.h"

#include <QMimeData>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

using ShelfStoreOps = ShelfFixture;

// Counts the writes of "shelf.json" from now on: each one renames a new file
// into its place.
class ShelfSaves {
public:
    // The descriptor does not block, so count() can read until nothing is left instead of waiting
    // for a next event.
    ShelfSaves()
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // The folder is watched and not the file, because a watch on the file would stay with the
        // old one once a new one is renamed over it. The folder has to exist by now.
        const QByteArray folder = QFile::encodeName(AppPaths::dataFolder());
        // A rename into place reports IN_MOVED_TO under the final name. IN_CLOSE_WRITE would also
        // reveal a save written straight into the file.
        inotify_add_watch(fd_, folder.constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~ShelfSaves() { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    ShelfSaves(const ShelfSaves&) = delete;
    ShelfSaves& operator=(const ShelfSaves&) = delete;

    // Takes the waiting events off the queue and adds those for the shelf's file to the running
    // total. It can be called again later and still gives the number since construction.
    int count()
    {
        // The events are read in place through a cast pointer, so the buffer needs their
        // alignment.
        alignas(inotify_event) char buffer[64 * 1024];
        // One read can return many events. With the queue empty the non-blocking read returns -1,
        // which ends the loop.
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // An event without a name has a length of 0. A name is padded with zero bytes, and
                // building the QByteArray from the pointer stops at the first of them. Files of
                // other names in the folder, such as a temporary one, are passed over here.
                if (event->len > 0 && QByteArray(event->name) == "shelf.json")
                    ++count_;
                // Events vary in size: a fixed header, then as many bytes of name as its len says.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return count_;
    }

private:
    int fd_;
    // Kept between calls, as reading an event removes it from the queue.
    int count_ = 0;
};

// The caller owns the result; the tests put it into a unique_ptr at once.
QMimeData* dropOf(const QList<QUrl>& urls)
{
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

TEST_F(ShelfStoreOps, TheSameFileOrTextPutOnAgainLeavesOneFreshEntryAndKeepsItsPin)
{
    open();
    const QString a = makeFile(QStringLiteral("a.txt"));
    store->addFile(fileUrl(a));
    store->addText(QStringLiteral("другое"));
    // The text went on top, so the file is at index 1. A copy is needed because the entry is about
    // to be replaced.
    const ShelfItem first = item(1);
    // Moves the clock on, so that a kept old time of adding would differ from the new one below.
    time.advance(5);

    store->addFile(fileUrl(a));
    EXPECT_EQ(names(), (QStringList{"a.txt", str("другое")}));
    EXPECT_NE(item(0).id, first.id);
    EXPECT_EQ(item(0).added, time.now());

    store->togglePin(item(0).id);
    store->addText(QStringLiteral("третье"));
    // The file is pinned by now, so its replacement goes to the top of the pinned block, while the
    // new text stays below it.
    store->addFile(fileUrl(a));
    EXPECT_EQ(names(), (QStringList{"a.txt", str("третье"), str("другое")}));
    EXPECT_TRUE(item(0).isPinned()) << "the new entry of a pinned file is pinned and goes first";

    // Trimmed, this equals the text at index 2. That entry is replaced by one at the top of the
    // unpinned block, just above "третье".
    store->addText(QStringLiteral("\n\t другое  "));
    EXPECT_EQ(names(), (QStringList{"a.txt", str("другое"), str("третье")})) << "white space around a text makes no other text";
    // Six adds were made, three of the file and three of texts. Those that replaced an entry count
    // too, and the pin does not.
    EXPECT_EQ(added.size(), 6);
    EXPECT_EQ(coinEvents, 6);
}

TEST_F(ShelfStoreOps, ADropTakesFilesBeforeTheirNamesLinksAsTheirAddressAndPlainText)
{
    open();
    const QString a = makeFile(QStringLiteral("a b.txt"));

    QMimeData fileDrop;
    fileDrop.setUrls({fileUrl(a)});
    // The drop offers the path as text as well. Were the text taken first, the shelf would get a
    // text entry instead of the file.
    fileDrop.setText(a);
    EXPECT_TRUE(store->add(fileDrop));
    EXPECT_EQ(item(0).kind, ShelfItem::Kind::file);
    EXPECT_EQ(item(0).path, a);
    EXPECT_EQ(item(0).name, "a b.txt");

    QMimeData link;
    link.setUrls({QUrl(QStringLiteral("https://example.org/путь?q=1"))});
    link.setText(QStringLiteral("Заголовок страницы"));
    EXPECT_TRUE(store->add(link));
    // The address is stored percent-encoded, and the page title that came as the drop's text is
    // ignored.
    EXPECT_EQ(item(0).text, "https://example.org/%D0%BF%D1%83%D1%82%D1%8C?q=1");

    QMimeData text;
    text.setText(QStringLiteral("  просто текст\n"));
    EXPECT_TRUE(store->add(text));
    EXPECT_EQ(item(0).text, str("просто текст"));
    EXPECT_EQ(added, (QList<ShelfItem::Kind>{ShelfItem::Kind::file, ShelfItem::Kind::text, ShelfItem::Kind::text}));

    QMimeData image;
    image.setImageData(QImage(4, 4, QImage::Format_RGB32));
    QSignalSpy changes(store.get(), &ShelfStore::itemsChanged);
    // With neither URLs nor text there is nothing to put on: add() says so by its result and
    // leaves the shelf alone.
    EXPECT_FALSE(store->add(image));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(store->items().size(), 3);

    // A URI list's comments and blank lines name nothing.
    QMimeData commented;
    // Set as raw bytes, because setUrls() has no way to write comments or blank lines.
    commented.setData(QStringLiteral("text/uri-list"),
                      "# dragged from a file manager\r\n\r\n" + fileUrl(a).toEncoded() + "\r\n");
    EXPECT_TRUE(store->add(commented));
    // The file was already on the shelf at the bottom, so the drop moves it to the top and the
    // size stays 3.
    EXPECT_EQ(names(), (QStringList{"a b.txt", str("просто текст"), "https://example.org/%D0%BF%D1%83%D1%82%D1%8C?q=1"}));
}

// A drop of many things goes on as if put on one by one in its order, in
// one change and one save: what the same things put on one by one leave,
// the same way round, with the same pins; a coin event for each entry that
// stays, and one add reaction.
TEST_F(ShelfStoreOps, ABigDropEndsAsOneByOneWouldWithOneSave)
{
    // Builds URLs by prefix and number: "f" and 3 give f0.txt, f1.txt and f2.txt. This test makes
    // no files there, as the order and the pins are what it compares.
    const auto filesNamed = [this](const QString& prefix, int count) {
        QList<QUrl> urls;
        for (int i = 0; i < count; ++i)
            urls.append(fileUrl(files.path() + QStringLiteral("/%1%2.txt").arg(prefix).arg(i)));
        return urls;
    };
    const QUrl pinnedFile = fileUrl(files.path() + QStringLiteral("/p1.txt"));
    const QUrl lastPinned = fileUrl(files.path() + QStringLiteral("/p3.txt"));
    const QUrl oldFile = fileUrl(files.path() + QStringLiteral("/o5.txt"));
    struct Case {
        const char* what;
        int pinned;
        int others;
        QList<QUrl> drop;
    };
    // In the second case 43 entries meet 20 files and a link that are new, while p1, o5 and the
    // repeated f10 replace entries. That makes 64, so 14 old unpinned ones are pushed out from the
    // end, o39 to o26, and 50 remain.
    const Case cases[]{
        {"more than the shelf holds, onto an empty shelf", 0, 0, filesNamed("f", 60)},
        {"onto pinned and unpinned entries, naming a pinned file, an old file, a link and itself again",
         3, 40,
         filesNamed("f", 20) + QList<QUrl>{pinnedFile, fileUrl(files.path() + QStringLiteral("/o5.txt")),
                                           QUrl(QStringLiteral("https://example.org/кот")),
                                           filesNamed("f", 11).last()}},
        {"onto fifty pinned entries: the last one stays over the limit", 50, 0, filesNamed("f", 10)},
        {"onto fifty pinned entries, a pinned file last: none of the others stays", 50, 0,
         filesNamed("f", 10) + QList<QUrl>{pinnedFile}},
        // Only the end of a long list is read, but for the entries that are pinned.
        {"far more than the shelf holds, naming an old file first", 0, 40,
         QList<QUrl>{oldFile} + filesNamed("f", 60)},
        {"far more than the shelf holds, naming a pinned file and an old file first and a file again last", 3,
         40, QList<QUrl>{lastPinned, oldFile} + filesNamed("f", 60) + filesNamed("f", 1)},
    };
    // Each case runs twice from the same saved shelf, first one by one and then as a single drop,
    // and the two results are compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<ShelfItem> shelved;
        for (int i = 1; i <= c.pinned + c.others; ++i) {
            const bool pinned = i <= c.pinned;
            ShelfItem file = ShelfItem::made(ShelfItem::Kind::file, time.now());
            // Pinned names count from 1 and the others from 0. With 3 pinned, i = 3 gives p3.txt
            // and i = 4 gives o0.txt.
            file.name = QStringLiteral("%1%2.txt").arg(pinned ? "p" : "o").arg(pinned ? i : i - c.pinned - 1);
            file.path = files.path() + QLatin1Char('/') + file.name;
            if (pinned)
                file.pinned = true;
            shelved.append(file);
        }
        // Saved directly rather than added through the store, so the starting order and pins do
        // not depend on the adding code under test.
        ShelfFile::save(shelved);
        // Kept as bytes, so that the second run starts from the same entries with the same
        // identities.
        const QByteArray before = stored();
        open();
        // Shows names and pins but no identities, since entries made anew in the two runs have
        // different ones.
        const auto shelf = [this] {
            QStringList shown = names();
            for (int i = 0; i < shown.size(); ++i)
                shown[i].prepend(item(i).isPinned() ? QStringLiteral("pinned ") : QString());
            return shown;
        };

        // One by one.
        for (const QUrl& url : c.drop) {
            // A web link is put on as its encoded text, which is the form a drop gives it.
            if (url.isLocalFile())
                store->addFile(url);
            else
                store->addText(url.toString(QUrl::FullyEncoded));
        }
        const QStringList oneByOne = shelf();

        // The file is put back before open(), so that the store reads the starting shelf and not
        // the result of the first run.
        writeStored(before);
        open();
        // The identities from before the drop, by which the entries it made are told apart below.
        const QList<QUuid> kept = [this] {
            QList<QUuid> ids;
            for (const ShelfItem& i : store->items())
                ids.append(i.id);
            return ids;
        }();
        added.clear();
        coinEvents = 0;
        // Made after the file was put back and the store opened, so that only the drop's own save
        // is counted.
        ShelfSaves saves;
        QSignalSpy changes(store.get(), &ShelfStore::itemsChanged);
        std::unique_ptr<QMimeData> drop(dropOf(c.drop));
        EXPECT_TRUE(store->add(*drop));
        EXPECT_EQ(shelf(), oneByOne);
        EXPECT_EQ(saves.count(), 1);
        EXPECT_EQ(changes.count(), 1);
        EXPECT_EQ(added.size(), 1);
        // A file put on again gets a new identity and counts as fresh, while a dropped one that
        // was pushed out again does not. In the first case 60 files are dropped and 50 stay, so 50
        // coin events are expected.
        const qsizetype fresh = std::count_if(store->items().begin(), store->items().end(),
                                              [&](const ShelfItem& i) { return !kept.contains(i.id); });
        EXPECT_EQ(coinEvents, fresh);
        // One over the limit is allowed for fifty pinned entries with a new one beside them.
        EXPECT_LE(store->items().size(), ShelfStore::limit + 1);
    }
}

// Ten thousand files: the last fifty, the last on top, a picture for those
// alone; and an app-made file pushed out at once goes to the Trash, as one
// put on and pushed out again would.
TEST_F(ShelfStoreOps, TenThousandFilesLeaveTheLastFiftyAndTrashTheOwnedOnesPushedOut)
{
    open();
    QList<QUrl> urls;
    for (int i = 0; i < 10000; ++i)
        urls.append(fileUrl(files.path() + QStringLiteral("/f%1.txt").arg(i)));
    std::unique_ptr<QMimeData> drop(dropOf(urls));
    ShelfSaves saves;
    EXPECT_TRUE(store->add(*drop));
    EXPECT_EQ(saves.count(), 1);
    ASSERT_EQ(store->items().size(), ShelfStore::limit);
    // The last file dropped is on top, so index 0 holds f9999.txt and index 49 holds f9950.txt.
    for (int i = 0; i < ShelfStore::limit; ++i)
        EXPECT_EQ(item(i).name, QStringLiteral("f%1.txt").arg(9999 - i));
    EXPECT_EQ(store->thumbs().size(), ShelfStore::limit);
    EXPECT_EQ(storedArray().size(), ShelfStore::limit);

    QList<QUrl> made;
    // Two more than fit, so the first two of this very batch are pushed out by the later ones.
    for (int i = 0; i < ShelfStore::limit + 2; ++i)
        made.append(fileUrl(ownFile(QStringLiteral("Images"), QStringLiteral("m%1.png").arg(i))));
    store->addFiles(made, true);
    EXPECT_EQ(item(0).name, QStringLiteral("m%1.png").arg(ShelfStore::limit + 1));
    // The fifty earlier files were pushed out as well, but they were not added as owned, so they
    // are not in the Trash.
    EXPECT_EQ(trashed(), (QStringList{"m0.png", "m1.png"}));
}

TEST_F(ShelfStoreOps, SilentAddsRunNoReactionsAndOthersRunBoth)
{
    open();
    // The second argument marks the file as owned and the third makes the add silent.
    store->addFile(fileUrl(makeFile(QStringLiteral("shot.png"))), false, true);
    EXPECT_TRUE(added.isEmpty());
    EXPECT_EQ(coinEvents, 0);
    EXPECT_EQ(storedArray().size(), 1) << "saved all the same";

    store->addFile(fileUrl(makeFile(QStringLiteral("download.zip"))));
    EXPECT_EQ(added, QList<ShelfItem::Kind>{ShelfItem::Kind::file});
    EXPECT_EQ(coinEvents, 1);
}

TEST_F(ShelfStoreOps, TheLimitDropsTheLastUnpinnedEntryButNeverTheOneJustAdded)
{
    struct Case {
        const char* name;
        int pinned;
        int unpinned;
        bool addPinned;
        int expectedSize;
        bool ownedTrashed;
    };
    // In each row the setup leaves exactly 50 entries, and "new.zip" is then the one too many.
    // With one unpinned entry left it is "old.png" that goes; with none left the shelf grows to
    // 51.
    const Case cases[] = {
        {"50 unpinned + 1: the oldest owned file goes to the trash", 0, 50, false, 50, true},
        {"50 pinned + unpinned: the new entry stays", 50, 0, false, 51, false},
        {"50 pinned + pinned", 50, 0, true, 51, false},
        {"49 pinned, 1 unpinned + 1 unpinned", 49, 1, false, 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are emptied before open(), or entries and trashed files of the case before
        // would show up in this one.
        QDir(AppPaths::dataFolder()).removeRecursively();
        QDir(trashFolder()).removeRecursively();
        open();
        // The unpinned ones: the oldest is an owned file at the end.
        if (c.unpinned > 0)
            store->addFile(fileUrl(ownFile(QStringLiteral("Clips"), QStringLiteral("old.png"))), true);
        // Counts from 1 because the owned file already makes one of the unpinned. Each text goes
        // above it, which leaves it last.
        for (int i = 1; i < c.unpinned; ++i)
            store->addText(QStringLiteral("u%1").arg(i));
        for (int i = 1; i <= c.pinned; ++i) {
            store->addText(QStringLiteral("p%1").arg(i));
            // A new text is on top of the unpinned block, so the first unpinned index is the one
            // just added.
            store->togglePin(item(firstUnpinnedIndex()).id);
        }
        // The setup's own adds are forgotten, so that the counts below are for the new file alone.
        added.clear();
        coinEvents = 0;

        const QString fresh = ownFile(QStringLiteral("Archives"), QStringLiteral("new.zip"));
        store->addFile(fileUrl(fresh), true);
        // Pinned after the add, when all other entries are pinned: the shelf stays at 51, as
        // pinning pushes nothing out.
        if (c.addPinned)
            store->togglePin(store->items().at(firstUnpinnedIndex()).id);

        EXPECT_EQ(store->items().size(), c.expectedSize);
        EXPECT_TRUE(std::any_of(store->items().begin(), store->items().end(),
                                [](const ShelfItem& i) { return i.name == "new.zip"; }));
        EXPECT_TRUE(QFile::exists(fresh)) << "the new file is never trashed";
        EXPECT_EQ(trashed().contains("old.png"), c.ownedTrashed);
        EXPECT_EQ(added.size(), 1);
        EXPECT_EQ(coinEvents, 1);
        EXPECT_EQ(storedArray().size(), c.expectedSize);
    }
}

TEST_F(ShelfStoreOps, OnlyOwnedFilesInTheShelfsOwnFoldersGoToTheTrash)
{
    open();
    const QString own = ownFile(QStringLiteral("PDF"), QStringLiteral("made.pdf"));
    const QString users = makeFile(QStringLiteral("mine.pdf"));
    const QString dropped = makeFile(QStringLiteral("dropped.pdf"));
    store->addFile(fileUrl(own), true);
    // Marked as owned but outside the shelf's own folders, while the next one is not marked at
    // all. Each lacks one of the conditions for the Trash.
    store->addFile(fileUrl(users), true);
    store->addFile(fileUrl(dropped));

    for (const QString& path : {own, users, dropped}) {
        // Looked up by path, since the indexes shift with each removal.
        const auto it = std::find_if(store->items().begin(), store->items().end(),
                                     [&](const ShelfItem& i) { return i.path == path; });
        // Stops the test before the end iterator would be used below.
        ASSERT_NE(it, store->items().end());
        store->remove(it->id);
    }
    EXPECT_TRUE(store->items().isEmpty());
    EXPECT_EQ(trashed(), QStringList{"made.pdf"});
    EXPECT_FALSE(QFile::exists(own));
    EXPECT_TRUE(QFile::exists(users)) << "an owned file outside the own folders stays where it is";
    EXPECT_TRUE(QFile::exists(dropped));
}

TEST_F(ShelfStoreOps, AFileFromAnOwnFolderPutOnAgainByTheUserIsNoLongerOwned)
{
    open();
    const QString own = ownFile(QStringLiteral("Images"), QStringLiteral("small.png"));
    store->addFile(fileUrl(own), true);
    EXPECT_TRUE(item(0).isOwned());
    // The same path without the owned mark replaces the entry, and the mark is not carried over as
    // a pin would be. Removing it must then leave the file, although it lies in an own folder.
    store->addFile(fileUrl(own));
    ASSERT_EQ(store->items().size(), 1);
    EXPECT_FALSE(item(0).isOwned());
    store->remove(item(0).id);
    EXPECT_TRUE(QFile::exists(own));
}

TEST_F(ShelfStoreOps, RemoveClearAndPinWithUnknownIdentitiesChangeNothing)
{
    open();
    addTexts(2);
    QSignalSpy changes(store.get(), &ShelfStore::itemsChanged);
    // The whole file is compared, so a changed order or pin would show as well as a lost entry.
    const QByteArray before = stored();
    store->remove(QUuid::createUuid());
    store->togglePin(QUuid::createUuid());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(stored(), before);
}

TEST_F(ShelfStoreOps, SeveralEntriesGoInOneChange)
{
    open();
    addTexts(4);
    ASSERT_EQ(names(), (QStringList{"t4", "t3", "t2", "t1"}));
    QSignalSpy changes(store.get(), &ShelfStore::itemsChanged);
    // Takes "t4" and "t2". The unknown identity among them is passed over and does not stop the
    // others from going.
    store->remove(QSet<QUuid>{item(0).id, item(2).id, QUuid::createUuid()});
    EXPECT_EQ(changes.count(), 1) << "the row is built again once, not once an entry";
    EXPECT_EQ(names(), (QStringList{"t3", "t1"}));
    EXPECT_EQ(storedArray().size(), 2);
    store->remove(QSet<QUuid>{QUuid::createUuid()});
    // A set with no known identity leaves the count at 1, so no signal is sent when nothing goes.
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(ShelfStoreOps, ClearKeepsThePinnedEntriesInTheirOrder)
{
    open();
    addTexts(3);
    addTexts(2, QStringLiteral("p"), true);
    // Pinned entries stand in the order they were pinned, the unpinned ones newest first.
    EXPECT_EQ(names(), (QStringList{"p1", "p2", "t3", "t2", "t1"}));
    store->clear();
    EXPECT_EQ(names(), (QStringList{"p1", "p2"}));
    EXPECT_EQ(storedArray().size(), 2);
}

TEST_F(ShelfStoreOps, CleanupTakesOffOldUnpinnedEntriesAndLogsTheirCount)
{
    open();
    addTexts(2);
    store->togglePin(item(1).id); // "t1" pinned: old but kept
    time.advance(3600);
    store->addText(QStringLiteral("свежий"));
    time.advance(10);

    // With the file gone, a save of any kind would make it again, so its absence below proves that
    // nothing was written.
    QFile::remove(ShelfFile::path());
    store->cleanup(86400);
    EXPECT_FALSE(QFile::exists(ShelfFile::path())) << "nothing old enough: the file is not touched";
    EXPECT_TRUE(log.lines("shelf").isEmpty());

    // "t2" is now 3610 seconds old and goes, while "свежий" is 10 seconds old and stays. "t1" is
    // as old as "t2", but its pin keeps it, so the log counts 1.
    store->cleanup(3600);
    EXPECT_EQ(names(), (QStringList{"t1", str("свежий")}));
    EXPECT_EQ(log.lines("shelf"), QStringList{str("автоочистка: 1")});
    EXPECT_EQ(storedArray().size(), 2);
}

TEST_F(ShelfStoreOps, PinningMovesAnEntryToTheBoundaryOfThePinnedBlock)
{
    open();
    addTexts(2);
    addTexts(3, QStringLiteral("p"), true);
    ASSERT_EQ(names(), (QStringList{"p1", "p2", "p3", "t2", "t1"}));

    // An unpinned entry goes to the top of the unpinned block, whatever its age: "p1" lands above
    // the newer "t2".
    store->togglePin(item(0).id);
    EXPECT_EQ(names(), (QStringList{"p2", "p3", "p1", "t2", "t1"})) << "just below the two that stay pinned";
    EXPECT_FALSE(item(2).isPinned());

    // "t1" comes from the very end to index 2, below the pinned "p2" and "p3" and above the
    // unpinned "p1".
    store->togglePin(item(4).id);
    EXPECT_EQ(names(), (QStringList{"p2", "p3", "t1", "p1", "t2"})) << "at the bottom of the pinned block";
    EXPECT_TRUE(item(2).isPinned());
    EXPECT_EQ(added.size(), 5) << "pins call no add reactions";
    EXPECT_EQ(coinEvents, 5);
}

TEST_F(ShelfStoreOps, TheSignalsFireOnlyOnRealChanges)
{
    open();
    addTexts(2, QStringLiteral("p"), true);
    QSignalSpy items(store.get(), &ShelfStore::itemsChanged);
    QSignalSpy missing(store.get(), &ShelfStore::missingChanged);
    // All entries are pinned texts, so clear() has nothing to take off and refresh() has no file
    // that could be missing.
    store->clear();
    store->refresh();
    EXPECT_EQ(items.count(), 0);
    EXPECT_EQ(missing.count(), 0);
}

} // namespace
