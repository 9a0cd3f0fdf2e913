#include "HubFixture.h"

#include "expression/speech/Speech.h"
#include "expression/speech/SpeechUI.h"
#include "shelf/panel/ShelfController.h"
#include "tabs/notes/NotesFile.h"
#include "tabs/notes/NotesStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

// The hub's notes store, over the test home's notes file, which it leaves
// as it found it: absent.
class HubNotesTest : public AppDelegateTest {
protected:
    ~HubNotesTest() override
    {
        hub.reset();
        QFile::remove(NotesStore::file());
    }
};

TEST_F(HubNotesTest, TheLastChangeWaitingForItsSaveIsWrittenAtQuit)
{
    launch();
    const QUuid id = hub->notes().create(QStringLiteral("перед выходом"));
    time.advance(0.5);
    ASSERT_TRUE(hub->notes().savePending());
    hub->terminate();
    EXPECT_FALSE(hub->notes().savePending());
    NotesStore reread(time, time, workspace);
    reread.settle();
    ASSERT_TRUE(reread.note(id));
    EXPECT_EQ(reread.note(id)->text, QStringLiteral("перед выходом"));
}

// The hub's store watches its folder: a note another program writes into
// notes.json while the cat runs (a folder kept in step between machines)
// comes in, and the app's own note stays beside it.
TEST_F(HubNotesTest, ANoteAnotherProgramWritesIntoTheFileComesIn)
{
    launch();
    const QUuid mine = hub->notes().create(QStringLiteral("здесь"));
    hub->notes().save();
    hub->notes().settle();
    const QString folder = QFileInfo(NotesStore::file()).absolutePath();
    const auto watcher = std::find_if(fileEvents.cbegin(), fileEvents.cend(),
                                      [&](const FakeFileEvents* files) { return files->watching(folder); });
    ASSERT_NE(watcher, fileEvents.cend()) << "the data folder is not watched";

    QList<CatNote> theirs = hub->notes().notes();
    theirs.append(CatNote{QUuid::createUuid(), QStringLiteral("оттуда"), -1, false, time.now(), time.now(), {}, {}});
    QFile file(NotesStore::file());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(NotesFile::encode(theirs));
    file.close();
    (*watcher)->send(folder, QStringLiteral("notes.json"), FileChange::written);
    time.advance(NotesStore::lookDelay);
    hub->notes().settle();
    ASSERT_EQ(hub->notes().notes().size(), 2);
    EXPECT_EQ(hub->notes().notes().front().id, mine);
    EXPECT_EQ(hub->notes().notes().back().text, QStringLiteral("оттуда"));
}

// A note typed with the shelf open that cannot be saved: the cat says so
// once the shelf closes, and only once however often the saves fail.
TEST_F(HubNotesTest, ANoteThatCannotBeSavedIsToldOnceTheCatMaySpeak)
{
    defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
    screens.set({external});
    launch();
    time.advance(Speech::greetingDelay + Speech::shownFor + 1);
    const QString blocker = NotesStore::file() + QStringLiteral(".saving-") + QString::number(::getpid());
    ASSERT_TRUE(QDir().mkpath(blocker + QStringLiteral("/inside")));
    const QStringList before = log.lines(QStringLiteral("speech"));

    hub->shelf()->open(ShelfMode::typing);
    const QUuid id = hub->notes().create(QStringLiteral("купить молоко"));
    time.advance(NotesStore::saveDelay + 2);
    hub->notes().settle(); // the write, on the store's thread, has failed
    EXPECT_EQ(log.lines(QStringLiteral("speech")), before) << "not over the open shelf";
    hub->shelf()->close();
    time.advance(3);
    ASSERT_EQ(log.lines(QStringLiteral("speech")).size(), before.size() + 1);
    EXPECT_TRUE(log.lines(QStringLiteral("speech")).last().contains(QStringLiteral("не могу сохранить")));

    hub->notes().update(id, QStringLiteral("купить молоко и хлеб"));
    time.advance(NotesStore::saveDelay);
    hub->notes().settle();
    time.advance(10);
    EXPECT_EQ(log.lines(QStringLiteral("speech")).size(), before.size() + 1) << "said once";
    QDir(blocker).removeRecursively();
}

} // namespace
