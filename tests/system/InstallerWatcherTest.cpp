/*
 * Checks how InstallerWatcher links a newly installed program to the installer it came from, and
 * how it removes that installer. A new desktop entry in one of the program folders starts a wait,
 * and once events have been quiet for `settleTime` the watcher compares the folders with the
 * programs it knows. A new program's name is then matched with recent files in Downloads and on
 * removable volumes, and a match arrives in `found`. `remove` ejects the volume first and then
 * trashes the file. Files are real, under a temporary root; events, volumes and time are fakes.
 */
#include "system/watchers/InstallerWatcher.h"

#include "support/FakeFileEvents.h"
#include "support/FakeRemovableVolumes.h"
#include "support/LogCapture.h"
#include "support/VirtualTime.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct InstallerWatcherTest : ::testing::Test {
    QTemporaryDir root;
    // The trash lies in the data folder: the test's own, made, so the trash
    // is made in it (without it Qt puts "trashed" files in the working folder).
    QString dataHome = root.filePath(QStringLiteral("data"));
    // The variable belongs to the whole process, so its value is kept here and the destructor puts
    // it back.
    QByteArray previousDataHome = qgetenv("XDG_DATA_HOME");
    QString userApps = root.filePath(QStringLiteral("home/applications"));
    QString systemApps = root.filePath(QStringLiteral("usr/applications"));
    QString flatpakApps = root.filePath(QStringLiteral("flatpak/exports/share/applications"));
    QString downloads = root.filePath(QStringLiteral("Downloads"));
    QString stick = root.filePath(QStringLiteral("media/STICK"));
    // Wall time follows the real clock, so the files made here are "just made".
    VirtualTime time{QDateTime::currentDateTime()};
    std::unique_ptr<FakeFileEvents> ownFiles = std::make_unique<FakeFileEvents>();
    // Bound before the constructor body moves `ownFiles` into the watcher; the object stays where
    // it is, so tests can go on sending events through it.
    FakeFileEvents& files = *ownFiles;
    FakeRemovableVolumes volumes;
    LogCapture log;
    std::unique_ptr<InstallerWatcher> watcher;
    QList<InstallerWatcher::Installer> found;

    InstallerWatcherTest()
    {
        // Flatpak's exports are made with its first program.
        for (const QString& folder :
             {userApps, systemApps, downloads, stick, QFileInfo(flatpakApps).path(), dataHome})
            QDir().mkpath(folder);
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
        // There before `start`, so this program is known from the beginning and must never be
        // reported as new.
        entry(systemApps, QStringLiteral("org.gnome.Calculator.desktop"), QStringLiteral("Calculator"));
        // Built in the body and not as a plain member, because the folders and the first entry
        // have to exist before the watcher looks at them.
        watcher = std::make_unique<InstallerWatcher>(
            std::move(ownFiles), volumes, time, time,
            InstallerWatcher::Folders{{userApps, systemApps, flatpakApps}, downloads});
        watcher->onFound = [this](const InstallerWatcher::Installer& installer) { found.append(installer); };
        watcher->start();
    }

    ~InstallerWatcherTest() override { qputenv("XDG_DATA_HOME", previousDataHome); }

    QStringList trashed() const
    {
        // Trashed files lie in "Trash/files" under the data folder. A folder that does not exist
        // gives an empty list.
        return QDir(dataHome + QStringLiteral("/Trash/files")).entryList(QDir::Files);
    }

    static void write(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
    void entry(const QString& folder, const QString& id, const QString& name, const QString& exec = {})
    {
        // The least an entry needs here: the group line, a type and a name. `Exec` is added only
        // for tests that care what the program runs.
        QByteArray text = "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\n";
        if (!exec.isEmpty())
            text += "Exec=" + exec.toUtf8() + "\n";
        write(folder + QLatin1Char('/') + id, text);
    }
    QString download(const QString& name)
    {
        const QString path = downloads + QLatin1Char('/') + name;
        write(path, "installer");
        return path;
    }
    // A program is installed: its entry appears and the look follows 5 s later.
    void install(const QString& id, const QString& name, const QString& exec = {})
    {
        entry(userApps, id, name, exec);
        // The entry arrives as if renamed into place. `send` only tells of the change, so the file
        // must be written first.
        files.send(userApps, id, FileChange::movedTo);
        time.advance(InstallerWatcher::settleTime);
    }
    QStringList logged() const { return log.lines(QStringLiteral("install")); }
};

TEST_F(InstallerWatcherTest, ANewProgramIsReportedWithItsInstallerAndTheVolumeHoldingOne)
{
    download(QStringLiteral("notes.iso"));
    const QString deb = download(QStringLiteral("FooBar-2.1.deb"));
    write(stick + QStringLiteral("/foobar-installer.AppImage"), "image");
    const RemovableVolume volume{QStringLiteral("/org/freedesktop/UDisks2/block_devices/loop0"), stick};
    // The first volume is mounted at the root itself and has matching files only deeper, in
    // Downloads and on the stick. The second is expected, so a search of a volume must not reach
    // down that far.
    volumes.volumes = {{QStringLiteral("/org/freedesktop/UDisks2/block_devices/sdb1"), root.path()}, volume};
    entry(userApps, QStringLiteral("foobar.desktop"), QStringLiteral("Foo Bar"));
    files.send(userApps, QStringLiteral("foobar.desktop"), FileChange::created);
    time.advance(4.9);
    EXPECT_TRUE(found.isEmpty()) << "a look once the installation has settled";
    // A second event at 4.9 s starts the wait again: still nothing at 9.8 s, and the look comes at
    // 9.9 s.
    files.send(userApps, QStringLiteral("foobar.desktop"), FileChange::written);
    time.advance(4.9);
    EXPECT_TRUE(found.isEmpty());
    time.advance(0.1);
    ASSERT_EQ(found.size(), 1);
    // "Foo Bar" gives the key "foob", without the space and in lower case. Both "FooBar-2.1.deb"
    // and "foobar-installer.AppImage" contain it, and "notes.iso" does not.
    EXPECT_EQ(found[0], (InstallerWatcher::Installer{QStringLiteral("Foo Bar"), deb, volume})) << "the key is foob";
    EXPECT_EQ(logged(), (QStringList{QStringLiteral("новая программа: •••"),
                                     QStringLiteral("установщик: ••• образ: •••")}));
}

TEST_F(InstallerWatcherTest, OnlyAnInstallerNamedLikeTheProgramIsOffered)
{
    download(QStringLiteral("ubuntu.iso"));
    download(QStringLiteral("other.deb"));
    install(QStringLiteral("zed.desktop"), QStringLiteral("Zed"));
    EXPECT_TRUE(found.isEmpty()) << "an unrelated recent file is not this program's installer";
    // The program itself was noticed; only the search for its installer came up empty, which
    // leaves a log line but no report.
    EXPECT_EQ(logged().last(), QStringLiteral("установщик не найден (поставлено из репозитория?)"));
}

TEST_F(InstallerWatcherTest, TheNewestOfTheMatchingInstallersInTheLastDayIsTaken)
{
    const QString older = download(QStringLiteral("zed-1.0.deb"));
    // Only the watcher's clock moves; both files carry the real time of their writing. The second
    // is newer because it is written later, and both are still less than a day old.
    time.setWallTime(QDateTime::currentDateTime().addSecs(3600));
    const QString newer = download(QStringLiteral("Zed-1.1.AppImage"));
    install(QStringLiteral("dev.zed.Zed.desktop"), QStringLiteral("Zed"));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].file, newer);
    EXPECT_FALSE(found[0].volume);
    (void)older;
}

TEST_F(InstallerWatcherTest, AnInstallerDownloadedTwentyFiveHoursAgoIsNotConsidered)
{
    download(QStringLiteral("foobar.deb"));
    // The file is made now and the clock is moved 25 hours on, which puts it past the one-day
    // limit although its name matches.
    time.setWallTime(QDateTime::currentDateTime().addSecs(25 * 3600));
    install(QStringLiteral("foobar.desktop"), QStringLiteral("FooBar"));
    EXPECT_TRUE(found.isEmpty());
}

TEST_F(InstallerWatcherTest, APortableProgramIsNotItsOwnInstaller)
{
    const QString image = download(QStringLiteral("Krita-5.2.AppImage"));
    // The entry runs the downloaded file itself, given in quotes with an argument after it. The
    // name would match, so it is the path in `Exec` that rules the file out: offering it would
    // mean trashing the program.
    install(QStringLiteral("appimagekit-krita.desktop"), QStringLiteral("Krita"), QLatin1Char('"') + image + QStringLiteral("\" %F"));
    EXPECT_TRUE(found.isEmpty());
}

TEST_F(InstallerWatcherTest, ANameWithoutLettersMatchesNothing)
{
    download(QStringLiteral("2048.deb"));
    // The file name equals the program's name, but digits give no key. An empty key must match
    // nothing, as an empty text is found in any file name.
    install(QStringLiteral("2048.desktop"), QStringLiteral("2048"));
    EXPECT_TRUE(found.isEmpty());
}

TEST_F(InstallerWatcherTest, OneProgramPerLook)
{
    download(QStringLiteral("alpha.deb"));
    download(QStringLiteral("bravo.deb"));
    entry(userApps, QStringLiteral("alpha.desktop"), QStringLiteral("Alpha"));
    entry(userApps, QStringLiteral("bravo.desktop"), QStringLiteral("Bravo"));
    // Both entries are on disk before this one event, so a single look finds two new programs. It
    // reports one and marks both as known, which is why the next look reports nothing.
    files.send(userApps, QStringLiteral("bravo.desktop"), FileChange::created);
    time.advance(5);
    EXPECT_EQ(found.size(), 1);
    files.send(userApps, QStringLiteral("bravo.desktop"), FileChange::written);
    time.advance(5);
    EXPECT_EQ(found.size(), 1) << "the other one of that look is known now";
}

TEST_F(InstallerWatcherTest, ProgramsAreKnownByIdAcrossFolders)
{
    download(QStringLiteral("calculator.deb"));
    // The user's own copy of an installed program's entry is no new program.
    install(QStringLiteral("org.gnome.Calculator.desktop"), QStringLiteral("Калькулятор"));
    EXPECT_TRUE(found.isEmpty());
    // Not even the line about a new program is logged: the id was known from the system folder,
    // whatever name the copy carries.
    EXPECT_TRUE(logged().isEmpty());
}

TEST_F(InstallerWatcherTest, AFolderMadeLaterIsWatchedAndItsProgramsAreNew)
{
    EXPECT_TRUE(files.watching(root.filePath(QStringLiteral("flatpak/exports/share"))))
        << "the missing folder's parent";
    download(QStringLiteral("org.foobar.flatpakref"));
    QDir().mkpath(flatpakApps);
    entry(flatpakApps, QStringLiteral("org.foobar.App.desktop"), QStringLiteral("Foobar"));
    // The event comes from the parent, the nearest folder that could be watched while
    // "applications" did not exist.
    files.send(root.filePath(QStringLiteral("flatpak/exports/share")), QStringLiteral("applications"),
               FileChange::created);
    time.advance(5);
    EXPECT_TRUE(files.watching(flatpakApps));
    // What lies in a folder that appears later counts as new, not as known from the start. The key
    // "foob" is found in the middle of "org.foobar.flatpakref", so a match need not be at the
    // beginning of the name.
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].app, QStringLiteral("Foobar"));
}

TEST_F(InstallerWatcherTest, AFailedListingKeepsWhatIsKnown)
{
    download(QStringLiteral("calculator.deb"));
    QDir(systemApps).removeRecursively();
    // A plain file in the folder's place makes the listing fail, which is not the same as an empty
    // folder.
    write(systemApps, "not a folder any more");
    // "x" is no entry and is never made; the event only brings on a look.
    files.send(userApps, QStringLiteral("x"), FileChange::created);
    time.advance(5);
    QFile::remove(systemApps);
    QDir().mkpath(systemApps);
    // If the failed listing had counted as empty, the calculator would have been forgotten. Its
    // return would then look like a new installation, with calculator.deb as a fitting installer.
    entry(systemApps, QStringLiteral("org.gnome.Calculator.desktop"), QStringLiteral("Calculator"));
    files.send(userApps, QStringLiteral("x"), FileChange::deleted);
    time.advance(5);
    EXPECT_TRUE(found.isEmpty()) << "the calculator was there before";
}

TEST_F(InstallerWatcherTest, AnUnreadableEntryIsSkippedAndToldOnce)
{
    // The "[Desktop Entry]" line is missing, so the entry cannot be read.
    write(userApps + QStringLiteral("/broken.desktop"), "Name=broken\n");
    for (int i = 0; i < 2; ++i) {
        files.send(userApps, QStringLiteral("broken.desktop"), FileChange::written);
        time.advance(5);
    }
    EXPECT_TRUE(found.isEmpty());
    EXPECT_EQ(logged(), QStringList{QStringLiteral("запись программы не читается: •••")});
}

TEST_F(InstallerWatcherTest, RemovingEjectsTheVolumeThenTrashesTheFile)
{
    const QString deb = download(QStringLiteral("foobar.deb"));
    const RemovableVolume volume{QStringLiteral("loop0"), stick};
    volumes.volumes = {volume};
    QList<bool> answers;
    watcher->remove({QStringLiteral("Foo Bar"), deb, volume}, [&](bool ok) { answers.append(ok); });
    // No time is advanced before this: with the fake volumes the answer comes within the call.
    EXPECT_EQ(answers, QList<bool>{true});
    EXPECT_EQ(volumes.ejected, QStringList{QStringLiteral("loop0")});
    EXPECT_FALSE(QFile::exists(deb));
    EXPECT_EQ(trashed(), QStringList{QStringLiteral("foobar.deb")}) << "in the test's own trash";
    EXPECT_EQ(logged(), (QStringList{QStringLiteral("образ отключён"), QStringLiteral("в Корзине: •••")}));
}

TEST_F(InstallerWatcherTest, AVolumeThatWillNotEjectKeepsTheFile)
{
    const QString deb = download(QStringLiteral("foobar.deb"));
    const RemovableVolume volume{QStringLiteral("loop0"), stick};
    // The failure is keyed by the volume's id. It ends the removal before the file is touched, and
    // the answer is `false`.
    volumes.failures.insert(volume.id, QStringLiteral("Target is busy"));
    QList<bool> answers;
    watcher->remove({QStringLiteral("Foo Bar"), deb, volume}, [&](bool ok) { answers.append(ok); });
    EXPECT_EQ(answers, QList<bool>{false});
    EXPECT_TRUE(QFile::exists(deb));
    EXPECT_EQ(logged(), QStringList{QStringLiteral("образ не отключился: Target is busy")});
}

TEST_F(InstallerWatcherTest, AVolumeAloneIsEjectedWithoutTouchingAFile)
{
    const RemovableVolume volume{QStringLiteral("sdb1"), stick};
    QList<bool> answers;
    // An empty path means there is no file to remove: the ejection alone decides the answer, and
    // no line about the trash follows.
    watcher->remove({QStringLiteral("Foo Bar"), {}, volume}, [&](bool ok) { answers.append(ok); });
    EXPECT_EQ(answers, QList<bool>{true});
    EXPECT_EQ(logged(), QStringList{QStringLiteral("образ отключён")});
}

TEST_F(InstallerWatcherTest, AFileThatCannotGoToTheTrashIsAFailure)
{
    QList<bool> answers;
    // The file was never made and there is no volume, so removal goes straight to the trash step
    // and fails there.
    watcher->remove({QStringLiteral("Foo Bar"), downloads + QStringLiteral("/gone.deb"), std::nullopt},
                    [&](bool ok) { answers.append(ok); });
    EXPECT_EQ(answers, QList<bool>{false});
    // ASSERT, because the next line takes the first element. Only the start of that line is
    // compared, as the reason after the colon is not fixed here.
    ASSERT_EQ(logged().size(), 1);
    EXPECT_TRUE(logged()[0].startsWith(QStringLiteral("в Корзину не ушло:")));
}

} // namespace
