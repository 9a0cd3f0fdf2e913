// What the stores must tell a person, told: once in the cat's bubble when it
// may speak, and on standard error (whose lines the log's "storage" tag has).

#include "HubFixture.h"

#include "expression/speech/Speech.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/JsonDates.h"
#include "shelf/panel/ShelfController.h"
#include "shelf/store/ShelfFile.h"
#include "shelf/store/ShelfStore.h"
#include "tabs/clipboard/ClipboardHistory.h"
#include "tabs/notes/NotesStore.h"
#include "tabs/timers/CatTimer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <unistd.h>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// Every file below `folder` with its bytes.
QMap<QString, QByteArray> filesIn(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        files.insert(path, bytesOf(path));
    }
    return files;
}

// A hub over what the test put in the data folder; the folder, and what the
// test put outside it, go afterwards.
class HubStorageTest : public AppDelegateTest {
protected:
    QString outside = QDir::homePath() + QStringLiteral("/otherapp");

    HubStorageTest()
    {
        defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
        screens.set({external});
    }
    ~HubStorageTest() override
    {
        hub.reset();
        QDir(AppPaths::dataFolder()).removeRecursively();
        QDir(outside).removeRecursively();
    }

    // A start over what is on disk now, on to when the cat may speak.
    void start()
    {
        hub.reset();
        hub = std::make_unique<AppDelegate>(servicesAt(time));
        launch();
        time.advance(Speech::greetingDelay + Speech::shownFor + 1);
    }

    // What the cat said containing `text`, and the lines for standard error.
    qsizetype said(const QString& text) const
    {
        const QStringList lines = log.lines(QStringLiteral("speech"));
        return std::count_if(lines.cbegin(), lines.cend(),
                             [&](const QString& line) { return line.contains(text); });
    }
    qsizetype warned(const QString& text) const
    {
        const QStringList lines = log.lines(QStringLiteral("storage"));
        return std::count_if(lines.cbegin(), lines.cend(),
                             [&](const QString& line) { return line.contains(text); });
    }
};

// Another program's file linked in as a store's: at the start the link is set
// aside (the link, never its target) and the store begins afresh; no save
// reaches the target, whose bytes stay as they were. Said once.
TEST_F(HubStorageTest, AStoreThatLeadsOutOfTheDataFolderIsSetAsideAndItsTargetLeftAlone)
{
    const QByteArray others = R"([{"name":"other app entry 1"},{"name":"other app entry 2","value":42}])";
    // A store's own format, kept elsewhere: refused all the same.
    const QByteArray notes = R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","text":"кот","color":1,)"
                             R"("pinned":false,"created":700000000,"updated":700000000}])";
    const QByteArray history = R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","date":700000000,)"
                               R"("pinned":false,"text":"пароль123"}])";
    const QString data = AppPaths::dataFolder();
    const struct {
        const char* what;
        QString link;   // in the data folder
        QString target; // outside it
        QByteArray content;
        const char* aside; // where the link is kept: what the data folder names it, and below
        const char* told;
    } cases[] = {
        {"notes", data + "/notes.json", outside + "/notes.json", others, "notes.json.unreadable-*",
         "заметки не читаются"},
        {"notes kept elsewhere", data + "/notes.json", outside + "/notes.json", notes,
         "notes.json.unreadable-*", "заметки не читаются"},
        {"shelf", data + "/shelf.json", outside + "/shelf.json", others, "shelf.json.unreadable-*",
         "полка не читается"},
        {"clipboard history", data + "/ClipHistory/history.json", outside + "/history.json", history,
         "ClipHistory.unreadable-*/history.json", "история буфера не читается"},
        {"clipboard folder", data + "/ClipHistory", outside + "/Pictures", history,
         "ClipHistory.unreadable-*", "история буфера не читается"},
    };
    for (const auto& c : cases) {
        hub.reset();
        QDir(data).removeRecursively();
        QDir(outside).removeRecursively();
        log.clear();
        QDir().mkpath(data);
        QDir().mkpath(QFileInfo(c.link).absolutePath());
        if (QString(c.what) == QStringLiteral("clipboard folder")) {
            writeFile(c.target + "/history.json", c.content);
            writeFile(c.target + "/holiday.png", "not ours");
        } else {
            writeFile(c.target, c.content);
        }
        const QMap<QString, QByteArray> before = filesIn(outside);
        ASSERT_TRUE(QFile::link(c.target, c.link)) << c.what;

        start();
        hub->notes().create(QStringLiteral("новая заметка"));
        hub->notes().save();
        hub->shelf()->store().addText(QStringLiteral("новое на полке"));
        hub->clipboard().saveNow();
        hub->terminate();

        EXPECT_EQ(filesIn(outside), before) << c.what << ": the target, byte for byte";
        const QString pattern = QString::fromUtf8(c.aside);
        const QStringList aside =
            QDir(data).entryList({pattern.section(u'/', 0, 0)}, QDir::AllEntries | QDir::System);
        ASSERT_EQ(aside.size(), 1) << c.what;
        const QString below = pattern.section(u'/', 1);
        const QFileInfo kept(data + u'/' + aside.first() + (below.isEmpty() ? QString() : u'/' + below));
        EXPECT_TRUE(kept.isSymLink()) << c.what << ": the link went aside";
        EXPECT_EQ(kept.symLinkTarget(), c.target) << c.what;
        EXPECT_FALSE(QFileInfo(c.link).isSymLink()) << c.what << ": the store saves in a file of its own";
        EXPECT_EQ(said(QString::fromUtf8(c.told)), 1) << c.what;
        // Standard error says why, and where the link went.
        EXPECT_EQ(warned(QStringLiteral("(ведёт за пределы папки данных)")), 1) << c.what;
        EXPECT_EQ(warned(data + u'/' + aside.first()), 1) << c.what;
    }
}

// A shelf too long to load whole keeps its first entries; the rest, kept in a
// copy, is no longer left out without a word.
TEST_F(HubStorageTest, AShelfCutAtTheStartIsToldOnce)
{
    QJsonArray many;
    for (int i = 0; i < ShelfFile::loadLimit + 50; ++i)
        many.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()},
                                {"kind", "text"},
                                {"name", ""},
                                {"text", QStringLiteral("запись %1").arg(i)},
                                {"added", time.now().toSecsSinceEpoch() - 978307200 - 60},
                                {"pinned", true}});
    writeFile(ShelfFile::path(), QJsonDocument(many).toJson(QJsonDocument::Compact));
    const QString told = QStringLiteral("на полке первые %1, ещё 50 — в копии").arg(ShelfFile::loadLimit);

    start();
    EXPECT_EQ(said(told), 1);
    EXPECT_EQ(warned(QStringLiteral("полка: не загружено сверх %1: 50 — копия в %2.unreadable-")
                         .arg(ShelfFile::loadLimit)
                         .arg(ShelfFile::path())),
              1)
        << "standard error says where the rest is";

    start();
    EXPECT_EQ(said(told), 1) << "the next start has nothing more to set aside";
}

// One timer out of range among good ones: the good ones run on, and the
// person hears once that one was set aside.
TEST_F(HubStorageTest, ATimerSetAsideIsToldOnce)
{
    const QByteArray soon = QByteArray::number(JsonDates::toReferenceSeconds(time.now()) + 600, 'f', 0);
    defaults->set(
        QStringLiteral("timer.state"),
        QByteArray(R"({"timers":[{"id":"6F1C2A3E-9B7D-4E21-8C5A-0123456789AB","name":"Чай","color":2,)"
                   R"("seconds":900,"total":900,"end":)") +
            soon +
            R"(,"left":0},{"id":"7F1C2A3E-9B7D-4E21-8C5A-0123456789AB","name":"x","color":1,)"
            R"("seconds":300,"total":1e308,"end":252423993600,"left":0}],"favorites":[],"recent":[]})");
    const QString told = QStringLiteral("таймеры: пропустил непонятных записей: 1");

    start();
    ASSERT_EQ(hub->timers().timers().size(), 1);
    EXPECT_EQ(hub->timers().timers().first().name, QStringLiteral("Чай"));
    EXPECT_EQ(said(told), 1);
    EXPECT_EQ(warned(QStringLiteral("таймеры: пропущено непонятных записей: 1 — копия в ")), 1)
        << "standard error says where the timer went";

    start();
    EXPECT_EQ(hub->timers().timers().size(), 1);
    EXPECT_EQ(said(told), 1) << "the next start has nothing more to set aside";
}

// Settings that cannot be saved (the config folder read-only): the first
// failure comes before the cat can speak; it is told once it can.
TEST_F(HubStorageTest, SettingsThatCannotBeSavedAreToldOnceTheCatMaySpeak)
{
    const QString file = AppPaths::configFolder() + QStringLiteral("/defaults-readonly.json");
    ScopedDefaults settings(file, time);
    for (const QString& key : defaults->keys())
        settings->set(key, *defaults->value(key));
    ASSERT_TRUE(settings->save());
    const QString blocker = file + QStringLiteral(".saving-") + QString::number(::getpid());
    ASSERT_TRUE(QDir().mkpath(blocker + QStringLiteral("/inside")));
    settings->set(QStringLiteral("onboarded"), true);
    EXPECT_FALSE(settings->save());

    start();
    EXPECT_EQ(said(QStringLiteral("не могу сохранить")), 1);
    EXPECT_EQ(warned(QStringLiteral("не могу сохранить")), 1);
    settings->set(QStringLiteral("setting.catName"), QStringLiteral("Барсик"));
    EXPECT_FALSE(settings->save());
    time.advance(60);
    EXPECT_EQ(said(QStringLiteral("не могу сохранить")), 1) << "once, not at every save";

    hub.reset();
    QDir(blocker).removeRecursively();
    QFile::remove(file);
}

} // namespace
