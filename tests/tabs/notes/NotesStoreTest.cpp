#include "NotesFixture.h"

#include "platform/linux/InotifyFileEvents.h"
#include "support/NoRoomToSetAside.h"
#include "tabs/notes/NotesFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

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

namespace {

// A note of the outside-change cases: its text, and a pin mark.
QStringList shownNotes(const QList<CatNote>& notes)
{
    QStringList shown;
    for (const CatNote& n : notes)
        shown << n.text + (n.pinned ? QStringLiteral(" 📌") : QString());
    return shown;
}

QList<CatNote>::iterator withText(QList<CatNote>& notes, const char* text)
{
    return std::find_if(notes.begin(), notes.end(),
                        [&](const CatNote& n) { return n.text == QString::fromUtf8(text); });
}

} // namespace

// Notes another program writes into notes.json while the app runs (a notes
// folder kept in step between machines) come in: note by note, and within a
// note part by part. The app's own edit of a note wins over theirs of that
// same note only; their file is then kept aside and that is said once.
// Whatever happened, the file is written only once their change is read, and
// holds the merge.
TEST_F(NotesStoreTest, AChangeFromAnotherProgramComesInBeforeAnythingIsWrittenOverIt)
{
    using Ours = std::function<void(NotesStore&, const QList<CatNote>&)>;
    using Theirs = std::function<void(QList<CatNote>&)>;
    const auto edit = [](int note, const char* text) {
        return
            [note, text](NotesStore& s, const QList<CatNote>& base) { s.update(base[note].id, str(text)); };
    };
    const auto theirEdit = [](const char* note, const char* text) {
        return [note, text](QList<CatNote>& notes) { withText(notes, note)->text = str(text); };
    };
    const auto nothing = [](auto&...) {};
    const struct {
        const char* what;
        Ours ours;
        Theirs theirs;
        QStringList after;
        bool clash = false;
    } cases[] = {
        {"their edit and their new note, the app idle",
         nothing,
         [&](QList<CatNote>& notes) {
             theirEdit("первая", "первая, правленая там")(notes);
             notes.append(
                 CatNote{QUuid::createUuid(), str("оттуда"), 3, false, time.now(), time.now(), {}, {}});
         },
         {str("первая, правленая там"), str("вторая"), str("третья"), str("оттуда")}},
        {"each side edits its own note",
         edit(1, "вторая, правленая здесь"),
         theirEdit("первая", "первая там"),
         {str("первая там"), str("вторая, правленая здесь"), str("третья")}},
        {"both edit the same note",
         edit(0, "первая, как печатают здесь"),
         theirEdit("первая", "первая, как там"),
         {str("первая, как печатают здесь"), str("вторая"), str("третья")},
         true},
        {"both make it the same text",
         edit(0, "одинаково"),
         theirEdit("первая", "одинаково"),
         {str("одинаково"), str("вторая"), str("третья")}},
        {"pinned here, its text edited there",
         [](NotesStore& s, const QList<CatNote>& base) { s.togglePin(base[0].id); },
         theirEdit("первая", "первая, правленая там"),
         {str("первая, правленая там 📌"), str("вторая"), str("третья")}},
        {"removed there, left alone here",
         nothing,
         [](QList<CatNote>& notes) { notes.erase(withText(notes, "третья")); },
         {str("первая"), str("вторая")}},
        {"removed there, edited here",
         edit(2, "третья, правленая здесь"),
         [](QList<CatNote>& notes) { notes.erase(withText(notes, "третья")); },
         {str("первая"), str("вторая"), str("третья, правленая здесь")}},
        {"removed here, left alone there",
         [](NotesStore& s, const QList<CatNote>& base) { s.remove(base[1].id); },
         theirEdit("первая", "первая там"),
         {str("первая там"), str("третья")}},
        {"removed here, edited there",
         [](NotesStore& s, const QList<CatNote>& base) { s.remove(base[1].id); },
         theirEdit("вторая", "вторая там"),
         {str("первая"), str("вторая там"), str("третья")}},
        {"a new note on each side",
         [](NotesStore& s, const QList<CatNote>&) { s.create(str("новая здесь")); },
         [&](QList<CatNote>& notes) {
             notes.append(
                 CatNote{QUuid::createUuid(), str("новая там"), -1, false, time.now(), time.now(), {}, {}});
         },
         {str("первая"), str("вторая"), str("третья"), str("новая там"), str("новая здесь")}},
    };
    const QString folder = QFileInfo(NotesStore::file()).absolutePath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store.reset();
        FreshNotesFolders::wipe();
        restart();
        for (const char* text : {"первая", "вторая", "третья"})
            store->create(str(text));
        store->save();
        settle();
        const QList<CatNote> base = store->notes();
        QStringList told;
        store->notices().tellTo([&](const StoreNotices::Notice& n) { told << n.said; });
        time.advance(1);

        c.ours(*store, base);
        // Another program puts its file in place, as sync programs do: a new file renamed over it.
        QList<CatNote> theirs = base;
        c.theirs(theirs);
        const QByteArray theirBytes = NotesFile::encode(theirs);
        replaceFromOutside(theirBytes);
        time.advance(NotesStore::lookDelay);
        settle();
        time.advance(NotesStore::saveDelay);
        settle();

        EXPECT_EQ(shownNotes(store->notes()), c.after);
        EXPECT_EQ(NotesFile::decode(fileBytes())->notes, store->notes()) << "the file holds the merge";
        EXPECT_EQ(told,
                  c.clash
                      ? QStringList{str("заметки правили и здесь, и в другой программе — их вариант отложил")}
                      : QStringList());
        ASSERT_EQ(setAside().size(), c.clash ? 1 : 0);
        if (c.clash) {
            QFile aside(folder + u'/' + setAside().front());
            ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
            EXPECT_EQ(aside.readAll(), theirBytes) << "their version kept as they wrote it";
        }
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

// A file that stays cut short (a writer that died mid-write) is damaged: a
// moment later it is kept aside once, as at the start, and the notes it
// still holds come in; none of the app's goes on its word, and the app's
// notes are written in its place. The quit does not wait: it takes the file
// as it stands.
TEST_F(NotesStoreTest, AFileThatStaysCutShortIsKeptAsideOnceAndRemovesNothing)
{
    const QString folder = QFileInfo(NotesStore::file()).absolutePath();
    for (const bool quit : {false, true}) {
        for (const Cut& cut : cuts) {
            SCOPED_TRACE(cut.what);
            SCOPED_TRACE(quit ? "at the quit" : "left so");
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
            } else {
                EXPECT_TRUE(setAside().isEmpty()) << "not yet";
                for (int second = 0; second < 10; ++second) {
                    time.advance(1);
                    settle();
                }
            }
            QStringList expected;
            for (const CatNote& n : left)
                if (n.text != str("Моя заметка"))
                    expected << n.text;
            expected << str("Моя заметка") << str("печатаю");
            EXPECT_EQ(shownNotes(store->notes()), expected);
            EXPECT_EQ(shownNotes(NotesFile::decode(fileBytes())->notes), expected);
            ASSERT_EQ(setAside().size(), 1);
            QFile aside(folder + u'/' + setAside().front());
            ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
            EXPECT_EQ(aside.readAll(), half) << "kept as it was";
        }
    }
}

// A sync program reads notes.json, the app saves what the user typed since,
// and the program writes back its copy, with its own change to another note
// (the review's steps). Its text of the typed note is one the app itself
// wrote before: no change of theirs, so the user's words stay and their
// change comes in, with no clash. The same for a note the user removed.
TEST_F(NotesStoreTest, ACopyMadeBeforeTheAppsLastSavesUndoesNoneOfThem)
{
    using Ours = std::function<void(NotesStore&, const QList<CatNote>&)>;
    const auto typed = [](QList<const char*> texts, bool saveLast) {
        return [texts, saveLast](NotesStore& s, const QList<CatNote>& read) {
            qsizetype i = 0;
            for (const char* text : texts) {
                s.update(read[0].id, str(text));
                if (++i < qsizetype(texts.size()) || saveLast)
                    s.save();
            }
        };
    };
    const struct {
        const char* what;
        Ours ours;
        QStringList after;
    } cases[] = {
        {"typed, saved", typed({"Покупки: молоко, хлеб"}, true),
         {str("Покупки: молоко, хлеб"), str("вторая +OTHER"), str("третья")}},
        {"typed, saved three times", typed({"Покупки: м", "Покупки: мол", "Покупки: молоко"}, true),
         {str("Покупки: молоко"), str("вторая +OTHER"), str("третья")}},
        {"typed, saved, typed on", typed({"Покупки: молоко", "Покупки: молоко и"}, false),
         {str("Покупки: молоко и"), str("вторая +OTHER"), str("третья")}},
        {"removed, saved",
         [](NotesStore& s, const QList<CatNote>& read) {
             s.remove(read[2].id);
             s.save();
         },
         {str("Покупки:"), str("вторая +OTHER")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store.reset();
        FreshNotesFolders::wipe();
        restart();
        for (const char* text : {"Покупки:", "вторая", "третья"})
            store->create(str(text));
        store->save();
        QStringList told;
        store->notices().tellTo([&](const StoreNotices::Notice& n) { told << n.said; });
        // The program reads the file; the user types on and the app saves.
        QList<CatNote> theirs = NotesFile::decode(fileBytes())->notes;
        time.advance(1);
        c.ours(*store, theirs);
        settle();
        // Its change, over its old copy, put in place by a rename.
        withText(theirs, "вторая")->text = str("вторая +OTHER");
        replaceFromOutside(NotesFile::encode(theirs));
        time.advance(NotesStore::lookDelay);
        settle();
        time.advance(NotesStore::saveDelay);
        settle();

        EXPECT_EQ(shownNotes(store->notes()), c.after);
        EXPECT_EQ(shownNotes(NotesFile::decode(fileBytes())->notes), c.after);
        EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join(u'\n'));
        EXPECT_TRUE(setAside().isEmpty());
        const QStringList logged = log.lines(QStringLiteral("notes"));
        EXPECT_EQ(logged.size(), 1) << qPrintable(logged.join(u'\n'));
        EXPECT_EQ(logged.filter(str("notes.json изменён другой программой: новых 0, изменённых 1, удалённых 0")).size(),
                  1);
        log.clear();
    }
}
