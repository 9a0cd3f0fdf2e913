#include "HubFixture.h"

#include "tabs/notes/NotesStore.h"

#include <QFile>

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
    hub->launch();
    const QUuid id = hub->notes().create(QStringLiteral("перед выходом"));
    time.advance(0.5);
    ASSERT_TRUE(hub->notes().savePending());
    hub->terminate();
    EXPECT_FALSE(hub->notes().savePending());
    NotesStore reread(time, time, workspace);
    ASSERT_TRUE(reread.note(id));
    EXPECT_EQ(reread.note(id)->text, QStringLiteral("перед выходом"));
}

} // namespace
