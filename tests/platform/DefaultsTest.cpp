/*
 * Checks a store of typed settings and the JSON file behind it. Each value lies under its key as
 * an object naming its type, such as {"bool": true}, so a load can tell a whole real from an
 * integer. set and remove change memory and signal a real change; the file follows at the next
 * turn of the event loop or on a call of save. A damaged file is set aside under a stamped name,
 * and the store remembers which keys it cannot vouch for. VirtualTime fixes the stamps, while
 * LogCapture and notices show what was reported.
 */
#include "platform/storage/Defaults.h"
#include "platform/storage/StoredFile.h"
#include "platform/time/VirtualTime.h"
#include "support/LogCapture.h"
#include "support/QtPrint.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class DefaultsFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    VirtualTime time;
    QString path() const { return dir.filePath(QStringLiteral("Kestrova/defaults.json")); }
};

TEST_F(DefaultsFile, KeepsEveryTypeAcrossASaveAndALoad)
{
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
    {
        // The store ends with this block, so the values below can come only from the file.
        Defaults store(path(), time);
        store.set(QStringLiteral("b"), true);
        store.set(QStringLiteral("i"), qint64(7));
        // JSON has one kind of number, and 7.0 may be written as 7; only the type kept beside it
        // tells the two apart on loading.
        store.set(QStringLiteral("d"), 7.0);
        store.set(QStringLiteral("s"), QStringLiteral("кот"));
        store.set(QStringLiteral("l"), QStringList{QStringLiteral("a"), QStringLiteral("б")});
        // The length is given because the data starts with a zero byte, where a plain C string
        // would end. 0xff is never valid in UTF-8, so the bytes cannot travel as ordinary JSON
        // text.
        store.set(QStringLiteral("bytes"), QByteArray("\x00\xff{}", 4));
        store.set(QStringLiteral("date"), when);
        ASSERT_TRUE(store.save());
    }
    Defaults loaded(path(), time);
    EXPECT_EQ(loaded.boolean(QStringLiteral("b")), true);
    EXPECT_EQ(loaded.integer(QStringLiteral("i")), 7);
    EXPECT_EQ(loaded.integer(QStringLiteral("d")), std::nullopt) << "a real stays a real";
    EXPECT_EQ(loaded.real(QStringLiteral("d")), 7.0);
    EXPECT_EQ(loaded.string(QStringLiteral("s")), QStringLiteral("кот"));
    EXPECT_EQ(loaded.stringList(QStringLiteral("l")), (QStringList{QStringLiteral("a"), QStringLiteral("б")}));
    EXPECT_EQ(loaded.bytes(QStringLiteral("bytes")), QByteArray("\x00\xff{}", 4));
    EXPECT_EQ(loaded.date(QStringLiteral("date")), when);
}

TEST(Defaults, AWronglyTypedValueReadsAsAbsent)
{
    Defaults store;
    // A text is not parsed into a bool, even when it spells one; the caller gets nothing and can
    // fall back to its default.
    store.set(QStringLiteral("k"), QStringLiteral("false"));
    EXPECT_EQ(store.boolean(QStringLiteral("k")), std::nullopt);
    EXPECT_EQ(store.integer(QStringLiteral("k")), std::nullopt);
    store.set(QStringLiteral("n"), qint64(3));
    EXPECT_EQ(store.real(QStringLiteral("n")), 3.0) << "whole numbers read as reals";
    EXPECT_EQ(store.string(QStringLiteral("n")), std::nullopt);
}

TEST(Defaults, SignalsSynchronouslyAndOnlyOnARealChange)
{
    Defaults store;
    QSignalSpy spy(&store, &Defaults::changed);
    store.set(QStringLiteral("k"), true);
    // No event loop runs in between, so a queued signal would still be missing here.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("k"));
    store.set(QStringLiteral("k"), true);
    EXPECT_EQ(spy.count(), 1) << "same value, no signal";
    // true and 1 would be equal after conversion; comparing the type as well is what makes this a
    // change.
    store.set(QStringLiteral("k"), qint64(1));
    EXPECT_EQ(spy.count(), 2) << "a change of type is a change";
    store.remove(QStringLiteral("absent"));
    EXPECT_EQ(spy.count(), 2);
    store.remove(QStringLiteral("k"));
    EXPECT_EQ(spy.count(), 3);
}

TEST(Defaults, ReadersSeeTheNewValueInsideTheChangeSignal)
{
    Defaults store;
    std::optional<bool> seen;
    // The listener asks the store and not the signal, so the new value has to be in place before
    // changed goes out.
    QObject::connect(&store, &Defaults::changed, [&] { seen = store.boolean(QStringLiteral("k")); });
    store.set(QStringLiteral("k"), false);
    EXPECT_EQ(seen, false);
}

TEST_F(DefaultsFile, ChangesOfOneEventLoopTurnAreSavedTogether)
{
    Defaults store(path(), time);
    store.set(QStringLiteral("a"), true);
    store.set(QStringLiteral("b"), false);
    EXPECT_FALSE(QFile::exists(path())) << "nothing written before the loop turns";
    // One turn of the loop must be enough for the save, and the file must hold b, set last, and
    // not only the first change.
    QCoreApplication::processEvents();
    ASSERT_TRUE(QFile::exists(path()));
    Defaults reread(path(), time);
    EXPECT_EQ(reread.boolean(QStringLiteral("b")), false);
}

TEST_F(DefaultsFile, AnUnreadableFileIsKeptAsideAndNeverSavedOver)
{
    QDir().mkpath(dir.filePath(QStringLiteral("Kestrova")));
    QFile broken(path());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{ not json");
    broken.close();

    // Has to exist before the store, which reads the file and logs in its constructor.
    LogCapture log;
    // Past midnight in Moscow, still the day before in UTC: the stamp is UTC's.
    time.setWallTime(QDateTime(QDate(2026, 3, 2), QTime(1, 30, 5), time.timeZone()));
    Defaults store(path(), time);
    EXPECT_TRUE(store.keys().isEmpty());
    const QStringList aside = QDir(dir.filePath(QStringLiteral("Kestrova")))
                                  .entryList({QStringLiteral("defaults.json.unreadable-*")}, QDir::Files);
    // 01:30:05 on 2 March at UTC+3 is 22:30:05 on 1 March in UTC, hence a date one day earlier in
    // the name.
    ASSERT_EQ(aside, QStringList{QStringLiteral("defaults.json.unreadable-20260301-223005")});
    QFile kept(dir.filePath(QStringLiteral("Kestrova/")) + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("{ not json"));
    ASSERT_EQ(log.lines(QStringLiteral("defaults")).size(), 1);
    EXPECT_TRUE(log.lines(QStringLiteral("defaults")).first().startsWith(QStringLiteral("настройки не читаются:")));
}

// A settings file with a stray byte, a comma too many or too few, or a cut-off
// end: every value that still reads is kept, the file is copied aside and what
// was read takes its place at once. A damaged value stays unknown at this start
// and the later ones (its default only stands in); where which keys the file
// held cannot be told, no absent key is the user's choice either, at this start
// nor the later ones.
TEST_F(DefaultsFile, ADamagedFileYieldsEveryValueItStillHolds)
{
    const QString name = QStringLiteral("setting.catName");
    const QString persist = QStringLiteral("setting.clipboardPersist");
    const QString onboarded = QStringLiteral("onboarded");
    const QString absent = QStringLiteral("setting.cleanup");
    // read and damaged need not cover all three keys: in the last case both are empty, and lost
    // alone says that nothing is known. With trxue every key can still be told, so lost stays
    // false; a stray quote or a cut-off end leaves open which keys there were.
    const struct {
        const char* what;
        QByteArray text;
        QStringList read;    // of onboarded, name, persist
        QStringList damaged; // unknown at this start and the next
        bool lost;           // an absent key is not known at this start
    } cases[] = {
        {"a trailing comma",
         R"({"onboarded": {"bool": true}, "setting.catName": {"string": "Барсик"}, "setting.clipboardPersist": {"bool": true},})",
         {onboarded, name, persist},
         {},
         false},
        {"a comma too few, as an older build wrote the file",
         R"({
    "onboarded": {
        "bool": true
    }
    "setting.catName": {
        "string": "Барсик"
    },
    "setting.clipboardPersist": {
        "bool": true
    }
})",
         {onboarded, name, persist},
         {},
         false},
        {"a stray byte before the brace",
         R"(x{"onboarded": {"bool": true}, "setting.catName": {"string": "Барсик"}, "setting.clipboardPersist": {"bool": true}})",
         {onboarded, name, persist},
         {},
         false},
        {"a stray byte before a member",
         "{\"onboarded\": {\"bool\": true}, \"setting.catName\": {\"string\": \"Барсик\"}, "
         "\x01\"setting.clipboardPersist\": {\"bool\": true}}",
         {onboarded, name, persist},
         {},
         false},
        {"a stray byte before a member of the app's own layout",
         "{\n    \"onboarded\": {\n        \"bool\": true\n    },\n    \"setting.catName\": {\n"
         "        \"string\": \"Барсик\"\n    },\n    \x01\"setting.clipboardPersist\": {\n"
         "        \"bool\": true\n    }\n}\n",
         {onboarded, name, persist},
         {},
         false},
        {"a comma too few on one line",
         R"({"onboarded": {"bool": true}, "setting.catName": {"string": "Барсик"} "setting.clipboardPersist": {"bool": true}})",
         {onboarded, name, persist},
         {},
         false},
        {"a stray byte before a damaged member",
         "{\"onboarded\": {\"bool\": true}, \"setting.catName\": {\"string\": \"Барсик\"}, "
         "\x01\"setting.clipboardPersist\": {\"bool\": tru}}",
         {onboarded, name},
         {persist},
         false},
        {"a stray byte in a value",
         R"({"onboarded": {"bool": true}, "setting.catName": {"string": "Барсик"}, "setting.clipboardPersist": {"bool": trxue}})",
         {onboarded, name},
         {persist},
         false},
        {"a stray quote in a value of an older build's file",
         R"({
    "onboarded": {
        "bool": true
    },
    "setting.catName": {
        "string": "Бар"сик"
    },
    "setting.clipboardPersist": {
        "bool": true
    }
})",
         {onboarded, persist},
         {name},
         true},
        {"a cut-off end",
         R"({"onboarded": {"bool": true}, "setting.clipboardPersist": {"bool": true}, "setting.catName": {"str)",
         {onboarded, persist},
         {name},
         true},
        {"no JSON at all", "\x01\x02binary", {}, {}, true},
    };
    for (const auto& c : cases) {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.filePath(QStringLiteral("Kestrova")));
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        file.close();
        QStringList told;
        // The first start meets the damaged text, the other two the file that start wrote in its
        // place. All three must give the same answers, so what is unknown has to outlast the store
        // object as well.
        for (int start = 1; start <= 3; ++start) {
            Defaults store(path(), time);
            store.notices().tellTo([&](const StoreNotices::Notice& n) { told << n.said; });
            QStringList read;
            if (store.boolean(onboarded) == true)
                read << onboarded;
            if (store.string(name) == QStringLiteral("Барсик"))
                read << name;
            if (store.boolean(persist) == true)
                read << persist;
            EXPECT_EQ(read, c.read) << c.what << ", start " << start;
            // A damaged key is not known. One that was read is known even when lost is set, and
            // one that is merely missing only when it is not: after the cut-off end, onboarded and
            // persist are known, name and absent are not.
            for (const QString& key : {onboarded, name, persist})
                EXPECT_EQ(store.knows(key), !c.damaged.contains(key) && (c.read.contains(key) || !c.lost))
                    << c.what << ", start " << start << ": " << key.toStdString();
            EXPECT_EQ(store.knows(absent), !c.lost) << c.what << ", start " << start;
        }
        // The condition covers both parts before the question mark: 1 if a key is damaged or lost
        // is set, else 0. told gathers over all three starts, so 1 means the later ones kept
        // quiet; a trailing comma costs no value and is not mentioned.
        EXPECT_EQ(told.size(), !c.damaged.isEmpty() || c.lost ? 1 : 0)
            << c.what << ": said once, at the first start";
        const QStringList aside = QDir(dir.filePath(QStringLiteral("Kestrova")))
                                      .entryList({QStringLiteral("defaults.json.unreadable-*")}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << c.what;
        QFile kept(dir.filePath(QStringLiteral("Kestrova/")) + aside.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.text) << c.what;
    }
}

// A save that fails before anyone listens (the settings save at the first
// change, before the cat can speak) is told once someone does, and only once.
TEST_F(DefaultsFile, ASaveThatFailsBeforeAnyoneListensIsToldOnceSomeoneDoes)
{
    // The temporary name the save writes to first. A folder in that place makes the write fail,
    // and the folder inside keeps it from being removed as empty. If the naming scheme changes,
    // this must follow, or the save succeeds and the test fails.
    const QString blocker = path() + QStringLiteral(".saving-") + QString::number(::getpid());
    ASSERT_TRUE(QDir().mkpath(blocker + QStringLiteral("/inside")));
    LogCapture log;
    Defaults store(path(), time);
    store.set(QStringLiteral("onboarded"), true);
    EXPECT_FALSE(store.save());
    QStringList told;
    // Registering hands over what was held back: told is checked with no further save in between.
    store.notices().tellTo([&](const StoreNotices::Notice& n) { told << n.said; });
    EXPECT_EQ(told, QStringList{QStringLiteral("не могу сохранить на диск")});
    store.set(QStringLiteral("setting.catName"), QStringLiteral("Барсик"));
    EXPECT_FALSE(store.save());
    EXPECT_EQ(told.size(), 1) << "said once, not at every save";

    ASSERT_TRUE(QDir(blocker).removeRecursively());
    // onboarded, set before the first failed save, must still be in memory and reach the file now.
    EXPECT_TRUE(store.save());
    EXPECT_EQ(Defaults(path(), time).boolean(QStringLiteral("onboarded")), true);
}

TEST_F(DefaultsFile, OneBadEntryDoesNotLoseTheOthers)
{
    QDir().mkpath(dir.filePath(QStringLiteral("Kestrova")));
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // bad names a known type with a value that is not of it, and odd is no object at all; these
    // two read as absent, good is kept.
    file.write(R"({"good": {"bool": true}, "bad": {"bool": "yes"}, "odd": 5})");
    file.close();
    Defaults store(path(), time);
    EXPECT_EQ(store.boolean(QStringLiteral("good")), true);
    EXPECT_FALSE(store.contains(QStringLiteral("bad")));
    EXPECT_FALSE(store.contains(QStringLiteral("odd")));
}

TEST_F(DefaultsFile, SaveIsAtomicAndLeavesNoTemporaryFiles)
{
    Defaults store(path(), time);
    store.set(QStringLiteral("k"), QStringLiteral("v"));
    ASSERT_TRUE(store.save());
    // Hidden is asked for so that a leftover whose name starts with a dot would be listed too.
    const QStringList files = QDir(dir.filePath(QStringLiteral("Kestrova"))).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files, QStringList{QStringLiteral("defaults.json")});
}

TEST_F(DefaultsFile, EntriesThisBuildCannotReadGoBackUnchangedUntilSet)
{
    QDir().mkpath(dir.filePath(QStringLiteral("Kestrova")));
    // Six ways to be unreadable: a type name not known here, a number where a text should be, an
    // int with a fraction, an int far beyond the 64-bit range of about 9.2e18, a bare value and a
    // date out of range.
    const QByteArray written = R"({"good": {"bool": true}, "future": {"colour": "#fff"}, "wrong": {"string": 5},
        "fraction": {"int": 2.5}, "huge": {"int": 1e30}, "bare": 5, "farDate": {"date": 1e300}})";
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(written);
    file.close();

    LogCapture log;
    {
        Defaults store(path(), time);
        EXPECT_EQ(store.keys(), QStringList{QStringLiteral("good")});
        EXPECT_EQ(store.integer(QStringLiteral("fraction")), std::nullopt) << "2.5 is no integer, not 0";
        // Integers also read as reals, but an int that did not load must not come back that way as
        // 1e30.
        EXPECT_EQ(store.real(QStringLiteral("huge")), std::nullopt);
        EXPECT_EQ(log.lines(QStringLiteral("defaults")),
                  QStringList{QStringLiteral("непонятные значения оставлены в файле как есть: "
                                             "bare, farDate, fraction, future, huge, wrong")});
        // The ways an entry may change: a readable one is overwritten, an unreadable one gets a
        // new value, another unreadable one is removed. The other four, future, fraction, huge and
        // farDate, must come out as they went in.
        store.set(QStringLiteral("good"), false);
        store.set(QStringLiteral("wrong"), QStringLiteral("now a text"));
        store.remove(QStringLiteral("bare"));
        ASSERT_TRUE(store.save());
    }
    QFile saved(path());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Built from the original text with the same three changes. Objects are compared, so order and
    // spacing in the file do not matter.
    QJsonObject expected = QJsonDocument::fromJson(written).object();
    expected[QStringLiteral("good")] = QJsonObject{{QStringLiteral("bool"), false}};
    expected[QStringLiteral("wrong")] = QJsonObject{{QStringLiteral("string"), QStringLiteral("now a text")}};
    expected.remove(QStringLiteral("bare"));
    EXPECT_EQ(QJsonDocument::fromJson(saved.readAll()).object(), expected);
}

TEST_F(DefaultsFile, SettingsThatCannotBeReachedAreNeverSavedOver)
{
    // A file where the folder should be, and a link that leads nowhere but to itself:
    // stat fails with something other than "no such file" (as for a folder without rights).
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("loop.json")), dir.filePath(QStringLiteral("loop.json"))));
    // The first path fails since blocker is no folder, the second since the link resolves to
    // itself. Neither proves that there are no settings, so saving a fresh file might wipe out
    // real ones and has to be refused.
    for (const QString& where : {dir.filePath(QStringLiteral("blocker/defaults.json")),
                                 dir.filePath(QStringLiteral("loop.json"))}) {
        LogCapture log;
        Defaults store(where, time);
        store.set(QStringLiteral("k"), true);
        EXPECT_FALSE(store.save()) << where.toStdString();
        // A save through a rename would have put a plain file in the link's place.
        EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("loop.json"))).isSymLink());
        ASSERT_EQ(log.lines(QStringLiteral("defaults")).size(), 1) << where.toStdString();
        EXPECT_TRUE(log.lines(QStringLiteral("defaults")).first().startsWith(QStringLiteral("настройки не прочитать: ")));
        EXPECT_TRUE(log.lines(QStringLiteral("storage")).isEmpty()) << "said once, not at every save";
    }
}

TEST_F(DefaultsFile, AFolderOrAPipeUnderTheNameIsSetAsideWithoutBlocking)
{
    const QString folder = dir.filePath(QStringLiteral("Kestrova"));
    for (const bool pipe : {false, true}) {
        QDir().mkpath(folder);
        // Opening a pipe for reading normally waits for a writer, and none will come here: a store
        // that opened it like a plain file would hang the test.
        if (pipe)
            ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
        else
            ASSERT_TRUE(QDir().mkpath(path() + QStringLiteral("/kept")));
        {
            LogCapture log;
            Defaults store(path(), time);
            EXPECT_EQ(log.lines(QStringLiteral("defaults")).size(), 1);
            store.set(QStringLiteral("k"), true);
            EXPECT_TRUE(store.save()) << "a new file takes its place";
        }
        // QDir::System is needed for the pipe, which QDir leaves out of its listings otherwise.
        const QStringList aside = QDir(folder).entryList({QStringLiteral("defaults.json.unreadable-*")},
                                                         QDir::AllEntries | QDir::System);
        ASSERT_EQ(aside.size(), 1) << pipe;
        EXPECT_EQ(QFileInfo(folder + u'/' + aside.first()).isDir(), !pipe);
        const Defaults next(path(), time);
        EXPECT_EQ(next.boolean(QStringLiteral("k")), true);
        EXPECT_TRUE(next.knows(QStringLiteral("k")));
        EXPECT_FALSE(next.knows(QStringLiteral("setting.cleanup"))) << "what the set-aside file held is not known later either";
        QDir(folder).removeRecursively();
    }
}

// Stores that keep a copy rather than move the file add its extension after
// the stamp. The stamp is UTC's, whatever the zone, one the system does not
// know included; a name already taken gets the first free counter.
TEST(StoredFile, AsideNamesAreStampedInUtcAndNeverTaken)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    const QTimeZone newYork(QByteArrayLiteral("America/New_York"));
    const QTimeZone unknown(QByteArrayLiteral("Invalid/Zone_x"));
    ASSERT_FALSE(unknown.isValid());
    // The wall time below, 23:59:59 in Tokyo at UTC+9, is 14:59:59 UTC, so every name carries
    // 145959. In the last case the plain name and -1 are taken, which leaves -2, put between stamp
    // and extension. Each case has a base name of its own, since the files of earlier ones stay in
    // the folder.
    const struct {
        QString path;
        QString extension;
        QTimeZone zone;
        QStringList taken;
        QString aside;
    } cases[] = {
        {d + "/shelf.json", {}, newYork, {}, d + "/shelf.json.unreadable-20261231-145959"},
        {d + "/timer-state", ".json", newYork, {}, d + "/timer-state.unreadable-20261231-145959.json"},
        {d + "/clipboard", {}, unknown, {}, d + "/clipboard.unreadable-20261231-145959"},
        {d + "/notes.json",
         {},
         unknown,
         {"notes.json.unreadable-20261231-145959"},
         d + "/notes.json.unreadable-20261231-145959-1"},
        {d + "/coins",
         ".json",
         newYork,
         {"coins.unreadable-20261231-145959.json", "coins.unreadable-20261231-145959-1.json"},
         d + "/coins.unreadable-20261231-145959-2.json"},
    };
    for (const auto& c : cases) {
        for (const QString& name : c.taken) {
            QFile file(d + u'/' + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // The instant is given in one zone and the clock set to another; neither may show in the
        // stamp.
        const VirtualTime time(
            QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59), QTimeZone(QByteArrayLiteral("Asia/Tokyo"))),
            c.zone);
        EXPECT_EQ(StoredFile::asidePath(c.path, time, c.extension), c.aside) << c.path.toStdString();
    }
}

// Under a zone the system does not know, two damaged settings files in one
// second: both are kept, and the store saves after each.
TEST_F(DefaultsFile, TwoSetAsidesInOneSecondBothKeepTheirCopy)
{
    time.setTimeZone(QTimeZone(QByteArrayLiteral("Invalid/Zone_x")));
    for (int start = 0; start < 2; ++start) {
        QDir().mkpath(dir.filePath(QStringLiteral("Kestrova")));
        QFile broken(path());
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        // Cut off inside the second value: catName still reads and the store saves a whole file,
        // which the second round replaces with the same damage.
        broken.write(R"({"setting.catName": {"string": "Мурка"}, "onboarded": {"bool": tru)");
        broken.close();
        LogCapture log;
        Defaults store(path(), time);
        EXPECT_EQ(store.string(QStringLiteral("setting.catName")), QStringLiteral("Мурка")) << start;
        store.set(QStringLiteral("coins"), qint64(start));
        EXPECT_TRUE(store.save()) << start;
        EXPECT_TRUE(log.lines(QStringLiteral("storage")).isEmpty()) << start;
    }
    // The clock is not moved between the two rounds, so both ask for the same stamp and the second
    // gets the counter -1.
    const QStringList aside =
        QDir(dir.filePath(QStringLiteral("Kestrova")))
            .entryList({QStringLiteral("defaults.json.unreadable-*")}, QDir::Files, QDir::Name);
    EXPECT_EQ(aside, (QStringList{QStringLiteral("defaults.json.unreadable-20260302-060000"),
                                  QStringLiteral("defaults.json.unreadable-20260302-060000-1")}));
}

} // namespace
