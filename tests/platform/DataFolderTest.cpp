/*
 * Checks that what is stored under the data, config and state folders is open to its owner alone,
 * while files elsewhere keep their modes. The fixture points the three XDG variables into a
 * temporary folder and sets a fixed umask, and puts them back afterwards. Private modes come about
 * in two ways: AtomicFile::write gives them to what it creates or replaces, and
 * AppPaths::openPrivateFolders creates the folders or tightens what it finds in them. Several
 * tests loosen modes by hand first and then compare the exact octal modes.
 */
#include "platform/storage/AppPaths.h"
#include "platform/storage/AtomicFile.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t modeOf(const QString& path)
{
    struct stat info {};
    // lstat looks at a link itself and not at its target. On failure the result is a value no
    // expected mode equals, so a missing file fails the test.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

void setMode(const QString& path, mode_t mode)
{
    // ASSERT in a helper leaves only the helper, so a failed chmod is recorded while the test goes
    // on.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

// The private folders of one test (data, config and state), under the usual
// umask of 022, so what is private is so by the app's own doing.
class DataFolder : public ::testing::Test {
protected:
    QTemporaryDir home;
    LogCapture log;
    const char* const variables[3] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"};
    // Read as the fixture is built, before SetUp overwrites the variables; the names must be
    // declared above it, since members are initialised in order.
    QByteArray previous[3] = {qgetenv(variables[0]), qgetenv(variables[1]), qgetenv(variables[2])};
    mode_t previousMask = ::umask(022);

    void SetUp() override
    {
        // The data home is the temporary folder itself, so the data folder is home/Kestrova, while
        // config and state go into subfolders beside it. Other names a test puts straight into
        // home lie outside all three.
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        qputenv("XDG_STATE_HOME", QFile::encodeName(home.filePath(QStringLiteral("state"))));
    }
    void TearDown() override
    {
        for (int i = 0; i < 3; ++i)
            qputenv(variables[i], previous[i]);
        ::umask(previousMask);
    }
    QString data(const QString& below = {}) const
    {
        return below.isEmpty() ? AppPaths::dataFolder() : AppPaths::dataFolder() + QLatin1Char('/') + below;
    }
    static QString config(const char* below)
    {
        return AppPaths::configFolder() + u'/' + QString::fromUtf8(below);
    }
    static QString state(const char* below)
    {
        return AppPaths::stateFolder() + u'/' + QString::fromUtf8(below);
    }
};

TEST_F(DataFolder, WhatTheStoresWriteIsTheirOwnersAlone)
{
    struct Case {
        const char* file;
        mode_t before; // 0: a new file
    };
    const Case cases[] = {
        {"Kestrova/notes.json", 0},
        {"Kestrova/ClipHistory/history.json", 0},
        {"Kestrova/ClipHistory/ABC.png", 0},
        {"Kestrova/shelf.json", 0644},
        {"Kestrova/Clips/deep/Картинка.png", 0664},
        // The settings and the log's marker are private too.
        {"config/Kestrova/defaults.json", 0},
        {"config/Kestrova/defaults.json", 0644},
        {"state/Kestrova/.running", 0},
    };
    for (const Case& c : cases) {
        const QString path = home.filePath(QString::fromUtf8(c.file));
        if (c.before != 0) {
            // The old file is written first and then opened up by chmod. A second write that
            // carried the old mode over would leave 0644 or 0664 and fail.
            ASSERT_TRUE(AtomicFile::write(path, "old"));
            setMode(path, c.before);
        }
        ASSERT_TRUE(AtomicFile::write(path, "secret-password-42"));
        EXPECT_EQ(modeOf(path), 0600u) << c.file;
    }
    for (const char* folder : {"", "ClipHistory", "Clips/deep"})
        EXPECT_EQ(modeOf(data(QString::fromUtf8(folder))), 0700u) << "folder '" << folder << "'";
    EXPECT_EQ(modeOf(AppPaths::configFolder()), 0700u);
    EXPECT_EQ(modeOf(AppPaths::stateFolder()), 0700u);

    // Outside the data folder the umask and an old file's mode still rule.
    const QString outside = home.filePath(QStringLiteral("Документы/заметка.md"));
    ASSERT_TRUE(AtomicFile::write(outside, "text"));
    // A new file asks for 0666 and a new folder for 0777; the umask 022 takes off the write bits
    // of group and others, which gives 0644 and 0755.
    EXPECT_EQ(modeOf(outside), 0644u);
    EXPECT_EQ(modeOf(QFileInfo(outside).absolutePath()), 0755u);
}

TEST_F(DataFolder, AtTheStartAnOlderBuildsOpenFolderAndFilesAreTightened)
{
    const QString outside = home.filePath(QStringLiteral("shared.txt"));
    ASSERT_TRUE(QDir().mkpath(data(QStringLiteral("ClipHistory"))));
    ASSERT_TRUE(QDir().mkpath(AppPaths::configFolder()));
    ASSERT_TRUE(QDir().mkpath(AppPaths::stateFolder()));
    const QString files[] = {data(QStringLiteral("notes.json")),
                             data(QStringLiteral("ClipHistory/history.json")),
                             data(QStringLiteral("ClipHistory/A.png")),
                             config("defaults.json"),
                             state("kestrova.log"),
                             state("kestrova.1.log")};
    for (const QString& file : files) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        setMode(file, 0644);
    }
    QFile shared(outside);
    ASSERT_TRUE(shared.open(QIODevice::WriteOnly));
    shared.close();
    setMode(data(), 0755);
    setMode(data(QStringLiteral("ClipHistory")), 0775);
    // Set after the loop, which has already put every file at 0644. The mixed modes show that
    // write rights for others go as well as read rights.
    setMode(data(QStringLiteral("ClipHistory/A.png")), 0666);
    setMode(AppPaths::configFolder(), 0755);
    setMode(AppPaths::stateFolder(), 0755);
    setMode(outside, 0644);
    // chmod on a link acts on the file it points to, so closing everything in the folder by name
    // would turn shared.txt into 0600. It lies outside and must stay 0644.
    ASSERT_TRUE(QFile::link(outside, data(QStringLiteral("link.txt"))));
    ASSERT_TRUE(QFile::link(outside, config("dotfile.json")));

    EXPECT_TRUE(AppPaths::openPrivateFolders());

    for (const QString& folder :
         {data(), data(QStringLiteral("ClipHistory")), AppPaths::configFolder(), AppPaths::stateFolder()})
        EXPECT_EQ(modeOf(folder), 0700u) << folder.toStdString();
    for (const QString& file : files)
        EXPECT_EQ(modeOf(file), 0600u) << file.toStdString();
    EXPECT_EQ(modeOf(outside), 0644u) << "a link is not followed out of the folder";
    EXPECT_TRUE(log.lines().isEmpty());
}

// The calendars folder holds the user's own files: it is closed like every
// folder, what is in it keeps its modes (a calendar copied in at 0644, and
// one linked hard from the user's documents, whose other name is theirs).
TEST_F(DataFolder, TheUsersOwnFilesKeepTheirModesInAClosedFolder)
{
    const QString calendars = data(QStringLiteral("Calendars"));
    ASSERT_TRUE(QDir().mkpath(calendars + QStringLiteral("/old")));
    const QString documents = home.filePath(QStringLiteral("Документы"));
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString shared = documents + QStringLiteral("/семья.ics");
    const QString files[] = {calendars + QStringLiteral("/работа.ics"),
                             calendars + QStringLiteral("/old/2019.ics"), shared,
                             data(QStringLiteral("notes.json"))};
    for (const QString& file : files) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        setMode(file, 0644);
    }
    // Two names for one inode: a chmod through the calendars folder would show at once in the mode
    // of the documents' file, which is the name checked below.
    ASSERT_EQ(::link(QFile::encodeName(shared).constData(),
                     QFile::encodeName(calendars + QStringLiteral("/семья.ics")).constData()),
              0);
    setMode(calendars, 0755);
    setMode(data(), 0755);

    // A folder passed here is closed itself, to 0700, but nothing below it is touched: neither its
    // files nor its subfolder old.
    EXPECT_TRUE(AppPaths::openPrivateFolders({calendars}));

    EXPECT_EQ(modeOf(data()), 0700u);
    EXPECT_EQ(modeOf(calendars), 0700u) << "the folder is closed";
    EXPECT_EQ(modeOf(data(QStringLiteral("notes.json"))), 0600u) << "the app's own files are closed";
    for (const QString& file : {files[0], files[1], shared})
        EXPECT_EQ(modeOf(file), 0644u) << file.toStdString();
    EXPECT_EQ(modeOf(calendars + QStringLiteral("/old")), 0755u) << "nor is anything inside changed";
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

    EXPECT_TRUE(AppPaths::openPrivateFolders());

    // The owner's bits stay and the rest are cleared: 0555 & 0700 is 0500, and 0444 & 0700 is
    // 0400. Setting a fixed 0700 or 0600 would hand back the right to write.
    EXPECT_EQ(modeOf(data()), 0500u);
    EXPECT_EQ(modeOf(data(QStringLiteral("Clips"))), 0500u);
    EXPECT_EQ(modeOf(data(QStringLiteral("Clips/kept.png"))), 0400u);
    setMode(data(), 0700);
}

TEST_F(DataFolder, AFirstStartMakesThePrivateFolders)
{
    // None of the folders exists yet, as the fixture only sets the variables; they must be made
    // with 0700 despite a umask that allows 0755.
    EXPECT_TRUE(AppPaths::openPrivateFolders());
    for (const QString& folder : {data(), AppPaths::configFolder(), AppPaths::stateFolder()})
        EXPECT_EQ(modeOf(folder), 0700u) << folder.toStdString();
}

} // namespace
