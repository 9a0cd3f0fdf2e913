#include "platform/files/FolderListing.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// The names a plain start and end pick are those QDir's name filter
// "<start>*<end>" picks, in QDir's order, whatever the filters say of letter
// case, hidden files and directories.
TEST(FolderListing, PicksWhatQtsNameFilterPicks)
{
    QTemporaryDir dir;
    for (const char* name :
         {"a.ics", "B.ICS", "c.ics.bak", ".hidden.ics", "ics", "video0", "video10", "Video2", "novideo"})
        touch(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub.ics")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const struct {
        const char* start;
        const char* end;
        QDir::Filters filters;
        QDir::SortFlags sort;
    } cases[] = {
        {"", ".ics", QDir::Files, QDir::Name},
        {"", ".ics", QDir::Files | QDir::Hidden, QDir::Name | QDir::Reversed},
        {"", ".ics", QDir::Files | QDir::CaseSensitive, QDir::Name},
        {"", ".ics", QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name},
        {"", ".ics", QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name},
        {"video", "", QDir::AllEntries | QDir::System, QDir::Name},
        {"video", "0", QDir::Files | QDir::CaseSensitive, QDir::Name},
        {"", "", QDir::AllEntries | QDir::Hidden, QDir::Name},
    };
    for (const auto& c : cases) {
        const QString start = QString::fromLatin1(c.start), end = QString::fromLatin1(c.end);
        SCOPED_TRACE((start + QLatin1Char('*') + end).toStdString() + " " +
                     std::to_string(c.filters.toInt()));
        const QDir qt(dir.path(), start + QLatin1Char('*') + end, c.sort, c.filters);
        EXPECT_EQ(FolderListing::names(dir.path(), start, end, c.filters, c.sort), qt.entryList());
        EXPECT_EQ(FolderListing::entries(dir.path(), start, end, c.filters, c.sort), qt.entryInfoList());
    }
}

// A name's start is taken as it is written: brackets, '?' and '*' in it pick
// no other names (as a wildcard "notes[1].json.saving-*" picks
// "notes1.json.saving-7" and not the file itself); start and end never overlap.
TEST(FolderListing, TakesWildcardCharactersAsThemselves)
{
    QTemporaryDir dir;
    for (const char* name :
         {"notes[1].json.saving-7", "notes1.json.saving-7", "what?", "whatX", "a*b", "axb"})
        touch(dir.filePath(QString::fromLatin1(name)));
    const auto names = [&](const char* start, const char* end) {
        return FolderListing::names(dir.path(), QString::fromLatin1(start), QString::fromLatin1(end),
                                    QDir::Files, QDir::Name);
    };
    EXPECT_EQ(names("notes[1].json.saving-", ""), QStringList{QStringLiteral("notes[1].json.saving-7")});
    EXPECT_EQ(names("what?", ""), QStringList{QStringLiteral("what?")});
    EXPECT_EQ(names("a*", ""), QStringList{QStringLiteral("a*b")});
    EXPECT_FALSE(FolderListing::picks(u"ab", u"ab", u"b", Qt::CaseSensitive));
    EXPECT_TRUE(FolderListing::picks(u"abb", u"ab", u"b", Qt::CaseSensitive));
}

} // namespace
