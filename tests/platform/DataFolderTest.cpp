#include "platform/storage/AppPaths.h"
#include "platform/storage/AtomicFile.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

void setMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

// The data folder of one test, under the usual umask of 022, so what is
// private is so by the app's own doing.
class DataFolder : public ::testing::Test {
protected:
    QTemporaryDir home;
    LogCapture log;
    QByteArray previousHome = qgetenv("XDG_DATA_HOME");
    mode_t previousMask = ::umask(022);

    void SetUp() override { qputenv("XDG_DATA_HOME", QFile::encodeName(home.path())); }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", previousHome);
        ::umask(previousMask);
    }
    QString data(const QString& below = {}) const
    {
        return below.isEmpty() ? AppPaths::dataFolder() : AppPaths::dataFolder() + QLatin1Char('/') + below;
    }
};

TEST_F(DataFolder, WhatTheStoresWriteIsTheirOwnersAlone)
{
    struct Case {
        const char* file;
        mode_t before; // 0: a new file
    };
    const Case cases[] = {
        {"notes.json", 0},
        {"ClipHistory/history.json", 0},
        {"ClipHistory/ABC.png", 0},
        {"shelf.json", 0644},
        {"Clips/deep/Картинка.png", 0664},
    };
    for (const Case& c : cases) {
        const QString path = data(QString::fromUtf8(c.file));
        if (c.before != 0) {
            ASSERT_TRUE(AtomicFile::write(path, "old"));
            setMode(path, c.before);
        }
        ASSERT_TRUE(AtomicFile::write(path, "secret-password-42"));
        EXPECT_EQ(modeOf(path), 0600u) << c.file;
    }
    for (const char* folder : {"", "ClipHistory", "Clips/deep"})
        EXPECT_EQ(modeOf(data(QString::fromUtf8(folder))), 0700u) << "folder '" << folder << "'";

    // Outside the data folder the umask and an old file's mode still rule.
    const QString outside = home.filePath(QStringLiteral("Документы/заметка.md"));
    ASSERT_TRUE(AtomicFile::write(outside, "text"));
    EXPECT_EQ(modeOf(outside), 0644u);
    EXPECT_EQ(modeOf(QFileInfo(outside).absolutePath()), 0755u);
}

TEST_F(DataFolder, AtTheStartAnOlderBuildsOpenFolderAndFilesAreTightened)
{
    const QString outside = home.filePath(QStringLiteral("shared.txt"));
    ASSERT_TRUE(QDir().mkpath(data(QStringLiteral("ClipHistory"))));
    for (const QString& file : {data(QStringLiteral("notes.json")), data(QStringLiteral("ClipHistory/history.json")),
                                data(QStringLiteral("ClipHistory/A.png")), outside}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    setMode(data(), 0755);
    setMode(data(QStringLiteral("ClipHistory")), 0775);
    setMode(data(QStringLiteral("ClipHistory/A.png")), 0666);
    setMode(outside, 0644);
    ASSERT_TRUE(QFile::link(outside, data(QStringLiteral("link.txt"))));

    EXPECT_TRUE(AppPaths::openDataFolder());

    EXPECT_EQ(modeOf(data()), 0700u);
    EXPECT_EQ(modeOf(data(QStringLiteral("ClipHistory"))), 0700u);
    for (const char* file : {"notes.json", "ClipHistory/history.json", "ClipHistory/A.png"})
        EXPECT_EQ(modeOf(data(QString::fromUtf8(file))), 0600u) << file;
    EXPECT_EQ(modeOf(outside), 0644u) << "a link is not followed out of the folder";
    EXPECT_TRUE(log.lines().isEmpty());
}

// Only others lose their rights: a folder or file its owner made read-only
// stays read-only (the app must not make writable what the user closed).
TEST_F(DataFolder, TighteningLeavesTheOwnersOwnRightsAlone)
{
    ASSERT_TRUE(QDir().mkpath(data(QStringLiteral("Clips"))));
    QFile file(data(QStringLiteral("Clips/kept.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    setMode(data(QStringLiteral("Clips/kept.png")), 0444);
    setMode(data(QStringLiteral("Clips")), 0555);
    setMode(data(), 0555);

    EXPECT_TRUE(AppPaths::openDataFolder());

    EXPECT_EQ(modeOf(data()), 0500u);
    EXPECT_EQ(modeOf(data(QStringLiteral("Clips"))), 0500u);
    EXPECT_EQ(modeOf(data(QStringLiteral("Clips/kept.png"))), 0400u);
    setMode(data(), 0700);
}

TEST_F(DataFolder, AFirstStartMakesThePrivateFolder)
{
    EXPECT_TRUE(AppPaths::openDataFolder());
    EXPECT_EQ(modeOf(data()), 0700u);
}

} // namespace
