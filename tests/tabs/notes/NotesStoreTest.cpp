#include "NotesFixture.h"

#include "platform/linux/InotifyFileEvents.h"
#include "platform/storage/StoredFile.h"
#include "support/NoRoomToSetAside.h"
#include "tabs/notes/NotesDisk.h"
#include "tabs/notes/NotesFile.h"
#include "tabs/notes/UnsavedNotes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using NotesStoreTest = NotesFixture;

namespace {

// A note of the outside-change cases: its text, and a pin mark.
QStringList shownNotes(const QList<CatNote>& notes)
{
    QStringList shown;
    for (const CatNote& n : notes)
        shown << n.text + (n.pinned ? QStringLiteral(" 📌") : QString());
    return shown;
}

} // namespace

TEST_F(NotesStoreTest, AnEmptyTextReusesTheFirstBlankNoteAndAnyOtherTextMakesANewOne)
{
    const QUuid first = store->create(QString());
    EXPECT_EQ(store->create(QString()), first);
    EXPECT_EQ(store->notes().size(), 1);

    store->update(first, str("  \n\t\n"));
    QSignalSpy changes(store.get(), &NotesStore::notesChanged);
    EXPECT_EQ(store->create(QString()), first) << "spaces and blank lines are blank";
    EXPECT_EQ(changes.count(), 0);
    time.advance(1);
    // A text of spaces is no empty text; nor is a real one, which never reuses.
    const QUuid spaces = store->create(str("   "));
    const QUuid word = store->create(str("кот"));
    EXPECT_NE(spaces, first);
    EXPECT_NE(word, first);
    ASSERT_EQ(store->notes().size(), 3);
    const CatNote made = *store->note(word);
    EXPECT_EQ(made.color, -1);
    EXPECT_FALSE(made.pinned);
    EXPECT_EQ(made.created, time.now());
    EXPECT_EQ(made.updated, time.now());
    EXPECT_FALSE(made.appleID);
    EXPECT_EQ(ids(store->notes()), (QList<QUuid>{first, spaces, word})) << "new notes go last";
}

TEST_F(NotesStoreTest, UnknownIdentifiersChangeNothingButDeleteStillSaves)
{
    const QUuid id = store->create(str("кот"));
    time.advance(1);
    const QList<CatNote> before = store->notes();
    const QUuid stranger = QUuid::createUuid();
    QSignalSpy changes(store.get(), &NotesStore::notesChanged);
    store->update(stranger, str("x"));
    store->togglePin(stranger);
    store->setColor(stranger, 3);
    EXPECT_FALSE(store->savePending());
    EXPECT_FALSE(store->note(std::nullopt));
    EXPECT_FALSE(store->note(stranger));

    removeFile();
    store->remove(stranger);
    EXPECT_EQ(store->notes(), before);
    EXPECT_EQ(changes.count(), 0);
    time.advance(0.79);
    EXPECT_FALSE(fileExists());
    time.advance(0.01);
    EXPECT_TRUE(fileExists()) << "the file is written 0.8 s later all the same";
    EXPECT_TRUE(store->note(id));
}

TEST_F(NotesStoreTest, ListPutsPinnedFirstThenTheLatestTextChangeAndKeepsStoreOrderOnTies)
{
    const QUuid old = store->create(str("давняя"));
    const QUuid tieA = store->create(str("ничья А"));
    const QUuid tieB = store->create(str("ничья Б"));
    time.advance(60);
    const QUuid fresh = store->create(str("свежая"));
    time.advance(60);
    store->togglePin(old);
    store->setColor(tieA, 4);
    // Pinning and colouring leave the time of the last text change alone.
    EXPECT_EQ(ids(store->list(QString())), (QList<QUuid>{old, fresh, tieA, tieB}));
    time.advance(1);
    store->update(tieB, str("ничья Б"));
    EXPECT_EQ(ids(store->list(QString())), (QList<QUuid>{old, tieB, fresh, tieA}))
        << "an update refreshes the time even for the same text";
}

TEST_F(NotesStoreTest, ListFindsAQueryAnywhereInAnyCaseButTellsAccentsApart)
{
    const QUuid milk = store->create(str("Купить\nмолоко и ЁЖИКА"));
    const QUuid hedgehog = store->create(str("ежик"));
    EXPECT_EQ(store->list(str("   \t")).size(), 2) << "a query of spaces keeps every note";
    EXPECT_EQ(ids(store->list(str("МОЛОКО"))), QList<QUuid>{milk});
    EXPECT_EQ(ids(store->list(str(" молоко"))), QList<QUuid>{milk}) << "the leading space is ignored";
    EXPECT_EQ(ids(store->list(str("ёжик"))), QList<QUuid>{milk}) << "ё is not е";
    EXPECT_EQ(ids(store->list(str("ежик"))), QList<QUuid>{hedgehog});
    EXPECT_EQ(ids(store->list(str("купить\nмолоко"))), QList<QUuid>{milk}) << "line breaks belong to the query";
    EXPECT_TRUE(store->list(str("собака")).isEmpty());
}

TEST_F(NotesStoreTest, ColoursAreStoredUncheckedAndDropEmptySavesOnlyWhenItRemoves)
{
    const QUuid id = store->create(str("кот"));
    store->setColor(id, 42);
    EXPECT_EQ(store->note(id)->color, 42);
    store->setColor(id, -9);
    EXPECT_EQ(store->note(id)->color, -9);
    store->save();

    store->dropEmpty();
    EXPECT_FALSE(store->savePending()) << "no blank note: nothing to save";
    const QUuid blank = store->create(str(" \n "));
    const QUuid exported = store->create(str("выгружена"));
    store->save();
    store->dropEmpty();
    EXPECT_TRUE(store->savePending());
    EXPECT_FALSE(store->note(blank));
    EXPECT_EQ(ids(store->notes()), (QList<QUuid>{id, exported}));
}

TEST_F(NotesStoreTest, TenChangesWriteOnceAfterTheLastAndSaveWritesAtOnce)
{
    const QUuid id = store->create(str("к"));
    for (int i = 0; i < 10; ++i) {
        store->update(id, QString(i + 1, u'к'));
        time.advance(0.1);
        EXPECT_FALSE(fileExists()) << "change " << i;
    }
    time.advance(0.69);
    EXPECT_FALSE(fileExists());
    time.advance(0.01);
    ASSERT_TRUE(fileExists());
    EXPECT_EQ(NotesFile::decode(fileBytes())->notes.front().text, QString(10, u'к'));

    // save() during the wait writes at once and takes the pending write's place.
    removeFile();
    store->update(id, str("сразу"));
    store->save();
    EXPECT_TRUE(fileExists());
    EXPECT_FALSE(store->savePending());
    removeFile();
    time.advance(1);
    EXPECT_FALSE(fileExists());
    // With nothing changed it still writes.
    store->save();
    EXPECT_TRUE(fileExists());
}

TEST_F(NotesStoreTest, ThePendingSaveIsWrittenAtQuit)
{
    const QUuid id = store->create(str("последние"));
    store->update(id, str("последние слова"));
    store->flush();
    EXPECT_TRUE(fileExists());
    EXPECT_FALSE(store->savePending());
    removeFile();
    store->flush();
    EXPECT_FALSE(fileExists()) << "nothing pending, nothing written";

    // A store that goes away with a save pending writes it too.
    store->togglePin(id);
    restart();
    EXPECT_TRUE(store->note(id)->pinned);
}

// The file is read on the store's own thread. Notes made meanwhile come after
// the file's; a save asked for meanwhile waits for them instead of writing
// over notes not yet read, and a quit meanwhile writes them all.
TEST_F(NotesStoreTest, NotesMadeWhileTheFileIsReadComeAfterItsAndNoSaveLosesThem)
{
    const QUuid a = store->create(str("первая"));
    const QUuid b = store->create(str("вторая"));
    store->save();
    const QByteArray before = fileBytes();

    store.reset();
    store = std::make_unique<NotesStore>(time, time, workspace);
    ASSERT_TRUE(store->loading()) << "taken in on a later turn of the event loop";
    const QUuid made = store->create(str("новая"));
    store->save();
    time.advance(NotesStore::saveDelay);
    QFile file(NotesStore::file());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before) << "no save before the file is read";
    store->settle();
    EXPECT_FALSE(store->loading());
    EXPECT_EQ(ids(store->notes()), (QList<QUuid>{a, b, made}));
    EXPECT_EQ(ids(NotesFile::decode(fileBytes())->notes), (QList<QUuid>{a, b, made})) << "the save waited";

    store.reset();
    store = std::make_unique<NotesStore>(time, time, workspace);
    const QUuid last = store->create(str("перед выходом"));
    store.reset(); // the quit, the file perhaps not read yet
    restart();
    EXPECT_EQ(ids(store->notes()), (QList<QUuid>{a, b, made, last}));
}

TEST_F(NotesStoreTest, TheFileIsACompactArrayInStoreOrderThatReadsBackTheSame)
{
    const QUuid a = store->create(str("первая \"строка\"\nвторая"));
    time.advance(0.25);
    const QUuid b = store->create(str("ещё"));
    store->togglePin(b);
    store->setColor(b, 6);
    store->save();
    const QByteArray bytes = fileBytes();
    EXPECT_FALSE(bytes.contains('\n')) << "compact";
    const QJsonArray array = QJsonDocument::fromJson(bytes).array();
    ASSERT_EQ(array.size(), 2);
    const QJsonObject first = array[0].toObject();
    EXPECT_EQ(first.value(u"id").toString(), a.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_FALSE(first.contains(u"appleID")) << "left out while absent";
    EXPECT_TRUE(first.value(u"color").isDouble());
    // Seconds since 2001, with the fraction.
    EXPECT_DOUBLE_EQ(array[1].toObject().value(u"created").toDouble() - first.value(u"created").toDouble(), 0.25);
    const QList<CatNote> before = store->notes();
    restart();
    EXPECT_EQ(store->notes(), before);
}

struct LoadCase {
    const char* name;
    const char* json;
    int notes;
    int skipped; // -1: unreadable as a whole, set aside
};

void PrintTo(const LoadCase& c, std::ostream* out)
{
    *out << c.name;
}

class NotesLoadTest : public NotesFixture, public ::testing::WithParamInterface<LoadCase> {};

// One bad note hides no other: it is skipped and counted, and the file stays
// whole in a copy aside; a file that is no list of notes is kept aside too.
// A file cut short may be one another program is still writing: it is kept
// aside only once it has stood so a while. The store's notes then take its place.
TEST_P(NotesLoadTest, ReadsWhatItCanKeepsTheRestAsideAndNeverWritesOverIt)
{
    const LoadCase& c = GetParam();
    writeFile(c.json);
    restart();
    EXPECT_EQ(store->notes().size(), c.notes);
    if (c.skipped == 0) {
        EXPECT_TRUE(setAside().isEmpty());
        EXPECT_TRUE(log.lines(QStringLiteral("notes")).isEmpty());
        return;
    }
    if (NotesFile::cutShort(c.json)) {
        EXPECT_TRUE(setAside().isEmpty()) << "kept aside while it may still be written";
        EXPECT_EQ(fileBytes(), QByteArray(c.json));
        pass(NotesDisk::damagedAfter);
    }
    ASSERT_EQ(setAside().size(), 1) << c.name;
    ASSERT_EQ(log.lines(QStringLiteral("notes")).size(), 1);
    EXPECT_TRUE(log.lines(QStringLiteral("notes")).front().contains(setAside().front()));
    EXPECT_TRUE(log.lines(QStringLiteral("notes"))
                    .front()
                    .startsWith(c.skipped > 0
                                    ? str("пропущено непонятных записей: ") + QString::number(c.skipped)
                                    : str("заметки не читаются")));
    const QString folder = QFileInfo(NotesStore::file()).absolutePath();
    QFile aside(folder + u'/' + setAside().front());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray(c.json)) << "kept as it was";
    EXPECT_EQ(NotesFile::decode(fileBytes())->notes, store->notes())
        << "copied, and what was read took its place";
    store->create(str("новая"));
    store->save();
    EXPECT_EQ(NotesFile::decode(fileBytes())->notes.size(), c.notes + 1);
}

#define NOTE(extra)                                                                                            \
    "{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"text\":\"кот\",\"color\":1,\"pinned\":false,"          \
    "\"created\":700000000.5,\"updated\":700000001" extra "}"

INSTANTIATE_TEST_SUITE_P(
    Files, NotesLoadTest,
    ::testing::Values(LoadCase{"emptyArray", "[]", 0, 0}, LoadCase{"one", "[" NOTE("") "]", 1, 0},
                      LoadCase{"nullExport", "[" NOTE(",\"appleID\":null") "]", 1, 0},
                      LoadCase{"unknownKeys", "[" NOTE(",\"folder\":\"Кот\",\"v\":2") "]", 1, 0},
                      LoadCase{"lowerCaseID", "[{\"id\":\"6f9619ff-8b86-d011-b42d-00c04fc964ff\",\"text\":\"\","
                                              "\"color\":-1,\"pinned\":true,\"created\":0,\"updated\":0}]",
                               1, 0},
                      LoadCase{"noUpdated", "[{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"text\":\"кот\","
                                            "\"color\":1,\"pinned\":false,\"created\":1}]",
                               0, 1},
                      LoadCase{"oneBadAmongGood", "[" NOTE("") "," NOTE(",\"appleID\":7") "," NOTE("") "]", 2, 1},
                      LoadCase{"textNumber", "[{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"text\":5,"
                                             "\"color\":1,\"pinned\":false,\"created\":1,\"updated\":1}]",
                               0, 1},
                      LoadCase{"fractionColour", "[{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"text\":\"\","
                                                 "\"color\":1.5,\"pinned\":false,\"created\":1,\"updated\":1}]",
                               0, 1},
                      LoadCase{"notAUuidAndANumber", "[{\"id\":\"кот\",\"text\":\"\",\"color\":1,\"pinned\":false,"
                                           "\"created\":1,\"updated\":1}, 5]",
                               0, 2},
                      LoadCase{"farDate", "[{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"text\":\"\","
                                          "\"color\":1,\"pinned\":false,\"created\":1e300,\"updated\":1}]",
                               0, 1},
                      // A lost closing quote loses only that note.
                      LoadCase{"quoteLost", "[" NOTE("") ",{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\","
                                            "\"text\":\"кот,\"color\":1,\"pinned\":false,\"created\":1,"
                                            "\"updated\":1},\n" NOTE("") "," NOTE("") "]",
                               3, 1},
                      LoadCase{"cut", "[" NOTE("") ",", 1, 1}, LoadCase{"cutInANote", "[" NOTE("") ",{\"id\":", 1, 1},
                      LoadCase{"object", "{\"notes\":[]}", 0, -1}, LoadCase{"notJson", "кот", 0, -1},
                      LoadCase{"empty", "", 0, -1}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

namespace {

// A note as the file holds it, with its text as written there (quotes and all).
QByteArray stored(const char* id, const QByteArray& text)
{
    return QByteArray("{\"id\":\"") + id + "\",\"text\":" + text +
           ",\"color\":-1,\"pinned\":false,\"created\":700000000,\"updated\":700000000}";
}

const char* const firstID = "11111111-1111-1111-1111-111111111111";
const char* const secondID = "22222222-2222-2222-2222-222222222222";
const char* const thirdID = "33333333-3333-3333-3333-333333333333";

} // namespace

// A damaged file loses no note that is still there: damage between notes (a
// stray byte, a lost comma) costs nothing, and a note with bytes that are no
// UTF-8 or a stray quote in its text keeps its text, what cannot be read
// replaced by U+FFFD. The file is kept aside as it was, what was read takes
// its place, and what it cost is told once.
TEST_F(NotesStoreTest, ADamagedFileKeepsEveryNoteStillInIt)
{
    const QByteArray first = stored(firstID, "\"первая\"");
    const QByteArray third = stored(thirdID, "\"третья\"");
    const QString intact = str("вторая, целая");
    const QString fixed = str("заметки: починил повреждённых записей: 1");
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList texts; // of the notes read, in order; "" for a note lost
        QString told;
    } cases[] = {
        {"a stray byte between two notes",
         "[" + first + ",x" + stored(secondID, "\"вторая, целая\"") + "," + third + "]",
         {str("первая"), intact, str("третья")},
         {}},
        {"a stray byte after a note",
         "[" + first + "\x01," + stored(secondID, "\"вторая, целая\"") + "," + third + "]",
         {str("первая"), intact, str("третья")},
         {}},
        {"a byte that is no UTF-8 between two notes",
         "[" + first + ",\xFF" + stored(secondID, "\"вторая, целая\"") + "," + third + "]",
         {str("первая"), intact, str("третья")},
         {}},
        {"a lost comma",
         "[" + first + stored(secondID, "\"вторая, целая\"") + "\n" + third + "]",
         {str("первая"), intact, str("третья")},
         {}},
        {"bytes that are no UTF-8 in a text",
         "[" + first + "," + stored(secondID, "\"мя\xFF\xFE\xC3у\"") + "," + third + "]",
         {str("первая"), str("мя\uFFFD\uFFFD\uFFFDу"), str("третья")},
         fixed},
        // Qt's reader took the pair for an escape and the byte as Latin-1: «ÿ».
        {"a byte that is no UTF-8 after a backslash",
         "[" + first + "," + stored(secondID, "\"мя\\\xFFу\"") + "," + third + "]",
         {str("первая"), str("мя\\\uFFFDу"), str("третья")},
         fixed},
        {"stray quotes in a text",
         "[" + first + "," + stored(secondID, "\"сказал \"мяу\" и ушёл\"") + "," + third + "]",
         {str("первая"), str("сказал \"мяу\" и ушёл"), str("третья")},
         fixed},
        {"one stray quote in a text, a comma after it",
         "[" + first + "," + stored(secondID, "\"рост 5\", хвост \"длинный\", \"a\",\"b\"\"") + "," + third +
             "]",
         {str("первая"), str("рост 5\", хвост \"длинный\", \"a\",\"b\""), str("третья")},
         fixed},
        {"a stray quote that looks like the text's end",
         "[" + first + "," + stored(secondID, "\"{\"}\" и \"]\"\"") + "," + third + "]",
         {str("первая"), str("{\"}\" и \"]\""), str("третья")},
         fixed},
        {"damage in the last note",
         "[" + first + "," + third + "," + stored(secondID, "\"\"мяу\" \xFF\"") + "]",
         {str("первая"), str("третья"), str("\"мяу\" \uFFFD")},
         fixed},
        {"a note written in another encoding, every one",
         "[" + stored(firstID, "\"\xEF\xF0\xE8\xE2\xE5\xF2\"") + "," + stored(secondID, "\"\xEA\xEE\xF2\"") +
             "]",
         {str("\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"), str("\uFFFD\uFFFD\uFFFD")},
         str("заметки: починил повреждённых записей: 2")},
        {"a lost closing quote",
         "[" + first + "," + stored(secondID, "\"мяу") + "," + third + "]",
         {str("первая"), str("третья")},
         str("заметки: пропустил непонятных записей: 1")},
        {"a file cut short in the last note",
         "[" + first + "," + third + "," + stored(secondID, "\"мяу\"").left(60),
         {str("первая"), str("третья")},
         str("заметки: пропустил непонятных записей: 1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store.reset();
        FreshNotesFolders::wipe();
        writeFile(c.bytes);
        QStringList told;
        for (int start = 1; start <= 2; ++start) {
            restart();
            store->notices().tellTo([&](const StoreNotices::Notice& n) { told << n.said; });
            // A file cut short is damaged once it stays so.
            pass(NotesDisk::damagedAfter);
            QStringList texts;
            for (const CatNote& note : store->notes())
                texts << note.text;
            EXPECT_EQ(texts, c.texts) << "start " << start;
        }
        EXPECT_EQ(told, c.told.isEmpty() ? QStringList() : QStringList{c.told})
            << "told once, at the first start";
        ASSERT_EQ(setAside().size(), 1);
        QFile aside(QFileInfo(NotesStore::file()).absolutePath() + u'/' + setAside().front());
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), c.bytes) << "kept as it was";
        const std::optional<NotesFile::Decoded> replaced = NotesFile::decode(fileBytes());
        ASSERT_TRUE(replaced);
        EXPECT_FALSE(replaced->damaged) << "what was read took the file's place";
        EXPECT_EQ(replaced->notes, store->notes());
    }
}

TEST_F(NotesStoreTest, KeysOfANewerBuildAreWrittenBackAsTheyCame)
{
    writeFile("[" NOTE(",\"folder\":\"Кот\",\"checklist\":[1,{\"done\":true}]") "]");
    restart();
    ASSERT_EQ(store->notes().size(), 1);
    store->update(store->notes().front().id, str("кот и мышь"));
    store->save();
    const QJsonObject note = QJsonDocument::fromJson(fileBytes()).array().at(0).toObject();
    EXPECT_EQ(note.value(u"text"), str("кот и мышь"));
    EXPECT_EQ(note.value(u"folder"), str("Кот"));
    EXPECT_EQ(note.value(u"checklist"), QJsonDocument::fromJson(R"([1,{"done":true}])").array());
}

TEST_F(NotesStoreTest, WithoutACopyOfASkippedNoteTheStoreNeverWritesOverIt)
{
    const NoRoomToSetAside noRoom;
    const QByteArray json = "[" NOTE("") "," NOTE(",\"appleID\":7") "]";
    writeFile(json);
    restart();
    EXPECT_EQ(store->notes().size(), 1) << "what can be read still shows";
    EXPECT_TRUE(log.lines(QStringLiteral("notes")).front().contains(str("копия не сделана"))) << qPrintable(log.lines().join(u'\n'));
    store->create(str("новая"));
    store->save();
    EXPECT_EQ(fileBytes(), json);
    store.reset();
}

TEST_F(NotesStoreTest, AFolderOrAFileThatCannotBeOpenedIsSetAsideToo)
{
    QDir().mkpath(NotesStore::file());
    restart();
    EXPECT_EQ(setAside().size(), 1) << "a folder named notes.json is no file to read";
    EXPECT_FALSE(fileExists());

    writeFile(NOTE(""));
    QFile::setPermissions(NotesStore::file(), QFileDevice::Permissions());
    if (QFile(NotesStore::file()).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running as root: every file opens";
    time.advance(1);
    restart();
    EXPECT_EQ(setAside().size(), 2);
    EXPECT_FALSE(fileExists());
}

// What the store writes meanwhile waits beside it, and the next start takes it in.
TEST_F(NotesStoreTest, WhenTheUnreadableFileCannotBeCopiedTheStoreNeverWritesOverIt)
{
    const NoRoomToSetAside noRoom;
    writeFile("not json");
    restart();
    ASSERT_FALSE(log.lines(QStringLiteral("notes")).isEmpty());
    EXPECT_TRUE(log.lines(QStringLiteral("notes")).front().contains(str("копия не сделана")))
        << qPrintable(log.lines().join(u'\n'));
    store->create(str("новая"));
    store->save();
    restart();
    EXPECT_EQ(shownNotes(store->notes()), QStringList{str("новая")});
    EXPECT_EQ(fileBytes(), QByteArray("not json"));
    store.reset();
}

TEST_F(NotesStoreTest, WhenItCannotBeToldWhetherThereAreNotesTheStoreWritesNothing)
{
    // A file where the notes' folder should be: stat says neither "there" nor "absent".
    const QString blocked = QFileInfo(NotesStore::file()).absolutePath() + QStringLiteral("/plain");
    writeFile("");
    QFile::copy(NotesStore::file(), blocked);
    NotesStore lost(time, time, workspace, blocked + QStringLiteral("/notes.json"));
    lost.settle();
    ASSERT_EQ(log.lines(QStringLiteral("notes")).size(), 1);
    EXPECT_TRUE(log.lines(QStringLiteral("notes")).front().contains(str("новые не сохранятся")));
    lost.create(str("новая"));
    lost.save();
    lost.settle();
    EXPECT_TRUE(log.lines(QStringLiteral("storage")).isEmpty()) << "no write was even tried";
}

// A save that does not reach the disk (here: a folder where its file would be
// written) is told once; the notes stay in memory, and the next change and the
// quit try again. Once a save works, the next failure is told again.
TEST_F(NotesStoreTest, AFailedSaveIsToldOnceAndTriedAgainAtTheNextChangeAndAtQuit)
{
    QStringList told;
    store->notices().tellTo([&](const StoreNotices::Notice& n) { told << n.said; });
    const QString blocker = NotesStore::file() + QStringLiteral(".saving-") + QString::number(::getpid());
    ASSERT_TRUE(QDir().mkpath(blocker + QStringLiteral("/inside")));

    const QUuid id = store->create(str("купить молоко"));
    time.advance(NotesStore::saveDelay);
    settle();
    EXPECT_EQ(told, QStringList{str("не могу сохранить на диск")});
    store->update(id, str("купить молоко и хлеб"));
    time.advance(NotesStore::saveDelay);
    settle();
    EXPECT_EQ(told.size(), 1) << "told once";
    EXPECT_FALSE(fileExists());
    EXPECT_EQ(store->note(id)->text, str("купить молоко и хлеб")) << "kept in memory";

    ASSERT_TRUE(QDir(blocker).removeRecursively());
    store->flush(); // the quit, with no change pending
    ASSERT_TRUE(fileExists()) << "the quit tried again";
    EXPECT_EQ(NotesFile::decode(fileBytes())->notes.front().text, str("купить молоко и хлеб"));

    ASSERT_TRUE(QDir().mkpath(blocker + QStringLiteral("/inside")));
    store->update(id, str("ещё"));
    time.advance(NotesStore::saveDelay);
    settle();
    EXPECT_EQ(told.size(), 2) << "a failure after a save that worked is told again";
    QDir(blocker).removeRecursively();
    store->update(id, str("и ещё"));
    time.advance(NotesStore::saveDelay);
    settle();
    EXPECT_EQ(NotesFile::decode(fileBytes())->notes.front().text, str("и ещё")) << "the next change tried again";
}

namespace {

// The app's steps in the rule's cases. `theyRead`: the other program reads
// the file here (by default it reads it after the app's last step).
struct Step {
    enum Kind { edit, remove, create, pin, save, theyRead } kind;
    char note = 0; // 'A', 'B', 'C': the file's notes; 'D': the note the app made
    const char* text = nullptr;
};
Step edit(char note, const char* text)
{
    return {Step::edit, note, text};
}
Step removeNote(char note)
{
    return {Step::remove, note};
}
Step create(const char* text)
{
    return {Step::create, 'D', text};
}
Step pin(char note)
{
    return {Step::pin, note};
}
const Step saved{Step::save};
const Step theyRead{Step::theyRead};

// Their change, on their copy. A text's time: theirs now, left as it was (a
// hand edit), or older than anything in the file (another machine's clock
// behind).
struct Change {
    enum Kind { edit, remove, add, repeat } kind;
    char note = 0;
    const char* text = nullptr;
    enum Time { now, kept, older } time = now;
};
Change theirEdit(char note, const char* text, Change::Time time = Change::now)
{
    return {Change::edit, note, text, time};
}
Change theirRemoval(char note)
{
    return {Change::remove, note};
}
Change theirNew(const char* text)
{
    return {Change::add, 0, text};
}
// A second note under the identifier of `note`, as a sync conflict leaves it.
Change theirRepeat(char note, const char* text)
{
    return {Change::repeat, note, text};
}

} // namespace

// The one rule by which each note is decided between the app's copy and the
// file's (docs/architecture.md, the notes store): the base is the file as the
// app last read or wrote it; a change of theirs is taken where it is newer
// than what it replaces; an older copy of a text the app had is nothing, one
// it never had is kept; where both changed a text, both stay (theirs as a
// note beside the app's) and that is said once; an edit beats a removal made
// on a copy that may not have held it. The file starts with the notes A, B,
// C, taken in from another program; the app takes its steps; the other
// program writes its copy back by a rename (and, in `then`, once more over
// the merge). Whatever the case: nothing is kept aside, every note is its
// own (found by its identifier), and the file ends holding the merge.
TEST_F(NotesStoreTest, OneRuleDecidesEachNoteBetweenTheAppsCopyAndTheFiles)
{
    const QString both = str("заметку правили и здесь, и в другой программе — оставил оба варианта");
    const struct {
        const char* what;
        QList<Step> here;
        QList<Change> there;
        QStringList after; // store order; a pinned note marked
        QStringList told;
        bool written;       // the merge differs from their file: the app writes it back
        const char* logged; // the merge line's counts; "" for none
        QList<Change> then = {};
    } cases[] = {
        {"their hand edit and their new note, the app idle",
         {},
         {theirEdit('A', "первая, правленая там", Change::kept), theirNew("оттуда")},
         {str("первая, правленая там"), str("вторая"), str("третья"), str("оттуда")},
         {},
         false,
         "новых 1, изменённых 1, удалённых 0"},
        {"each side edits its own note",
         {edit('B', "вторая, правленая здесь")},
         {theirEdit('A', "первая там")},
         {str("первая там"), str("вторая, правленая здесь"), str("третья")},
         {},
         true,
         "новых 0, изменённых 1, удалённых 0"},
        {"both edit the same note's text: both stay, theirs beside",
         {edit('A', "первая, как печатают здесь")},
         {theirEdit('A', "первая, как там")},
         {str("первая, как печатают здесь"), str("первая, как там"), str("вторая"), str("третья")},
         {both},
         true,
         "оставлено обоих вариантов 1"},
        {"both make it the same text",
         {edit('A', "одинаково")},
         {theirEdit('A', "одинаково")},
         {str("одинаково"), str("вторая"), str("третья")},
         {},
         false,
         "новых 0, изменённых 1, удалённых 0"},
        {"pinned here, its text edited there",
         {pin('A')},
         {theirEdit('A', "первая, правленая там")},
         {str("первая, правленая там 📌"), str("вторая"), str("третья")},
         {},
         true,
         "новых 0, изменённых 1, удалённых 0"},
        {"removed there, unchanged here since their file came in",
         {},
         {theirRemoval('C')},
         {str("первая"), str("вторая")},
         {},
         false,
         "новых 0, изменённых 0, удалённых 1"},
        {"removed there while typed in here",
         {edit('C', "третья, правленая здесь")},
         {theirRemoval('C')},
         {str("первая"), str("вторая"), str("третья, правленая здесь")},
         {},
         true,
         "оставлено правленых, что там удалены, 1"},
        {"removed there after the app kept it against their removal once",
         {edit('C', "третья, правленая здесь"), saved},
         {theirRemoval('C')},
         {str("первая"), str("вторая")},
         {},
         false,
         "удалённых 1",
         {theirRemoval('C')}},
        {"removed here, unchanged there",
         {removeNote('B')},
         {theirEdit('A', "первая там")},
         {str("первая там"), str("третья")},
         {},
         true,
         "новых 0, изменённых 1, удалённых 0"},
        {"removed here, edited there",
         {removeNote('B')},
         {theirEdit('B', "вторая там")},
         {str("первая"), str("вторая там"), str("третья")},
         {},
         false,
         "новых 1, изменённых 0, удалённых 0"},
        {"a new note on each side",
         {create("новая здесь")},
         {theirNew("новая там")},
         {str("первая"), str("вторая"), str("третья"), str("новая там"), str("новая здесь")},
         {},
         true,
         "новых 1, изменённых 0, удалённых 0"},
        {"their copy read before the app's last save, another note edited there",
         {theyRead, edit('A', "первая: молоко, хлеб"), saved},
         {theirEdit('B', "вторая +OTHER", Change::kept)},
         {str("первая: молоко, хлеб"), str("вторая +OTHER"), str("третья")},
         {},
         true,
         "новых 0, изменённых 1, удалённых 0"},
        {"the same, saved three times",
         {theyRead, edit('A', "первая: м"), saved, edit('A', "первая: мол"), saved,
          edit('A', "первая: молоко"), saved},
         {theirEdit('B', "вторая +OTHER", Change::kept)},
         {str("первая: молоко"), str("вторая +OTHER"), str("третья")},
         {},
         true,
         "новых 0, изменённых 1, удалённых 0"},
        {"the same, saved, typed on",
         {theyRead, edit('A', "первая: молоко"), saved, edit('A', "первая: молоко и")},
         {theirEdit('B', "вторая +OTHER", Change::kept)},
         {str("первая: молоко и"), str("вторая +OTHER"), str("третья")},
         {},
         true,
         "новых 0, изменённых 1, удалённых 0"},
        {"their copy read before the app removed a note",
         {theyRead, removeNote('C'), saved},
         {theirEdit('B', "вторая +OTHER", Change::kept)},
         {str("первая"), str("вторая +OTHER")},
         {},
         true,
         "новых 0, изменённых 1, удалённых 0"},
        {"their copy read before the app's last saved words removes that note",
         {create("wfirst "), saved, theyRead, edit('D', "wfirst WORDSAFTERREAD "), saved},
         {theirRemoval('D')},
         {str("первая"), str("вторая"), str("третья"), str("wfirst WORDSAFTERREAD ")},
         {},
         true,
         "оставлено правленых, что там удалены, 1"},
        {"their newer copy takes words back to an earlier text",
         {edit('A', "vone "), saved, edit('A', "vone vtwo "), saved},
         {theirEdit('A', "vone ")},
         {str("vone "), str("вторая"), str("третья")},
         {},
         false,
         "новых 0, изменённых 1, удалённых 0"},
        {"their text is older than the file's and the app never had it",
         {edit('A', "первая здесь"), saved},
         {theirEdit('A', "первая с другой машины", Change::older)},
         {str("первая здесь"), str("первая с другой машины"), str("вторая"), str("третья")},
         {both},
         true,
         "оставлено обоих вариантов 1"},
        {"two notes under one identifier",
         {},
         {theirRepeat('A', "первая, вторая копия")},
         {str("первая"), str("вторая"), str("третья"), str("первая, вторая копия")},
         {},
         false,
         "новых 1, изменённых 0, удалённых 0"},
    };
    const QDateTime longAgo = time.now().addSecs(-3600);
    const QHash<char, QUuid> fileIDs{{'A', QUuid(QStringLiteral("{11111111-1111-1111-1111-111111111111}"))},
                                     {'B', QUuid(QStringLiteral("{22222222-2222-2222-2222-222222222222}"))},
                                     {'C', QUuid(QStringLiteral("{33333333-3333-3333-3333-333333333333}"))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store.reset();
        FreshNotesFolders::wipe();
        QList<CatNote> start;
        for (const auto& [note, text] : {std::pair{'A', "первая"}, {'B', "вторая"}, {'C', "третья"}})
            start << CatNote{fileIDs[note], str(text), -1, false, longAgo, longAgo, {}, {}};
        writeFile(NotesFile::encode(start));
        restart();
        QStringList told;
        store->notices().tellTo([&](const StoreNotices::Notice& n) { told << n.said; });
        log.clear();

        QHash<char, QUuid> ids = fileIDs;
        std::optional<QList<CatNote>> theirCopy;
        for (const Step& step : c.here) {
            time.advance(1);
            switch (step.kind) {
            case Step::edit:
                store->update(ids[step.note], str(step.text));
                break;
            case Step::remove:
                store->remove(ids[step.note]);
                break;
            case Step::create:
                ids[step.note] = store->create(str(step.text));
                break;
            case Step::pin:
                store->togglePin(ids[step.note]);
                break;
            case Step::save:
                store->save();
                settle();
                break;
            case Step::theyRead:
                theirCopy = NotesFile::decode(fileBytes())->notes;
                break;
            }
        }
        // Their copy, changed, put in place as sync programs do: a new file renamed over it.
        // Within the save's delay: the app's last step is not written yet.
        const auto writeTheirs = [&](QList<CatNote> theirs, const QList<Change>& changes) {
            time.advance(0.1);
            for (const Change& change : changes) {
                const auto note = std::find_if(theirs.begin(), theirs.end(), [&](const CatNote& n) {
                    return n.id == ids.value(change.note);
                });
                if (change.kind != Change::add && note == theirs.end()) {
                    ADD_FAILURE() << "their copy lacks the note " << change.note;
                    continue;
                }
                switch (change.kind) {
                case Change::edit:
                    note->text = str(change.text);
                    if (change.time != Change::kept)
                        note->updated = change.time == Change::now ? time.now() : longAgo.addSecs(-3600);
                    break;
                case Change::remove:
                    theirs.erase(note);
                    break;
                case Change::add:
                    theirs << CatNote{QUuid::createUuid(), str(change.text), -1, false,
                                      time.now(),          time.now(),       {}, {}};
                    break;
                case Change::repeat:
                    theirs << CatNote{note->id, str(change.text), -1, false, time.now(), time.now(), {}, {}};
                    break;
                }
            }
            const QByteArray bytes = NotesFile::encode(theirs);
            replaceFromOutside(bytes);
            time.advance(NotesStore::lookDelay);
            settle();
            time.advance(NotesStore::saveDelay);
            settle();
            return NotesFile::decode(bytes)->notes;
        };
        QList<CatNote> theirs =
            writeTheirs(theirCopy ? *theirCopy : NotesFile::decode(fileBytes())->notes, c.there);
        if (!c.then.isEmpty())
            theirs = writeTheirs(NotesFile::decode(fileBytes())->notes, c.then);

        EXPECT_EQ(shownNotes(store->notes()), c.after);
        EXPECT_EQ(told, c.told);
        const QList<CatNote> file = NotesFile::decode(fileBytes())->notes;
        EXPECT_EQ(file, store->notes()) << "the file holds the merge";
        EXPECT_EQ(file != theirs, c.written) << "written back";
        const QStringList merges =
            log.lines(QStringLiteral("notes")).filter(str("изменён другой программой"));
        if (QByteArrayView(c.logged).isEmpty())
            EXPECT_TRUE(merges.isEmpty()) << qPrintable(merges.join(u'\n'));
        else
            EXPECT_EQ(merges.filter(str(c.logged)).size(), 1) << qPrintable(merges.join(u'\n'));
        EXPECT_TRUE(setAside().isEmpty());
        QSet<QUuid> distinct;
        for (const CatNote& n : store->notes()) {
            distinct.insert(n.id);
            EXPECT_EQ(store->note(n.id)->text, n.text) << "each note is found as itself";
        }
        EXPECT_EQ(distinct.size(), store->notes().size()) << "every note has an identifier of its own";
    }
}

// The store's own saves and a file written back as it was are no change
// from outside: nothing is read into the notes, logged or kept aside.
TEST_F(NotesStoreTest, ItsOwnSavesAreNoChangeFromOutside)
{
    const QString folder = QFileInfo(NotesStore::file()).absolutePath();
    ASSERT_TRUE(files->watching(folder));
    const QUuid id = store->create(str("кот"));
    time.advance(NotesStore::saveDelay);
    settle();
    QSignalSpy changes(store.get(), &NotesStore::notesChanged);
    files->send(folder, QStringLiteral("notes.json"), FileChange::movedTo);
    time.advance(NotesStore::lookDelay);
    settle();
    // Written in place with what it held: read, and nothing comes of it.
    writeFile(fileBytes());
    files->send(folder, QStringLiteral("notes.json"), FileChange::written);
    files->send(folder, QStringLiteral("shelf.json"), FileChange::written);
    time.advance(NotesStore::lookDelay);
    settle();
    store->update(id, str("кот и мышь"));
    time.advance(NotesStore::saveDelay);
    settle();
    EXPECT_EQ(changes.count(), 1) << "only the edit";
    EXPECT_EQ(NotesFile::decode(fileBytes())->notes, store->notes());
    EXPECT_TRUE(log.lines(QStringLiteral("notes")).isEmpty()) << qPrintable(log.lines().join(u'\n'));
    EXPECT_TRUE(setAside().isEmpty());
}

// Unwatched (the folder cannot be watched, or its events were lost), a
// change from outside is still read before the next save writes over it:
// the review's hand edit, a note's text prefixed and a note added, then a
// new note made in the app.
TEST_F(NotesStoreTest, UnwatchedAChangeFromOutsideIsReadBeforeTheNextSave)
{
    const QString folder = QFileInfo(NotesStore::file()).absolutePath();
    store->create(str("покупки"));
    store->save();
    store.reset();
    auto watcher = std::make_unique<FakeFileEvents>();
    watcher->failing.insert(folder, str("слишком много слежек"));
    store = std::make_unique<NotesStore>(time, time, workspace, NotesStore::file(), std::move(watcher));
    settle();
    ASSERT_EQ(log.lines(QStringLiteral("notes")).size(), 1);
    EXPECT_TRUE(log.lines(QStringLiteral("notes")).front().contains(str("за папкой заметок не уследить")));

    QList<CatNote> theirs = store->notes();
    theirs.front().text = str("СРОЧНО: покупки");
    theirs.append(
        CatNote{QUuid::createUuid(), str("дописано руками"), -1, false, time.now(), time.now(), {}, {}});
    writeFile(NotesFile::encode(theirs));
    store->create(str("новая здесь"));
    time.advance(NotesStore::saveDelay);
    settle();
    const QStringList expected{str("СРОЧНО: покупки"), str("дописано руками"), str("новая здесь")};
    EXPECT_EQ(shownNotes(store->notes()), expected);
    EXPECT_EQ(shownNotes(NotesFile::decode(fileBytes())->notes), expected);
    EXPECT_EQ(log.lines(QStringLiteral("notes"))
                  .filter(str("notes.json изменён другой программой: новых 1, изменённых 1, удалённых 0"))
                  .size(),
              1);
    restart();
    EXPECT_EQ(shownNotes(store->notes()), expected);
}

// The app's watcher over the real folder: the store's own save is heard and
// passed over, and a file a sync program puts in place by a rename is read.
TEST_F(NotesStoreTest, AFileASyncProgramPutsInPlaceIsReadThroughTheAppsWatcher)
{
    store->create(str("здесь"));
    store->save();
    store.reset();
    store = std::make_unique<NotesStore>(time, time, workspace, NotesStore::file(),
                                         std::make_unique<InotifyFileEvents>());
    settle();
    ASSERT_EQ(store->notes().size(), 1);
    const auto looked = [&] {
        // The watcher's events come through the event loop; the store looks
        // at the file once they stop.
        return QTest::qWaitFor([&] { return time.pendingTasks() > 0; }, 10000) &&
               (time.advance(NotesStore::lookDelay), settle(), true);
    };
    store->update(store->notes().front().id, str("здесь, правлено"));
    store->save();
    settle();
    ASSERT_TRUE(looked()) << "the save was not heard";
    EXPECT_TRUE(log.lines(QStringLiteral("notes")).isEmpty()) << qPrintable(log.lines().join(u'\n'));

    QList<CatNote> theirs = store->notes();
    theirs.append(CatNote{QUuid::createUuid(), str("оттуда"), -1, false, time.now(), time.now(), {}, {}});
    replaceFromOutside(NotesFile::encode(theirs), false);
    ASSERT_TRUE(looked()) << "the new file was not heard";
    EXPECT_EQ(shownNotes(store->notes()), (QStringList{str("здесь, правлено"), str("оттуда")}));
    EXPECT_EQ(log.lines(QStringLiteral("notes")).size(), 1);
}

namespace {

// Where a program writing notes.json in place may be when the app reads it:
// the file just emptied, cut inside a note, or cut between two.
struct Cut {
    const char* what;
    qsizetype (*at)(const QByteArray& whole);
};
const Cut cuts[] = {
    {"just emptied", [](const QByteArray&) { return qsizetype(0); }},
    {"cut inside a note", [](const QByteArray& whole) { return whole.size() / 2; }},
    {"cut between two notes", [](const QByteArray& whole) { return whole.indexOf("},{", whole.size() / 2) + 2; }},
};

// The notes of another program: its own, newest first, over what it read.
QList<CatNote> withTheirNote(QList<CatNote> notes, int round, const QDateTime& now)
{
    notes.prepend(CatNote{QUuid::createUuid(), QStringLiteral("их %1").arg(round), -1, false, now, now, {}, {}});
    return notes;
}

} // namespace

// A program that writes notes.json in place (an editor saving, a sync
// program caught mid-write) leaves it cut short for a moment, and the app's
// look and save may both meet it so. Nothing of such a file is taken: it is
// read again once whole, so no note goes and nothing is kept aside, round
// after round, while the user types.
TEST_F(NotesStoreTest, AFileMetHalfWrittenIsReadAgainOnceWhole)
{
    const QString folder = QFileInfo(NotesStore::file()).absolutePath();
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.what);
        store.reset();
        FreshNotesFolders::wipe();
        restart();
        store->create(str("Моя заметка"));
        store->save();
        const QUuid typed = store->create(QString());
        QString typing;
        QStringList theirTexts;
        for (int round = 1; round <= 10; ++round) {
            SCOPED_TRACE(round);
            // The program reads the file, adds a note of its own, and writes
            // the file in place in two steps; its watch hears both.
            const QList<CatNote> theirs = withTheirNote(NotesFile::decode(fileBytes())->notes, round, time.now());
            theirTexts.prepend(theirs.front().text);
            const QByteArray whole = NotesFile::encode(theirs);
            writeFile(whole.left(cut.at(whole)));
            files->send(folder, QStringLiteral("notes.json"), FileChange::written);
            typing += str("печатаю ");
            store->update(typed, typing);
            // The look after its first step and the save of the typing both find it half done.
            time.advance(NotesStore::saveDelay);
            settle();
            writeFile(whole);
            files->send(folder, QStringLiteral("notes.json"), FileChange::written);
            time.advance(NotesStore::lookDelay);
            settle();
        }
        const QStringList expected = theirTexts + QStringList{str("Моя заметка"), typing};
        EXPECT_EQ(shownNotes(store->notes()), expected);
        EXPECT_EQ(shownNotes(NotesFile::decode(fileBytes())->notes), expected);
        EXPECT_TRUE(setAside().isEmpty());
        EXPECT_TRUE(log.lines(QStringLiteral("notes")).filter(str("пропущено")).isEmpty());
        EXPECT_TRUE(log.lines(QStringLiteral("notes")).filter(QRegularExpression(str("удалённых [1-9]"))).isEmpty())
            << qPrintable(log.lines(QStringLiteral("notes")).join(u'\n'));
        log.clear();
    }
}

// A file that stays cut short (a writer that died mid-write) is left as it
// is while it may still be written: nothing of it taken, nothing written over
// it, nothing kept aside, the app's notes waiting in notes.json.unsaved. Once
// it has stood so for a while it is damaged: kept aside once, as at the
// start, the notes it still holds come in, none of the app's goes on its
// word, and the app's notes are written in its place. The quit writes nothing
// over it either: the next start takes in what waited, and goes on waiting.
TEST_F(NotesStoreTest, AFileThatStaysCutShortIsLeftAloneUntilItIsDamagedAndThenKeptAsideOnce)
{
    const QString folder = QFileInfo(NotesStore::file()).absolutePath();
    for (const bool quit : {false, true}) {
        for (const Cut& cut : cuts) {
            SCOPED_TRACE(cut.what);
            SCOPED_TRACE(quit ? "across a quit" : "left so");
            store.reset();
            FreshNotesFolders::wipe();
            restart();
            store->create(str("Моя заметка"));
            store->save();
            QList<CatNote> theirs = NotesFile::decode(fileBytes())->notes;
            for (int round = 1; round <= 4; ++round)
                theirs = withTheirNote(theirs, round, time.now());
            const QByteArray whole = NotesFile::encode(theirs);
            const QByteArray half = whole.left(cut.at(whole));
            const QList<CatNote> left = NotesFile::decode(half) ? NotesFile::decode(half)->notes : QList<CatNote>();
            writeFile(half);
            files->send(folder, QStringLiteral("notes.json"), FileChange::written);
            store->update(store->create(QString()), str("печатаю"));
            time.advance(NotesStore::saveDelay);
            settle();
            if (quit) {
                store->flush();
                EXPECT_EQ(fileBytes(), half) << "the quit wrote over it";
                restart();
            }
            pass(10);
            EXPECT_EQ(fileBytes(), half) << "written over while it may still be written";
            EXPECT_TRUE(setAside().isEmpty());
            EXPECT_TRUE(QFileInfo::exists(UnsavedNotes::path(NotesStore::file())))
                << "the notes wait on disk";
            pass(NotesDisk::damagedAfter);

            QStringList expected;
            for (const CatNote& n : left)
                if (n.text != str("Моя заметка"))
                    expected << n.text;
            expected << str("Моя заметка") << str("печатаю");
            EXPECT_EQ(shownNotes(store->notes()), expected);
            const std::optional<NotesFile::Decoded> written = NotesFile::decode(fileBytes());
            ASSERT_TRUE(written);
            EXPECT_EQ(shownNotes(written->notes), expected);
            EXPECT_FALSE(QFileInfo::exists(UnsavedNotes::path(NotesStore::file())));
            ASSERT_EQ(setAside().size(), 1);
            QFile aside(folder + u'/' + setAside().front());
            ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
            EXPECT_EQ(aside.readAll(), half) << "kept as it was";
        }
    }
}

namespace {

// Another program writing notes.json in place through one descriptor, as a
// sync client or an editor does: the file emptied, then written in pieces.
class InPlaceWriter {
public:
    InPlaceWriter()
        : fd_(::open(QFile::encodeName(NotesStore::file()).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC))
    {
    }
    ~InPlaceWriter() { close(); }
    InPlaceWriter(const InPlaceWriter&) = delete;
    InPlaceWriter& operator=(const InPlaceWriter&) = delete;

    bool write(const QByteArray& bytes)
    {
        return ::write(fd_, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }
    void close()
    {
        if (fd_ >= 0)
            ::close(std::exchange(fd_, -1));
    }

private:
    int fd_;
};

} // namespace

// A program writing notes.json in place stops half way for seconds (a network
// disk, a busy disk, a program writing in pieces), the folder watch hearing
// nothing till it closes the file, while the user types and the app saves:
// the save waits for it, the rest goes into notes.json through the same
// descriptor, and both the program's notes (its change in the second half)
// and the user's words end in the file. No copy is kept, nothing is said.
TEST_F(NotesStoreTest, AWriterThatStallsHalfWayLosesNothingToATypingUser)
{
    const QString folder = QFileInfo(NotesStore::file()).absolutePath();
    for (const int stall : {3, 10}) {
        SCOPED_TRACE(stall);
        store.reset();
        FreshNotesFolders::wipe();
        restart();
        QStringList told;
        store->notices().tellTo([&](const StoreNotices::Notice& n) { told << n.said; });
        store->create(str("Моя заметка"));
        store->create(str("Вторая заметка"));
        store->save();
        const QUuid typed = store->create(QString());
        time.advance(NotesStore::saveDelay);
        settle();
        QList<CatNote> theirs = NotesFile::decode(fileBytes())->notes;
        theirs.append(
            CatNote{QUuid::createUuid(), str("с другой машины"), -1, false, time.now(), time.now(), {}, {}});
        const QByteArray whole = NotesFile::encode(theirs);

        InPlaceWriter writer;
        ASSERT_TRUE(writer.write(whole.left(whole.size() / 2)));
        QString typing;
        for (int second = 0; second < stall; ++second) {
            typing += str("слово ");
            store->update(typed, typing);
            time.advance(1);
            settle();
        }
        EXPECT_EQ(fileBytes(), whole.left(whole.size() / 2)) << "written over while it is being written";
        ASSERT_TRUE(writer.write(whole.mid(whole.size() / 2)));
        writer.close();
        files->send(folder, QStringLiteral("notes.json"), FileChange::written);
        time.advance(NotesStore::lookDelay);
        settle();
        time.advance(NotesStore::saveDelay);
        settle();

        const QStringList expected{str("Моя заметка"), str("Вторая заметка"), typing, str("с другой машины")};
        EXPECT_EQ(shownNotes(store->notes()), expected);
        EXPECT_EQ(shownNotes(NotesFile::decode(fileBytes())->notes), expected);
        EXPECT_TRUE(setAside().isEmpty());
        EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join(u'\n'));
        EXPECT_FALSE(QFileInfo::exists(UnsavedNotes::path(NotesStore::file())));
    }
}

namespace {

// Copies kept aside fail while it lives, as on a full disk: each name one may
// take in the next minutes of the test's clock is held by a folder where the
// copy would be written first. Saves of notes.json itself still work.
class NoRoomForCopies {
public:
    explicit NoRoomForCopies(const VirtualTime& time)
    {
        for (int second = 0; second < 180; ++second) {
            const VirtualTime at(time.now().addSecs(second));
            blockers_ << StoredFile::asidePath(NotesStore::file(), at) + QStringLiteral(".saving-") +
                             QString::number(::getpid());
            QDir().mkpath(blockers_.back() + QStringLiteral("/inside"));
        }
    }
    ~NoRoomForCopies() { makeRoom(); }
    NoRoomForCopies(const NoRoomForCopies&) = delete;
    NoRoomForCopies& operator=(const NoRoomForCopies&) = delete;

    void makeRoom()
    {
        for (const QString& blocker : std::exchange(blockers_, {}))
            QDir(blocker).removeRecursively();
    }

private:
    QStringList blockers_;
};

} // namespace

// A damaged file whose copy cannot be kept (a full disk) is not written over,
// so the saves stop: the user is told once, and what they type waits on disk
// beside it. Once there is room the next save keeps the copy and writes the
// notes, the words typed meanwhile among them.
TEST_F(NotesStoreTest, SavesStoppedByACopyThatCannotBeKeptResumeOnceItCan)
{
    const QString folder = QFileInfo(NotesStore::file()).absolutePath();
    QStringList told;
    store->notices().tellTo([&](const StoreNotices::Notice& n) { told << n.said; });
    store->create(str("Моя заметка"));
    store->save();
    const QUuid typed = store->create(str("до"));
    time.advance(NotesStore::saveDelay);
    settle();
    NoRoomForCopies noRoom(time);
    const QByteArray whole = fileBytes();
    const QByteArray cut = whole.left(whole.size() / 2);
    writeFile(cut);
    files->send(folder, QStringLiteral("notes.json"), FileChange::written);
    pass(NotesDisk::damagedAfter + 1);
    store->update(typed, str("до, после"));
    time.advance(NotesStore::saveDelay);
    settle();
    EXPECT_EQ(told, QStringList{str("не могу сохранить на диск")});
    EXPECT_EQ(fileBytes(), cut) << "written over without a copy";
    EXPECT_EQ(setAside().filter(QStringLiteral(".saving-")), setAside()) << "no copy was made";
    EXPECT_TRUE(QFileInfo::exists(UnsavedNotes::path(NotesStore::file()))) << "the notes wait on disk";

    noRoom.makeRoom();
    store->update(typed, str("до, после, с местом"));
    time.advance(NotesStore::saveDelay);
    settle();
    EXPECT_EQ(told.size(), 1) << qPrintable(told.join(u'\n'));
    const QStringList expected{str("Моя заметка"), str("до, после, с местом")};
    EXPECT_EQ(shownNotes(NotesFile::decode(fileBytes())->notes), expected);
    ASSERT_EQ(setAside().size(), 1);
    QFile aside(folder + u'/' + setAside().front());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), cut);
}

// The quit while another program rewrites notes.json in place without a
// pause, so that every look finds it cut: nothing is written over it and
// nothing moved, so notes.json is still there when the program ends its last
// write; what the user typed last waits in notes.json.unsaved, and the next
// start puts it, the app's notes and the program's into notes.json.
TEST_F(NotesStoreTest, TheQuitWhileTheFileKeepsBeingRewrittenLeavesNotesJsonAndLosesNoWord)
{
    store->create(str("Моя заметка"));
    store->save();
    const QUuid typed = store->create(QString());
    time.advance(NotesStore::saveDelay);
    settle();
    QList<CatNote> theirs = NotesFile::decode(fileBytes())->notes;
    theirs.append(
        CatNote{QUuid::createUuid(), str("с другой машины"), -1, false, time.now(), time.now(), {}, {}});
    const QByteArray whole = NotesFile::encode(theirs);
    store->update(typed, str("последние слова"));

    std::atomic<bool> stop = false;
    std::atomic<int> writes = 0;
    std::thread rewriting([&] {
        while (!stop) {
            InPlaceWriter writer;
            writer.write(whole.left(whole.size() / 2));
            ++writes;
        }
        InPlaceWriter writer;
        writer.write(whole);
    });
    while (writes < 2)
        std::this_thread::yield();
    store->flush();
    stop = true;
    rewriting.join();

    ASSERT_TRUE(QFileInfo::exists(NotesStore::file()));
    EXPECT_EQ(QFile(NotesStore::file()).size(), whole.size())
        << "the program's last write went into notes.json";
    restart();
    const QStringList expected{str("Моя заметка"), str("последние слова"), str("с другой машины")};
    EXPECT_EQ(shownNotes(store->notes()), expected);
    EXPECT_EQ(shownNotes(NotesFile::decode(fileBytes())->notes), expected);
    EXPECT_TRUE(setAside().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(UnsavedNotes::path(NotesStore::file())));
}
