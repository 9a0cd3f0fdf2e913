#include "NotesFixture.h"

#include "support/NoRoomToSetAside.h"
#include "tabs/notes/NotesFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <unistd.h>

using NotesStoreTest = NotesFixture;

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
// whole in a copy aside; a file that is no list of notes is set aside.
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
    ASSERT_EQ(setAside().size(), 1) << c.name;
    ASSERT_EQ(log.lines(QStringLiteral("notes")).size(), 1);
    EXPECT_TRUE(log.lines(QStringLiteral("notes")).front().contains(setAside().front()));
    if (c.skipped > 0) {
        EXPECT_TRUE(log.lines(QStringLiteral("notes")).front().startsWith(
            str("пропущено непонятных записей: ") + QString::number(c.skipped)));
        EXPECT_TRUE(fileExists()) << "a copy is kept; the file stays until the next save";
    } else {
        EXPECT_FALSE(fileExists()) << "moved, so the first save cannot overwrite it";
    }
    const QString folder = QFileInfo(NotesStore::file()).absolutePath();
    QFile aside(folder + u'/' + setAside().front());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray(c.json)) << "kept as it was";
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

TEST_F(NotesStoreTest, WhenTheUnreadableFileCannotBeMovedTheStoreNeverWritesOverIt)
{
    const NoRoomToSetAside noRoom;
    writeFile("not json");
    restart();
    ASSERT_EQ(log.lines(QStringLiteral("notes")).size(), 1);
    EXPECT_TRUE(log.lines(QStringLiteral("notes")).front().contains(str("не отложить в"))) << qPrintable(log.lines().join(u'\n'));
    store->create(str("новая"));
    store->save();
    restart();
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
