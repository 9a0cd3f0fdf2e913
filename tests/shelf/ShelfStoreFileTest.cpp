// "shelf.json": first run, what is written, and what happens to a file that
// cannot be read.

#include "ShelfFixture.h"

#include "support/NoRoomToSetAside.h"

#include <QJsonObject>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using ShelfStoreFile = ShelfFixture;

TEST_F(ShelfStoreFile, AFirstRunStartsEmptyMakesTheFolderAndTheFirstEntryWritesAOneElementArray)
{
    // The fixture's constructor has removed the folder, so its presence after open() is the
    // store's doing.
    ASSERT_FALSE(QDir(AppPaths::dataFolder()).exists());
    open();
    EXPECT_TRUE(store->items().isEmpty());
    EXPECT_TRUE(QDir(AppPaths::dataFolder()).exists());
    EXPECT_FALSE(QFile::exists(ShelfFile::path())) << "nothing is written before a change";

    // Leading spaces and the trailing space and line end are cut off before the text is stored.
    store->addText(QStringLiteral("  привет \n"));
    const QJsonArray array = storedArray();
    ASSERT_EQ(array.size(), 1);
    EXPECT_EQ(array[0].toObject()["text"].toString(), str("привет"));
    // Neither a first run nor a save that works is worth a log line.
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(ShelfStoreFile, EveryEntryComesBackInOrderAfterARestart)
{
    open();
    const QString a = makeFile(QStringLiteral("a.txt"));
    store->addFile(fileUrl(a));
    store->addText(QStringLiteral("заметка"));
    // The text was added last and is on top, so item(1) is the file. Pinning makes the saved order
    // differ from the order of adding, which a reload that sorts by date would get wrong.
    store->togglePin(item(1).id);
    const QList<ShelfItem> before = store->items();

    // open() destroys the old store before it builds the new one, so the entries compared below
    // can come from the disk alone.
    open();
    EXPECT_EQ(store->items(), before);
    EXPECT_TRUE(store->missing().isEmpty());
}

TEST_F(ShelfStoreFile, OneBadEntryIsSkippedAndLoggedAndTheOthersLoad)
{
    // Two of the four elements cannot be read: one has an unknown kind, the other is a string and
    // not an object. The good ones stand on both sides of them, so reading has to go on after a
    // failure.
    const QByteArray damaged = R"([
        {"id": "11111111-1111-1111-1111-111111111111", "kind": "text", "name": "", "text": "один", "added": 10},
        {"id": "22222222-2222-2222-2222-222222222222", "kind": "folder", "name": "", "added": 11},
        "not an entry",
        {"id": "33333333-3333-3333-3333-333333333333", "kind": "text", "name": "", "text": "три", "added": 12, "pinned": false}
    ])";
    writeStored(damaged);
    open();
    EXPECT_EQ(names(), (QStringList{str("один"), str("три")}));
    EXPECT_FALSE(item(1).isPinned());
    // The copy is named after the virtual time in UTC, to the second. The clock has not moved
    // since the launch, so the exact name can be worked out here.
    const QString copy = ShelfFile::path() + QStringLiteral(".unreadable-") +
                         time.now().toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    EXPECT_EQ(log.lines("shelf"), QStringList{str("пропущено непонятных записей: 2 копия в ") + copy});

    // The shelf is written without them; the copy still has them.
    store->addText(QStringLiteral("новое"));
    // The two entries that were read and the new one; the unreadable two now live in the copy
    // alone.
    EXPECT_EQ(storedArray().size(), 3);
    QFile kept(copy);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
}

// Launches a minute apart with no change between them: the first that can
// keep a copy of the damaged file stores what it read in its place, so later
// ones have nothing to copy. Until a copy is made (a folder stands where the
// first launch writes it) the file stays as it was.
TEST_F(ShelfStoreFile, ADamagedFileIsCopiedAsideOnceAndWhatWasReadReplacesItOnlyOnceCopied)
{
    const QByteArray damaged = R"([
        {"id": "11111111-1111-1111-1111-111111111111", "kind": "text", "name": "", "text": "один", "added": 10},
        {"kind": "text"},
        {"id": "33333333-3333-3333-3333-333333333333", "kind": "text", "name": "", "text": "три", "added": 12}
    ])";
    const struct {
        const char* name;
        bool firstCopyBlocked;
    } cases[] = {{"copied", false}, {"first copy blocked", true}};
    for (const auto& c : cases) {
        // Both cases run inside one test, so the fixture's constructor does not clean up between
        // them: folder and log are emptied by hand.
        QDir(AppPaths::dataFolder()).removeRecursively();
        log.clear();
        writeStored(damaged);
        // Reads the clock at each call, so the name moves on with time: after advance(60) it is a
        // minute later than before.
        const auto asideName = [this] {
            return QStringLiteral("shelf.json.unreadable-") +
                   time.now().toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        };
        const QDir data(AppPaths::dataFolder());
        if (c.firstCopyBlocked) {
            // The copy is first written under its name with ".saving-" and the process id added. A
            // folder there that is not empty can be neither opened as a file nor simply replaced,
            // so making the copy fails. The store runs in this same process, so getpid() gives the
            // id it uses.
            ASSERT_TRUE(data.mkpath(asideName() + QStringLiteral(".saving-") + QString::number(::getpid()) +
                                    QStringLiteral("/inside")))
                << c.name;
            open();
            EXPECT_EQ(names(), (QStringList{str("один"), str("три")})) << c.name;
            // The store goes before the file is looked at, so that a save on closing would be
            // caught too.
            store.reset();
            EXPECT_EQ(stored(), damaged) << c.name << ": without a copy the file stays as it was";
            EXPECT_EQ(log.lines("shelf"),
                      QStringList{str("пропущено непонятных записей: 1 копия не сделана: ") + data.filePath(asideName())
                                  + str(" — до перезапуска файл не сохраняется")})
                << c.name;
            log.clear();
            // A minute on, the copy gets another name and the folder in the way no longer matters.
            time.advance(60);
        }
        // Taken before the loop, so this is the name the first of the three launches gives; a copy
        // made by a later launch would not match it.
        const QString copy = data.filePath(asideName());
        for (int launch = 1; launch <= 3; ++launch) {
            open();
            EXPECT_EQ(names(), (QStringList{str("один"), str("три")})) << c.name << " launch " << launch;
            store.reset();
            // Without this step a second copy would get the name of the first and could pass
            // unseen.
            time.advance(60);
        }
        // The folder that blocked the first copy matches the pattern as well; QDir::Files keeps it
        // out of the list.
        EXPECT_EQ(data.entryList({QStringLiteral("shelf.json.unreadable-*")}, QDir::Files),
                  QStringList{QFileInfo(copy).fileName()})
            << c.name << ": one copy, made by the first launch that could";
        QFile kept(copy);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << c.name;
        EXPECT_EQ(kept.readAll(), damaged) << c.name;
        // Nothing was changed in these launches, so it was loading that wrote the two readable
        // entries back.
        EXPECT_EQ(storedArray().size(), 2) << c.name << ": what was read is stored in its place";
        EXPECT_EQ(log.lines("shelf"), QStringList{str("пропущено непонятных записей: 1 копия в ") + copy})
            << c.name << ": later launches find nothing to skip";
    }
}

TEST_F(ShelfStoreFile, SomethingOtherThanAFileInItsPlaceIsSetAsideWithoutWaitingOnIt)
{
    // Opening a named pipe for reading normally waits until something opens it for writing, which
    // nobody does here. The store has to see that this is no regular file before it opens it, or
    // the launch would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(ShelfFile::path()).constData(), 0600), 0);
    open();
    EXPECT_TRUE(store->items().isEmpty());
    ASSERT_EQ(log.lines("shelf").size(), 1);
    EXPECT_TRUE(log.lines("shelf").first().startsWith(str("shelf.json не читается: не файл отложен в")));
    // The pipe has been moved out of the way, so this save makes an ordinary file under the usual
    // name.
    store->addText(QStringLiteral("новое"));
    EXPECT_EQ(storedArray().size(), 1);
}

TEST_F(ShelfStoreFile, AFileThatIsNotAJsonArrayIsSetAsideBeforeAnySaveAndTheShelfStartsEmpty)
{
    // The first case is valid JSON, yet its top level is an object, and the entries are taken from
    // an array alone.
    const QByteArray cases[] = {"{\"items\": []}", "not json at all", ""};
    for (const QByteArray& content : cases) {
        // The clock stands still through the loop, so each case gives the copy the same name; the
        // old one has to go first.
        QDir(AppPaths::dataFolder()).removeRecursively();
        log.clear();
        writeStored(content);
        open();
        EXPECT_TRUE(store->items().isEmpty()) << content.constData();

        const QStringList aside = QDir(AppPaths::dataFolder())
                                      .entryList({QStringLiteral("shelf.json.unreadable-*")}, QDir::Files);
        // Must hold before first() is used, which needs a list that is not empty.
        ASSERT_EQ(aside.size(), 1) << content.constData();
        EXPECT_EQ(aside.first(), QStringLiteral("shelf.json.unreadable-") +
                                     time.now().toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss")));
        QFile kept(AppPaths::dataFolder() + QLatin1Char('/') + aside.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), content) << "kept as it was";
        ASSERT_EQ(log.lines("shelf").size(), 1);
        EXPECT_TRUE(log.lines("shelf").first().startsWith(str("shelf.json не читается:")));

        store->addText(QStringLiteral("новое"));
        EXPECT_EQ(storedArray().size(), 1) << "the next change writes a fresh file";
    }
}

// The notes' rule for every store: what could not be read, nor set aside or
// copied, is never saved over in this run, whatever changes.
TEST_F(ShelfStoreFile, AFileItCouldNotReadNorKeepIsNeverSavedOver)
{
    const QByteArray damaged =
        R"([{"kind": "text"}, {"id": "11111111-1111-1111-1111-111111111111", "kind": "text",
        "name": "", "text": "один", "added": 10}])";
    // `make` puts the damage in place after the folder has been emptied, and `untouched` is asked
    // once the store is gone. The link to itself cannot be followed to any file, so whether a
    // shelf exists there stays unknown, which must not be taken for a first run.
    const struct {
        const char* name;
        bool noRoomAside;
        std::function<void()> make;
        const char* said; // the line on standard error and in the log
        std::function<bool()> untouched;
    } cases[] = {
        {"a bad entry, no copy", true, [&] { writeStored(damaged); }, "копия не сделана",
         [&] { return stored() == damaged; }},
        {"cannot be told (a link to itself)", false,
         [] { QFile::link(ShelfFile::path(), ShelfFile::path()); }, "полку не прочитать",
         [] { return QFileInfo(ShelfFile::path()).isSymLink(); }},
        {"a folder that cannot be moved", true,
         [&] { QDir().mkpath(ShelfFile::path() + QStringLiteral("/inside")); }, "не отложить в",
         [] { return QFileInfo(ShelfFile::path() + QStringLiteral("/inside")).isDir(); }},
    };
    for (const auto& c : cases) {
        // Built for the cases that need it and destroyed at the end of the round, so its effect
        // does not reach the next case.
        std::optional<NoRoomToSetAside> noRoom;
        if (c.noRoomAside)
            noRoom.emplace();
        QDir(AppPaths::dataFolder()).removeRecursively();
        QDir().mkpath(AppPaths::dataFolder());
        log.clear();
        c.make();
        open();
        ASSERT_FALSE(log.lines("shelf").isEmpty()) << c.name;
        EXPECT_TRUE(log.lines("shelf").first().contains(str(c.said))) << c.name << ": " << qPrintable(log.lines("shelf").first());
        // An add, a clear and the closing of the store each give it a reason to save, and none of
        // them may write over what is there.
        store->addText(QStringLiteral("новое"));
        store->clear();
        store.reset();
        EXPECT_TRUE(c.untouched()) << c.name;
    }
}

TEST_F(ShelfStoreFile, KeysOfANewerBuildAreWrittenBackAsTheyCame)
{
    // "color" and "tags" are keys the entry has no field for; the nested array shows that they are
    // kept as whole values and not just as strings.
    writeStored(R"([{"id": "11111111-1111-1111-1111-111111111111", "kind": "text", "name": "", "text": "один",
        "added": 10, "color": "red", "tags": ["a", {"b": 1}]}])");
    open();
    // The pin changes the entry, so it is written out anew from memory and not merely left alone
    // on disk. It also keeps the entry at the top: the new text goes below it, which is why index
    // 0 is the old one and index 1 the new.
    store->togglePin(item(0).id);
    store->addText(QStringLiteral("новое"));
    const QJsonObject kept = storedArray().at(0).toObject();
    EXPECT_EQ(kept.value("text"), str("один"));
    EXPECT_EQ(kept.value("pinned"), true);
    EXPECT_EQ(kept.value("color"), QStringLiteral("red"));
    EXPECT_EQ(kept.value("tags"), QJsonDocument::fromJson(R"(["a", {"b": 1}])").array());
    EXPECT_FALSE(storedArray().at(1).toObject().contains("color")) << "a new entry has none";
}

TEST_F(ShelfStoreFile, AFailedSaveIsToldOnceAndTriedAgainAtTheNextChangeAndAtQuit)
{
    open();
    QStringList told;
    store->notices().tellTo([&](const StoreNotices::Notice& n) { told << n.said; });
    // A save writes to this name first, so a folder in its place that is not empty makes saving
    // fail while the data folder itself stays writable.
    const QString blocker = ShelfFile::path() + QStringLiteral(".saving-") + QString::number(::getpid());
    ASSERT_TRUE(QDir().mkpath(blocker + QStringLiteral("/inside")));
    store->addText(QStringLiteral("один"));
    store->addText(QStringLiteral("два"));
    // Two changes and two failed saves, but one notice: a disk that stays full must not bring a
    // message at each change.
    EXPECT_EQ(told, QStringList{str("не могу сохранить на диск")});
    EXPECT_FALSE(QFile::exists(ShelfFile::path()));
    EXPECT_EQ(names(), (QStringList{str("два"), str("один")})) << "kept in memory";

    ASSERT_TRUE(QDir(blocker).removeRecursively());
    // No entry changes between the failure and this call, so the store has to remember by itself
    // that it still has something to write.
    store->flush(); // the quit
    EXPECT_EQ(storedArray().size(), 2);
}

// A file of thousands of entries (another program's, or written by hand)
// would build a card each before the tongue shows: the first ones load, the
// whole file stays in a copy.
TEST_F(ShelfStoreFile, AShelfOfThousandsLoadsItsFirstEntriesAndKeepsTheWholeFileInACopy)
{
    QJsonArray many;
    for (int i = 0; i < 5000; ++i) {
        QJsonObject entry{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"kind", "text"}, {"name", ""},
                          {"text", QStringLiteral("запись %1").arg(i)}, {"added", 10 + i}};
        // The pinned ones are put first, where the store keeps its pinned block, so the order in
        // the file is also the order on the shelf.
        if (i < 3)
            entry.insert("pinned", true);
        many.append(entry);
    }
    // Kept as bytes, because the copy is compared with them exactly and not as parsed JSON.
    const QByteArray bytes = QJsonDocument(many).toJson(QJsonDocument::Compact);
    writeStored(bytes);
    open();
    ASSERT_EQ(store->items().size(), ShelfFile::loadLimit);
    EXPECT_EQ(item(0).text, str("запись 0"));
    EXPECT_TRUE(item(2).isPinned());
    // Entries count from 0, so the last one loaded has the number loadLimit - 1: what is dropped
    // is the end of the file, not its beginning.
    EXPECT_EQ(item(ShelfFile::loadLimit - 1).text, QStringLiteral("запись %1").arg(ShelfFile::loadLimit - 1));
    const QString copy = ShelfFile::path() + QStringLiteral(".unreadable-") +
                         time.now().toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The second number is how many were left out, 5000 less the limit; the whole file is in the
    // copy, not just those.
    EXPECT_EQ(log.lines("shelf"), QStringList{QStringLiteral("не загружено сверх %1: %2 копия в ")
                                                  .arg(ShelfFile::loadLimit)
                                                  .arg(5000 - ShelfFile::loadLimit)
                                              + copy});
    QFile kept(copy);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), bytes);
    EXPECT_EQ(storedArray().size(), ShelfFile::loadLimit) << "what was loaded is stored in its place";
}

} // namespace
