/*
 * Watches a temporary folder, or a file in it, through inotify and compares the reported events
 * with changes the test has just made on disk. A test first adds a watch with the changes it asks
 * for, then makes them, then calls events(), which turns the event loop and returns what the spy
 * has recorded. The order matters: what happens before add() is not reported, and nothing reaches
 * the spy until the loop runs.
 */
#include "platform/linux/InotifyFileEvents.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct InotifyFileEventsTest : ::testing::Test {
    // Made first and so destroyed last: the watches end before the folder is removed.
    QTemporaryDir folder;
    InotifyFileEvents files;
    QSignalSpy spy{&files, &FileEvents::happened};

    // Events arrive with the next turn of the event loop; the changes here are all made by then.
    QList<FileEvent> events(int atLeast)
    {
        // Stops early after five seconds without a signal and returns what there is, so callers
        // check the size before they index. The spy is not cleared, so the list begins with the
        // test's first event.
        while (spy.size() < atLeast)
            if (!spy.wait(5000))
                break;
        QList<FileEvent> seen;
        for (const QList<QVariant>& arguments : std::as_const(spy))
            seen.append(arguments.at(0).value<FileEvent>());
        return seen;
    }
};

TEST_F(InotifyFileEventsTest, AFolderTellsWhatHappensToItsEntriesAndPairsARename)
{
    const auto added = files.add(folder.path(), FileChange::created | FileChange::deleted | FileChange::movedFrom |
                                                    FileChange::movedTo | FileChange::written);
    ASSERT_TRUE(added.watch);
    // Creating, writing and closing give two events, not three: `written` comes once, when the
    // file is closed. The rename then gives two and the removal one, which makes five.
    QFile file(folder.filePath(QStringLiteral("a.part")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    ASSERT_TRUE(QFile::rename(folder.filePath(QStringLiteral("a.part")), folder.filePath(QStringLiteral("a"))));
    ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("a"))));
    const QList<FileEvent> seen = events(5);
    ASSERT_EQ(seen.size(), 5);
    const FileChange expected[] = {FileChange::created, FileChange::written, FileChange::movedFrom,
                                   FileChange::movedTo, FileChange::deleted};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(seen[i].watch, *added.watch);
        EXPECT_EQ(seen[i].change, expected[i]) << i;
    }
    EXPECT_EQ(seen[2].name, QStringLiteral("a.part"));
    EXPECT_EQ(seen[3].name, QStringLiteral("a"));
    // The rename's two halves share a cookie that is not zero, and a reader can match the old name
    // with the new one by it.
    EXPECT_NE(seen[2].cookie, 0u);
    EXPECT_EQ(seen[2].cookie, seen[3].cookie);
}

TEST_F(InotifyFileEventsTest, AFileTellsItsOpeningAndClosingOnly)
{
    const QString path = folder.filePath(QStringLiteral("video0"));
    // Makes the file before it is watched, so this opening and closing are not among the events.
    QFile(path).open(QIODevice::WriteOnly);
    const auto added = files.add(path, FileChange::opened | FileChange::closed);
    ASSERT_TRUE(added.watch);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    file.close();
    const QList<FileEvent> seen = events(2);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].change, FileChange::opened);
    EXPECT_EQ(seen[1].change, FileChange::closed);
    // The watch lies on the file itself; a name comes with events about a folder's entries.
    EXPECT_TRUE(seen[0].name.isEmpty());
}

TEST_F(InotifyFileEventsTest, AMissingPathGivesTheReason)
{
    // A single change has to be turned into a mask by hand; the other tests get theirs from
    // combining several with |.
    const auto added = files.add(folder.filePath(QStringLiteral("nowhere")), unsigned(FileChange::created));
    EXPECT_FALSE(added.watch);
    EXPECT_FALSE(added.error.isEmpty());
}

TEST_F(InotifyFileEventsTest, ARemovedWatchIsSilent)
{
    const auto added = files.add(folder.path(), unsigned(FileChange::created));
    files.remove(*added.watch);
    // The same folder under another spelling. inotify knows a watch by the file it lies on, so
    // without the removal above this would change the old watch instead of making a new one.
    const auto other = files.add(folder.filePath(QStringLiteral(".")), unsigned(FileChange::deleted));
    QFile(folder.filePath(QStringLiteral("b"))).open(QIODevice::WriteOnly);
    // The deletion also marks the end: events keep their order, so once it has arrived, a report
    // of the earlier creation would be in the list too.
    QFile::remove(folder.filePath(QStringLiteral("b")));
    const QList<FileEvent> seen = events(1);
    ASSERT_EQ(seen.size(), 1) << "the creation is no longer asked for";
    EXPECT_EQ(seen[0].change, FileChange::deleted);
    (void)other;
}

} // namespace
