// The history on disk: history.json and one PNG per stored picture, the
// delayed save and its flush at quit, what is stored with the keep-on-disk
// switch on and off, and histories that cannot be read.

#include "ClipboardFixture.h"

#include "shell/CatSettings.h"
#include "support/FullDisk.h"

#include <QFileInfo>
#include <QJsonObject>

#include <unistd.h>

namespace {

// Launches a history over an empty temporary folder before each test body, then drives it through
// three layers: copies change the entries in memory, virtual time or a direct call makes the save
// happen, and `stored` and `pictureFiles` read back what reached the disk. A test that needs other
// files there drops the history, writes them and launches again, since a history loads when it
// starts. Pictures are the exception to virtual time: the fixture waits for their worker in real
// time.
class ClipboardFileTest : public ClipboardFixture {
protected:
    // The base class's members are complete by now, so the clock, the clipboard and the folder
    // path exist when the history is built over them. A test that needs another start replaces
    // this history.
    ClipboardFileTest() { launch(); }

    // Makes an empty file beside the ClipHistory folder, not in it, so it is neither counted among
    // the pictures nor moved when the folder is set aside. It checks with EXPECT because a
    // function that returns a value cannot use ASSERT.
    QString makeFile(const QString& name) const
    {
        const QString path = home.path() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }

    // Gives bare names sorted by name, QDir's default, so a name without a suffix comes before the
    // same name with "-1" or "-2" and a test can compare the whole list.
    QStringList asideFolders() const
    {
        return QDir(home.path()).entryList({QStringLiteral("ClipHistory.unreadable-*")}, QDir::Dirs);
    }
};

// Follows four entries through the switch off, on and off again. Memory holds all of them
// throughout; what changes is which of them the next save writes and which picture files it
// leaves.
TEST_F(ClipboardFileTest, WithoutKeepOnDiskOnlyPinnedEntriesAreStored)
{
    copiedText(QStringLiteral("a"));
    copiedPicture(Qt::red);
    copiedPicture(Qt::green);
    copiedText(QStringLiteral("b"));
    // Newest first, the entries are b, green, red, a, at 0 to 3. Pinning does not move an entry in
    // this list, so index 3 still means a after green is pinned.
    history->togglePin(entry(1).id); // green
    history->togglePin(entry(3).id); // a
    time.advance(ClipboardHistory::saveDelay);
    // Green and a are stored in list order, so the picture's row comes first; red and b are left
    // out because nothing pins them.
    ASSERT_EQ(stored().size(), 2);
    EXPECT_EQ(stored()[0][QStringLiteral("image")], true);
    EXPECT_EQ(stored()[1][QStringLiteral("text")], QStringLiteral("a"));
    EXPECT_EQ(pictureFiles(), QStringList{pngName(entry(1).id)});

    // Unpinned while the rest is not kept: its picture goes at the next save.
    history->togglePin(entry(1).id);
    time.advance(ClipboardHistory::saveDelay);
    EXPECT_EQ(stored().size(), 1);
    EXPECT_TRUE(pictureFiles().isEmpty());

    // The switch on: everything at once, pictures written once.
    set("setting.clipboardPersist", true);
    // Changing the setting is followed by a direct save, so all four entries are written with no
    // virtual time passing, and both pictures get a file, green's for the second time.
    history->saveNow();
    EXPECT_EQ(stored().size(), 4);
    EXPECT_EQ(pictureFiles().size(), 2);
    const QDateTime written = QFileInfo(file(pngName(entry(1).id))).lastModified();
    copiedText(QStringLiteral("c"));
    history->saveNow();
    // The new text pushes green from index 1 to 2, so both lookups name the same file. An
    // unchanged modification time shows that a later save does not write an existing picture
    // again.
    EXPECT_EQ(QFileInfo(file(pngName(entry(2).id))).lastModified(), written);

    // Off again: the unpinned pictures go.
    set("setting.clipboardPersist", false);
    history->saveNow();
    // Of the five entries in memory a alone is still pinned, as green lost its pin earlier.
    EXPECT_EQ(stored().size(), 1);
    EXPECT_TRUE(pictureFiles().isEmpty());
}

TEST_F(ClipboardFileTest, TheFileKeepsItsFormatAndARestartBringsEverythingBack)
{
    set("setting.clipboardPersist", true);
    // The space in the second name shows that paths are stored as plain local paths: a
    // percent-encoded URL would not match the array compared below.
    const QString a = makeFile(QStringLiteral("a.txt")), b = makeFile(QStringLiteral("b b.txt"));
    copiedFiles({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    const QByteArray red = copiedPicture(Qt::red, {1600, 1200});
    copiedText(str("строка\n"));
    history->togglePin(entry(1).id);
    time.advance(ClipboardHistory::saveDelay);

    // Copies, not references: the relaunch below destroys the history that owns the entries, and
    // these values are compared with the loaded ones afterwards.
    const ClipEntry text = entry(0), picture = entry(1), files = entry(2);
    const QJsonArray rows = stored();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_DOUBLE_EQ(rows[0][QStringLiteral("date")].toDouble(),
                     double(text.date.toMSecsSinceEpoch()) / 1000 - 978307200.0) << "seconds since 2001";
    EXPECT_EQ(rows[1][QStringLiteral("pinned")], true);
    EXPECT_EQ(rows[2][QStringLiteral("files")].toArray(), QJsonArray({a, b}));
    // Keys in the order of the format: id, date, pinned, then the content.
    QFile json(file(QStringLiteral("history.json")));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    // Key order has to be checked on the raw bytes, because QJsonObject sorts its keys and would
    // hide the order in the file. The raw text also shows the id in capitals without braces,
    // Cyrillic as UTF-8 and the line break as an escape.
    const QByteArray raw = json.readAll();
    EXPECT_TRUE(raw.startsWith("[{\"id\":\"" + text.id.toString(QUuid::WithoutBraces).toUpper().toLatin1() + "\",\"date\":"));
    EXPECT_TRUE(raw.contains(",\"pinned\":false,\"text\":\"" + str("строка").toUtf8() + "\\n\"}"));
    EXPECT_TRUE(raw.contains(",\"pinned\":true,\"image\":true}"));
    QFile stored(file(pngName(picture.id)));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), red) << "the picture's bytes unchanged";

    log.clear();
    launch();
    EXPECT_EQ(history->entries(), (QList<ClipEntry>{text, picture, files}));
    // The picture is 1600 by 1200, so 80 by 60 is one twentieth of each side and keeps the 4:3
    // shape.
    EXPECT_EQ(entry(1).image()->thumbSize(), QSize(80, 60));
    EXPECT_TRUE(log.contains("clip", str("загружено 3")));
}

TEST_F(ClipboardFileTest, ChangesAreWrittenOnceASecondAfterTheLastAndAtQuit)
{
    set("setting.clipboardPersist", true);
    copiedText(QStringLiteral("a"));
    time.advance(0.5);
    copiedText(QStringLiteral("b"));
    // The poll that recorded it came up to 0.6 s ago.
    const double since = double(entry(0).date.msecsTo(time.now())) / 1000;
    // Stops 0.05 s short of the save. With a delay of 1 s and b recorded 0.2 s ago, this advances
    // 0.75 s, to 0.95 s after the change; the next 0.05 s reaches the delay exactly.
    time.advance(ClipboardHistory::saveDelay - since - 0.05);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("history.json"))));
    time.advance(0.05);
    EXPECT_EQ(stored().size(), 2);

    // A change in the last second before quitting is written by the flush.
    copiedText(QStringLiteral("c"));
    history->flush();
    EXPECT_EQ(stored().size(), 3);
    // The flush has to cancel the delayed save as well as do its work; a save still scheduled
    // would make this count two.
    EXPECT_EQ(time.pendingTasks(), 1) << "only the poll is left";

    // Nothing waiting: the flush writes nothing.
    QFile::remove(file(QStringLiteral("history.json")));
    // The file was removed first so that a write would show: had the flush saved regardless,
    // history.json would be back.
    history->flush();
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("history.json"))));
}

TEST_F(ClipboardFileTest, ACutTextIsStoredAsKeptAndStaysMarkedAfterARestart)
{
    set("setting.clipboardPersist", true);
    // Plain x takes one byte in UTF-8 and needs no escape, so the file's size in bytes can be
    // compared with a limit counted in characters. The 1000 spare bytes below cover the keys and
    // the short entry.
    copiedText(QString(20 * ClipboardHistory::textLimit, QLatin1Char('x')));
    copiedText(QStringLiteral("short"));
    time.advance(ClipboardHistory::saveDelay);
    EXPECT_LT(QFileInfo(file(QStringLiteral("history.json"))).size(), ClipboardHistory::textLimit + 1000);
    const QJsonArray rows = stored();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1][QStringLiteral("text")].toString().size(), ClipboardHistory::textLimit);
    EXPECT_EQ(rows[1][QStringLiteral("cut")], true);
    EXPECT_FALSE(rows[0].toObject().contains(QStringLiteral("cut"))) << "a whole text carries no mark";

    // After a restart the mark can come from the file alone: a text of exactly the limit's length
    // looks the same whether it was cut or copied at that length.
    launch();
    ASSERT_EQ(history->entries().size(), 2);
    EXPECT_TRUE(entry(1).cut());
    EXPECT_EQ(entry(1).text()->size(), ClipboardHistory::textLimit);
    EXPECT_FALSE(entry(0).cut());
}

TEST_F(ClipboardFileTest, AnOlderHistoryHoldingAHugeTextIsReadOnlyAsFarAsItIsKept)
{
    // An older build kept any text: escapes, a pair written as escapes and
    // multi-byte characters lie around the place of the cut.
    set("setting.clipboardPersist", true);
    QString huge;
    while (huge.size() < 3 * ClipboardHistory::textLimit)
        huge += str("строка \"в кавычках\"\t😀 ") + QChar(0x00e9) + QLatin1Char('\n');
    // The member "future" is unknown to the history and sits in the very row whose text gets cut,
    // so cutting the text must not cost the row its other members.
    QJsonObject big{{"id", "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
                    {"date", 700000000.0},
                    {"pinned", false},
                    {"text", huge},
                    {"future", "kept"}};
    QJsonObject small{{"id", "7F9619FF-8B86-D011-B42D-00C04FC964FF"},
                      {"date", 700000001.0},
                      {"pinned", true},
                      {"text", "маленький"}};
    history.reset();
    const QByteArray old = QJsonDocument(QJsonArray{big, small}).toJson(QJsonDocument::Compact);
    ASSERT_GT(old.size(), 3 * ClipboardHistory::textLimit);
    write(file(QStringLiteral("history.json")), old);
    set("setting.clipCleanup", QStringLiteral("never"));

    // Cleanup is set to never before this launch, so the rows' fixed dates cannot age them out and
    // both can be checked.
    launch();
    ASSERT_EQ(history->entries().size(), 2);
    const ClipText expected = ClipboardHistory::kept(huge);
    ASSERT_TRUE(expected.cut);
    // Loading must cut where `kept` cuts the whole text, though escapes and surrogate pairs lie
    // around that place. Comparing inside EXPECT_TRUE keeps a failure from printing both huge
    // texts.
    EXPECT_TRUE(*entry(0).text() == expected.text);
    EXPECT_TRUE(entry(0).cut());
    EXPECT_EQ(*entry(1).text(), str("маленький"));
    EXPECT_FALSE(entry(1).cut());

    // The file shrinks to what is kept (its quotes, tabs and line breaks
    // escaped), the unknown member with it.
    time.advance(ClipboardHistory::saveDelay);
    // Each repeated piece is 25 UTF-16 units and takes 47 bytes once escaped and in UTF-8, about
    // 1.9 bytes a unit. A text cut to the limit therefore fits under twice the limit, while the
    // full one would need over five times it.
    EXPECT_LT(QFileInfo(file(QStringLiteral("history.json"))).size(), 2 * ClipboardHistory::textLimit);
    const QJsonArray rows = stored();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][QStringLiteral("cut")], true);
    EXPECT_EQ(rows[0][QStringLiteral("future")], QStringLiteral("kept"));
}

TEST_F(ClipboardFileTest, StoredEntriesThatLostTheirFilesOrPicturesAreDropped)
{
    set("setting.clipboardPersist", true);
    const QString a = makeFile(QStringLiteral("a.txt")), b = makeFile(QStringLiteral("b.txt")),
                  c = makeFile(QStringLiteral("c.txt"));
    copiedFiles({QUrl::fromLocalFile(c)});
    copiedFiles({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    copiedPicture(Qt::red);
    copiedPicture(Qt::green);
    copiedText(QStringLiteral("t"));
    history->saveNow();

    // The five entries are t, green, red, the pair a and b, and c, at 0 to 4. Each loss is a
    // different case: one path of two gone, the sole path gone, a picture file missing, and a
    // picture file that does not decode.
    QFile::remove(b);
    QFile::remove(c);
    QFile::remove(file(pngName(entry(1).id)));          // green
    write(file(pngName(entry(2).id)), "not a picture"); // red
    launch();
    EXPECT_EQ(shown(), (QStringList{"t", "a.txt"})) << "the files entry keeps the path that still exists";
    time.advance(ClipboardHistory::saveDelay);
    history->saveNow();
    EXPECT_EQ(stored().size(), 2);
    // Red's file still existed but no entry refers to it any more, so the save removes it too.
    EXPECT_TRUE(pictureFiles().isEmpty());
}

TEST_F(ClipboardFileTest, AnUnreadableHistoryIsSetAsideWithItsPictures)
{
    history.reset();
    const QUuid id = QUuid::createUuid();
    // One row without "pinned" spoils the whole file.
    const QByteArray broken = "[{\"id\":\"" + id.toString(QUuid::WithoutBraces).toUpper().toLatin1()
                              + "\",\"date\":700000000,\"pinned\":true,\"image\":true},"
                                "{\"id\":\"" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1()
                              + "\",\"date\":700000000,\"text\":\"no pin\"}]";
    write(file(QStringLiteral("history.json")), broken);
    write(file(pngName(id)), png(Qt::red));
    launch();
    // The first row is complete in itself and its picture exists, yet it is not loaded: a file is
    // taken whole or not at all, so a later save cannot overwrite rows that were skipped.
    EXPECT_TRUE(history->entries().isEmpty());

    // Launching waits in real time and leaves the virtual clock alone, so the time read here is
    // still the one the folder was named with.
    const QString aside = QStringLiteral("ClipHistory.unreadable-") +
                          time.now().toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    EXPECT_EQ(asideFolders(), QStringList{aside});
    QFile kept(home.path() + QLatin1Char('/') + aside + QStringLiteral("/history.json"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), broken);
    EXPECT_TRUE(QFile::exists(home.path() + QLatin1Char('/') + aside + QLatin1Char('/') + pngName(id)));
    ASSERT_EQ(log.lines("clip").size(), 1);
    EXPECT_TRUE(log.lines("clip").front().startsWith(str("история не читается: не список записей — отложена в")));

    // The next save starts afresh beside it.
    copiedText(QStringLiteral("new"));
    // The keep-on-disk switch is off in this test, so the new text has to be pinned to be stored.
    history->togglePin(entry(0).id);
    history->saveNow();
    EXPECT_EQ(stored().size(), 1);

    // Not JSON, and a folder in the file's place: both set aside, a second one with a number.
    history.reset();
    write(file(QStringLiteral("history.json")), "{{{");
    launch();
    QFile::remove(file(QStringLiteral("history.json")));
    QDir().mkpath(file(QStringLiteral("history.json")));
    launch();
    // The virtual clock moved by a single poll since the first launch and still reads the same
    // second, so all three names would be equal without the numbers.
    EXPECT_EQ(asideFolders(),
              (QStringList{aside, aside + QStringLiteral("-1"), aside + QStringLiteral("-2")}));
    // With no entries at all the save still writes a file, and it is a regular file where the
    // folder stood.
    history->saveNow();
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("history.json"))).isFile());
}

// A ClipHistory folder of another user's (after a run as root) hides
// whether a history is there; so does a file in the folder's place.
TEST_F(ClipboardFileTest, AHistoryThatCannotBeToldIsNeverSavedOverAndTheUserIsToldOnce)
{
    history.reset();
    QDir(folder).removeRecursively();
    // A plain file in the folder's place makes the lookup of history.json fail with an error other
    // than "no such file", so the history cannot conclude that none exists. Unlike permission
    // bits, this works for root too.
    write(folder, "not a folder");
    // Built by hand instead of with `launch`, because the listener has to be attached between
    // construction and `start`, where the history is read.
    history = std::make_unique<ClipboardHistory>(time, time, pasteboard, folder);
    QStringList told;
    QStringList details;
    history->notices().tellTo([&](const StoreNotices::Notice& n) {
        told << n.said;
        details << n.detail;
    });
    history->start();
    set("setting.clipboardPersist", true);
    copiedText(QStringLiteral("a"));
    history->togglePin(entry(0).id);
    time.advance(ClipboardHistory::saveDelay);
    copiedText(QStringLiteral("b"));
    history->flush();
    // The delayed save, the flush and the direct save have each been tried by now, with a pinned
    // entry and the switch on, so every route to the disk had something to write.
    history->saveNow();

    EXPECT_EQ(shown(), (QStringList{"b", "a *"})) << "the history runs in memory";
    EXPECT_EQ(told, QStringList{str("не могу сохранить историю буфера")}) << "said once, no failed save";
    ASSERT_EQ(details.size(), 1);
    EXPECT_TRUE(details[0].contains(folder + QStringLiteral("/history.json"))) << details[0].toStdString();
    EXPECT_TRUE(details[0].endsWith(str("— до перезапуска она не сохраняется")));
    QFile kept(folder);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "not a folder");
}

TEST_F(ClipboardFileTest, AFailedSaveLosesNoPinnedEntryAndIsTriedAgain)
{
    FullDisk disk;
    if (!disk.available())
        GTEST_SKIP() << disk.why().toStdString();
    // The path helpers build on `folder`, so after this change `stored` and `pictureFiles` look at
    // the small disk as well.
    folder = disk.path() + QStringLiteral("/ClipHistory");
    launch();
    copiedText(QStringLiteral("pinned"));
    history->togglePin(entry(0).id);
    history->saveNow();
    ASSERT_EQ(stored().size(), 1);

    ASSERT_TRUE(disk.fill());
    copiedPicture(Qt::red, {200, 200});
    // Pinned, the picture has to be stored even with the switch off, so this save needs room for a
    // PNG as well as for the new list.
    history->togglePin(entry(0).id);
    history->saveNow();
    EXPECT_EQ(stored().size(), 1) << "the old file stays whole";
    EXPECT_EQ(stored()[0][QStringLiteral("text")], QStringLiteral("pinned"));
    EXPECT_EQ(history->entries().size(), 2) << "nothing lost in memory";

    disk.free();
    // Nothing changed since the failed save, so both rows and the picture come from what memory
    // still holds.
    history->saveNow();
    EXPECT_EQ(stored().size(), 2);
    EXPECT_EQ(pictureFiles().size(), 1);
}

// Settings that could not be read run on defaults ("don't keep", 10 entries,
// an hour), which stand in for choices nobody made: the history keeps
// everything it held, and the file tells whether it was kept whole.
TEST_F(ClipboardFileTest, SettingsThatCouldNotBeReadDeleteNothing)
{
    set("setting.clipboardPersist", true);
    set("setting.clipLimit", qint64(20));
    set("setting.clipCleanup", QStringLiteral("never"));
    // Twelve entries lie between the default limit of 10 and the chosen 20, so trimming by the
    // default would show as a loss of two.
    for (int i = 0; i < 12; ++i)
        copiedText(QStringLiteral("запись %1").arg(i));
    history->togglePin(entry(0).id);
    history->saveNow();
    ASSERT_EQ(stored().size(), 12);
    history.reset();
    // Three hours exceed the default cleanup age of one hour, and no history runs meanwhile, so
    // any aging out would happen at the next launch.
    time.advance(3 * 3600);

    const QString settings = home.filePath(QStringLiteral("defaults.json"));
    write(settings, R"({"setting.clipLimit": {"int": 20}, "setting.clipboardPersist": {"bool": tr)");
    ScopedDefaults broken(settings, time);
    launch();
    EXPECT_EQ(history->entries().size(), 12) << "nothing aged out or trimmed at the start";
    copiedText(QStringLiteral("новое"));
    time.advance(ClipboardHistory::saveDelay + ClipboardHistory::cleanInterval);
    EXPECT_EQ(history->entries().size(), 13);
    // Eleven of the twelve stored rows were unpinned, which is how the file itself tells that
    // everything was being kept while the setting is unreadable.
    EXPECT_EQ(stored().size(), 13) << "the history was kept whole, so it still is";
    history.reset();

    // A history of pinned entries alone was not kept whole: what is copied
    // now is not written either.
    QFile::remove(file(QStringLiteral("history.json")));
    launch();
    copiedText(QStringLiteral("закреплённое"));
    history->togglePin(entry(0).id);
    copiedText(QStringLiteral("пароль123"));
    history->saveNow();
    ASSERT_EQ(stored().size(), 1);
    history.reset();
    launch();
    copiedText(QStringLiteral("ещё пароль"));
    history->saveNow();
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored()[0][QStringLiteral("text")], QStringLiteral("закреплённое"));
}

// A damaged settings file, followed over three starts, each of which saves
// the settings (as a day's coins do): nothing the user chose is lost, so the
// introduction stays done, the cat keeps its name, and the history kept on
// disk is still kept. Where the damage hides whether it is kept, it is not
// cut for that either, at any of the starts.
TEST_F(ClipboardFileTest, ADamagedSettingsFileLosesNothingOverThreeStarts)
{
    history.reset();
    const QString settings = home.filePath(QStringLiteral("defaults.json"));
    const struct {
        const char* what;
        QByteArray text;
        std::optional<bool> persist; // as read at every start
    } cases[] = {
        {"a stray comma", R"({
    "onboarded": {"bool": true},
    "setting.catName": {"string": "Барсик"},
    "setting.clipboardPersist": {"bool": true},
    "future.key": {"colour": "#fff"},
})",
         true},
        {"a stray byte before a member",
         "{\"onboarded\": {\"bool\": true}, \"setting.catName\": {\"string\": \"Барсик\"}, "
         "\x01\"setting.clipboardPersist\": {\"bool\": true}, \"future.key\": {\"colour\": \"#fff\"}}",
         true},
        {"a stray byte before a member of the app's own layout",
         "{\n    \"future.key\": {\n        \"colour\": \"#fff\"\n    },\n    \"onboarded\": {\n"
         "        \"bool\": true\n    },\n    \"setting.catName\": {\n        \"string\": \"Барсик\"\n    },\n"
         "    \x01\"setting.clipboardPersist\": {\n        \"bool\": true\n    }\n}\n",
         true},
        {"a comma too few on one line",
         R"({"onboarded": {"bool": true}, "setting.catName": {"string": "Барсик"} )"
         R"("setting.clipboardPersist": {"bool": true}, "future.key": {"colour": "#fff"}})",
         true},
        {"a name cut by a stray quote",
         R"({"onboarded": {"bool": true}, "setting.catName": {"string": "Барсик"}, )"
         R"("setting.clip"boardPersist": {"bool": true}, "future.key": {"colour": "#fff"}})",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with neither a history nor a settings file, so nothing saved by the
        // previous case can make this one pass.
        QDir(home.path()).removeRecursively();
        // What was kept before the damage.
        set("setting.clipboardPersist", true);
        launch();
        copiedText(str("пароль123"));
        history->flush();
        history.reset();
        write(settings, c.text);
        QStringList copies{str("пароль123")};
        for (int start = 1; start <= 3; ++start) {
            // Built anew in each round, so every start reads the settings from disk: the damaged
            // text first, then what the start before it saved.
            ScopedDefaults read(settings, time);
            EXPECT_TRUE(CatSettings::onboarded()) << "start " << start;
            EXPECT_EQ(CatSettings::catName(), str("Барсик")) << "start " << start;
            EXPECT_EQ(CatSettings::clipboardPersist(), c.persist) << "start " << start;
            // Any changed setting makes the file be written, here from what was recovered out of
            // the damage. A member lost in reading would then be missing at the next start.
            read->set(QStringLiteral("coins"), qint64(start));
            launch();
            EXPECT_EQ(shown(), copies) << "start " << start;
            copies.prepend(QStringLiteral("копия %1").arg(start));
            copiedText(copies.first());
            history->flush(); // the quit
            history.reset();
            // One text from before the damage plus one per start: 2 rows after the first, 4 after
            // the third. This holds for the unreadable switch too, though none of the entries is
            // pinned.
            EXPECT_EQ(stored().size(), start + 1) << "start " << start;
        }
        QFile saved(settings);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        // Text that does not parse would give an empty object here, so this also shows that the
        // saved settings are valid JSON again.
        EXPECT_EQ(QJsonDocument::fromJson(saved.readAll()).object().value(QStringLiteral("future.key")),
                  QJsonObject({{QStringLiteral("colour"), QStringLiteral("#fff")}}));
    }
}

TEST_F(ClipboardFileTest, KeysOfANewerBuildAreWrittenBackAsTheyCame)
{
    set("setting.clipboardPersist", true);
    history.reset();
    write(file(QStringLiteral("history.json")),
          R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","date":700000000,"pinned":false,"text":"кот",)"
          R"("source":"firefox","marks":[1,{"a":true}]}])");
    // Sets the clock to 60 s after the row's date, converted from seconds since 2001 to Unix time:
    // 1678307260. A minute old, the entry stays within the default hour and survives the launch.
    time.setWallTime(QDateTime::fromSecsSinceEpoch(978307200 + 700000000 + 60));
    launch();
    ASSERT_EQ(history->entries().size(), 1);
    // Changes the row so that the save has to write it anew, with its unknown members beside the
    // changed pin.
    history->togglePin(entry(0).id);
    history->saveNow();
    const QJsonObject row = stored().at(0).toObject();
    EXPECT_EQ(row.value("pinned"), true);
    EXPECT_EQ(row.value("source"), QStringLiteral("firefox"));
    EXPECT_EQ(row.value("marks"), QJsonDocument::fromJson(R"([1,{"a":true}])").array());
}

TEST_F(ClipboardFileTest, AFailedSaveIsToldOnceAndTriedAgainAtQuit)
{
    QStringList told;
    history->notices().tellTo([&](const StoreNotices::Notice& n) { told << n.said; });
    set("setting.clipboardPersist", true);
    const QString blocker = file(QStringLiteral("history.json.saving-")) + QString::number(::getpid());
    // A directory under the name the save writes to first, process id included, makes the save
    // fail. The folder inside keeps it from being removed as an empty one.
    ASSERT_TRUE(QDir().mkpath(blocker + QStringLiteral("/inside")));
    copiedText(QStringLiteral("a"));
    time.advance(ClipboardHistory::saveDelay);
    copiedText(QStringLiteral("b"));
    time.advance(ClipboardHistory::saveDelay);
    EXPECT_EQ(told, QStringList{str("не могу сохранить на диск")});
    EXPECT_TRUE(stored().isEmpty());

    ASSERT_TRUE(QDir(blocker).removeRecursively());
    // No copy came after the failed save, yet this flush writes: a failure leaves the history
    // marked as unsaved, whereas a flush after a successful save writes nothing.
    history->flush(); // the quit, with no change pending
    EXPECT_EQ(stored().size(), 2);
}

} // namespace
