// What is done with the files behind entries: archives (with the real zip
// program), the clipboard both ways, text entries as files, opening and
// showing.

#include "ShelfFixture.h"

#include "platform/desktop/PasteboardData.h"

#include <QBuffer>
#include <QMimeData>
#include <QProcess>

#include <sys/stat.h>

namespace {

class ShelfActions : public ShelfFixture {
protected:
    ShelfActions() { open(); }

    // Archives the entries and waits for the zip run to report.
    void zipAndWait(const QList<ShelfItem>& entries)
    {
        // The count is taken before the run starts, so lines from earlier runs do not end the
        // wait. Use this only where the run is sure to log something: a call that makes no archive
        // writes no line, and the wait would fail after 20 s.
        const qsizetype before = log.lines("shelf").size();
        store->zip(entries);
        ASSERT_TRUE(QTest::qWaitFor([&] { return log.lines("shelf").size() > before; }, 20000));
    }

    static QString archives() { return AppPaths::dataFolder() + QStringLiteral("/Archives"); }

    static QStringList archiveNames()
    {
        return QDir(archives()).entryList(QDir::Files, QDir::Name);
    }

    // Lists the names inside with the unzip program, one to a line. They are sorted so that the
    // order in which zip walked the folders does not matter.
    static QStringList contents(const QString& archive)
    {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archives() + QLatin1Char('/') + archive});
        EXPECT_TRUE(unzip.waitForFinished());
        QStringList names = QString::fromUtf8(unzip.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        names.sort();
        return names;
    }

    // Returns the front entry, which is the one just added.
    ShelfItem fileEntry(const QString& path)
    {
        store->addFile(fileUrl(path));
        return item(0);
    }

    ShelfItem textEntry(const QString& text)
    {
        store->addText(text);
        return item(0);
    }
};

TEST_F(ShelfActions, ArchivesTakeTheFirstFreeNameAndComeOntoTheShelfAsOwnedFiles)
{
    // This path ends in src/.., which cleanPath below reduces to the Project folder itself.
    const QString project = QFileInfo(makeFile(QStringLiteral("Project/src/main.cpp"))).absolutePath() + "/..";
    // Must not turn up in the contents checked below.
    makeFile(QStringLiteral("Project/.DS_Store"));
    const ShelfItem folder = fileEntry(QDir::cleanPath(project));
    for (int i = 0; i < 3; ++i)
        zipAndWait({folder});
    // The first run takes Project.zip and the next two add 2 and 3. The plain name sorts last
    // because a space comes before a full stop.
    EXPECT_EQ(archiveNames(), (QStringList{"Project 2.zip", "Project 3.zip", "Project.zip"}));
    EXPECT_EQ(contents("Project.zip"), (QStringList{"Project/", "Project/src/", "Project/src/main.cpp"}));
    EXPECT_EQ(names().mid(0, 3), (QStringList{"Project 3.zip", "Project 2.zip", "Project.zip"}));
    EXPECT_TRUE(item(0).isOwned());
    // One for the folder and one for each of the three archives.
    EXPECT_EQ(added.size(), 4) << "an archive runs the add reactions";
    EXPECT_EQ(log.lines("shelf"), (QStringList(3, str("zip готов: •••"))));

    // Only the last suffix gives way to .zip, so report.final stays whole.
    zipAndWait({fileEntry(makeFile(QStringLiteral("report.final.pdf")))});
    EXPECT_TRUE(archiveNames().contains("report.final.zip"));
}

TEST_F(ShelfActions, AnArchiveOfSeveralSkipsMissingFilesAndTextsAndNamesItByTheirCount)
{
    const ShelfItem a = fileEntry(makeFile(QStringLiteral("a.txt")));
    const QString gone = makeFile(QStringLiteral("gone.txt"));
    const ShelfItem missing = fileEntry(gone);
    QFile::remove(gone);
    const ShelfItem b = fileEntry(makeFile(QStringLiteral("other/b.txt")));
    const ShelfItem text = textEntry(QStringLiteral("текст"));

    // Of the four entries one has lost its file and one is text, which leaves the 2 in the
    // archive's name. The files go in without their folders, so other/b.txt becomes b.txt.
    zipAndWait({a, missing, text, b});
    EXPECT_EQ(archiveNames(), QStringList{str("Архив (2).zip")});
    EXPECT_EQ(contents(str("Архив (2).zip")), (QStringList{"a.txt", "b.txt"}));
}

TEST_F(ShelfActions, OnlyTextsOrMissingFilesMakeNoArchiveAndNoLogLine)
{
    const QString gone = makeFile(QStringLiteral("gone.txt"));
    const ShelfItem missing = fileEntry(gone);
    QFile::remove(gone);
    store->zip({textEntry(QStringLiteral("один")), missing});
    store->zip({});
    // zipAndWait() cannot serve here, since it waits for a log line that must not come. The short
    // wait gives a wrongly started run a chance to show itself.
    QTest::qWait(50);
    EXPECT_TRUE(archiveNames().isEmpty());
    EXPECT_TRUE(log.lines("shelf").isEmpty());
}

TEST_F(ShelfActions, NamesThatLookLikeOptionsAndNamesTwiceOverAreArchivedAsFiles)
{
    // Passed to zip as it stands, this name would read as an option.
    const ShelfItem dash = fileEntry(makeFile(QStringLiteral("-x.txt")));
    zipAndWait({dash});
    EXPECT_EQ(contents("-x.zip"), QStringList{"-x.txt"});

    // Two files of one name from two folders: one entry, the second's content.
    const ShelfItem first = fileEntry(makeFile(QStringLiteral("one/same.txt"), "first"));
    const ShelfItem second = fileEntry(makeFile(QStringLiteral("two/same.txt"), "second"));
    zipAndWait({first, second});
    // The number in the archive's name counts the files handed over, not the entries inside, so it
    // says 2 although one name remains.
    EXPECT_EQ(contents(str("Архив (2).zip")), QStringList{"same.txt"});
    QProcess unzip;
    // With -p unzip writes the bare content to its output, which shows whose text won.
    unzip.start("unzip", {"-p", archives() + str("/Архив (2).zip"), "same.txt"});
    ASSERT_TRUE(unzip.waitForFinished());
    EXPECT_EQ(unzip.readAllStandardOutput(), "second");
}

TEST_F(ShelfActions, AFailedZipRunAddsNothingLeavesNoPartialArchiveAndNamesNoFile)
{
    // Archives cannot be written where a file stands in for the folder.
    QDir(archives()).removeRecursively();
    write(archives(), "in the way");
    const qsizetype before = store->items().size();
    zipAndWait({fileEntry(makeFile(QStringLiteral("secret-plans.txt")))});
    EXPECT_EQ(log.lines("shelf"), QStringList{str("zip не вышел: •••")});
    // One more entry, for the file itself, and none for an archive.
    EXPECT_EQ(store->items().size(), before + 1);

    // The first file went in, the second failed: the partial archive goes.
    ShelfArchiver archiver;
    const QString folder = files.path() + QStringLiteral("/out");
    QDir().mkpath(folder);
    // The outer optional says whether the callback has come, the inner one whether there is an
    // archive. With a single level, a failure would look the same as no answer yet.
    std::optional<std::optional<QString>> result;
    archiver.pack({makeFile(QStringLiteral("ok.txt")), files.path() + QStringLiteral("/nowhere.txt")}, folder,
                  QStringLiteral("part"), [&](const std::optional<QString>& archive) { result = archive; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
    EXPECT_EQ(*result, std::nullopt);
    EXPECT_TRUE(QDir(folder).isEmpty());
}

TEST_F(ShelfActions, CopyingPutsFilesAsAUriListAndTextsJoinedByABlankLine)
{
    const QString path = makeFile(QStringLiteral("a.txt"));
    const ShelfItem file = fileEntry(path);
    const QString gonePath = makeFile(QStringLiteral("gone.txt"));
    const ShelfItem gone = fileEntry(gonePath);
    QFile::remove(gonePath);
    const ShelfItem first = textEntry(QStringLiteral("первый"));
    const ShelfItem second = textEntry(QStringLiteral("второй"));

    store->copy(file);
    EXPECT_EQ(pasteboard.contents()->urls(), QList<QUrl>{fileUrl(path)});
    EXPECT_EQ(pasteboard.contents()->text(), path);
    // File managers of the GNOME family read this format: the word copy on the first line, then
    // the addresses.
    EXPECT_EQ(pasteboard.contents()->data("x-special/gnome-copied-files"), "copy\n" + fileUrl(path).toEncoded());

    const int writes = pasteboard.writes;
    store->copy(gone);
    EXPECT_EQ(pasteboard.writes, writes) << "a missing file leaves the clipboard as it was";
    EXPECT_EQ(store->missing(), QSet<QUuid>{gone.id}) << "and is marked";

    // In a mixed selection the texts alone make up the text, in the order given, and the found
    // file goes in as an address. The missing one is passed over without spoiling the rest.
    store->copy(QList<ShelfItem>{first, gone, file, second});
    EXPECT_EQ(pasteboard.contents()->urls(), QList<QUrl>{fileUrl(path)});
    EXPECT_EQ(pasteboard.contents()->text(), str("первый\n\nвторой"));

    store->copy(QList<ShelfItem>{first, second});
    EXPECT_FALSE(pasteboard.contents()->hasUrls());
    EXPECT_EQ(pasteboard.contents()->text(), str("первый\n\nвторой"));

    // Unlike copying a single missing file, which leaves the clipboard alone, a list in which
    // nothing is found empties it. A list with no entries, further down, does not write at all.
    store->copy(QList<ShelfItem>{gone, gone});
    EXPECT_TRUE(pasteboard.contents()->formats().isEmpty()) << "emptied";

    store->copy(QList<ShelfItem>{first});
    EXPECT_EQ(pasteboard.contents()->text(), str("первый"));
    const int before = pasteboard.writes;
    store->copy(QList<ShelfItem>{});
    EXPECT_EQ(pasteboard.writes, before);
}

TEST_F(ShelfActions, TextEntriesBecomeTxtFilesNamedByTheirStartInAPrivateFolder)
{
    struct Case {
        const char* text;
        const char* file;
    };
    // Characters unfit for a file name become spaces, so the question mark next to a space leaves
    // two. If nothing but spaces remains, the name is Заметка. The third text loses its leading
    // spaces, its line break turns into a space, and it is cut after 40 characters, in the middle
    // of a word. Leading dots go too, so the file is not hidden.
    const Case cases[] = {
        {"путь/к:файлу? да", "путь к файлу  да.txt"},
        {"/:?\\*\"<>|", "Заметка.txt"},
        {"  первая строка\nвторая строка и ещё немного текста сверх сорока",
         "первая строка вторая строка и ещё немног.txt"},
        {"\t\tотступ", "отступ.txt"},
        {" . .скрытый", "скрытый.txt"},
    };
    for (const Case& c : cases) {
        const auto url = store->noteFile(textEntry(str(c.text)));
        ASSERT_TRUE(url) << c.text;
        EXPECT_EQ(url->fileName(), str(c.file));
        QFile written(url->toLocalFile());
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // The cleaning and cutting touch the name alone. The content is the whole text, trimmed
        // only at its ends.
        EXPECT_EQ(QString::fromUtf8(written.readAll()), str(c.text).trimmed());
    }

    // The same first 40 characters: the same file, the later text in it.
    const QString start(40, QChar(u'ж'));
    // Both texts have 41 characters and differ in the last, which the cut at 40 drops from the
    // name.
    const auto one = store->noteFile(textEntry(start + "1"));
    const auto two = store->noteFile(textEntry(start + "2"));
    ASSERT_TRUE(one && two);
    EXPECT_EQ(*one, *two);
    QFile later(two->toLocalFile());
    ASSERT_TRUE(later.open(QIODevice::ReadOnly));
    EXPECT_TRUE(later.readAll().endsWith("2"));

    const QString folder = QFileInfo(one->toLocalFile()).absolutePath();
    EXPECT_EQ(folder, qEnvironmentVariable("XDG_RUNTIME_DIR") + str("/Kestrova Notes"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    // The folder is open to its owner and to nobody else.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // An entry that already is a file gets no note file.
    EXPECT_FALSE(store->noteFile(fileEntry(makeFile(QStringLiteral("a.txt")))));
}

TEST_F(ShelfActions, TheNotesFolderIsMadePrivateAndNeverALink)
{
    const QString folder = ShelfStore::notesDir();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // Opens the existing folder to everybody, so the 0700 found below proves that noteFile()
    // narrows a folder it did not make itself.
    QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
    EXPECT_TRUE(store->noteFile(textEntry(QStringLiteral("тайна"))));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    QDir(folder).removeRecursively();
    // The link leads to a real, writable folder, so a note written through it would succeed. The
    // refusal has to come from noticing the link.
    ASSERT_TRUE(QFile::link(files.path(), folder));
    EXPECT_FALSE(store->noteFile(textEntry(QStringLiteral("тайна 2"))));
    EXPECT_FALSE(QFile::exists(files.path() + str("/тайна 2.txt")));
    // Removes the link and not the folder it points to, so that it does not stay behind for other
    // tests.
    QFile::remove(folder);
}

TEST_F(ShelfActions, TheClipboardGoesOnAsFilesThenAnImageThenText)
{
    const QString a = makeFile(QStringLiteral("a.png"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);

    // A copied file that also offers its icon as an image: the file.
    auto* file = new QMimeData;
    // The web address is passed over: of the two, the local file alone becomes an entry.
    file->setUrls({fileUrl(a), QUrl(QStringLiteral("https://example.org"))});
    file->setImageData(picture);
    file->setText(QStringLiteral("a.png"));
    pasteboard.setContents(file);
    EXPECT_TRUE(store->addFromClipboard());
    EXPECT_EQ(names(), QStringList{"a.png"});
    // The entry points at the user's own file, whereas the picture below is saved by the shelf and
    // so is owned.
    EXPECT_FALSE(item(0).isOwned());

    auto* image = new QMimeData;
    image->setImageData(picture);
    image->setText(QStringLiteral("подпись"));
    pasteboard.setContents(image);
    EXPECT_TRUE(store->addFromClipboard());
    EXPECT_TRUE(store->addFromClipboard()) << "twice within a second";
    // The name goes down to the second and virtual time stands still between the two calls, so
    // both pictures get the same name and file.
    const QString clip = str("Картинка ") + time.localNow().toString("yyyy-MM-dd HH.mm.ss") + ".png";
    EXPECT_EQ(names(), (QStringList{clip, "a.png"})) << "one entry for the one file";
    EXPECT_TRUE(item(0).isOwned());
    EXPECT_EQ(QImage(AppPaths::dataFolder() + "/Clips/" + clip).pixelColor(3, 3), QColor(Qt::green));

    auto* text = new QMimeData;
    text->setText(QStringLiteral("  из буфера \n"));
    pasteboard.setContents(text);
    EXPECT_TRUE(store->addFromClipboard());
    EXPECT_EQ(item(0).text, str("из буфера"));

    auto* blank = new QMimeData;
    blank->setText(QStringLiteral(" \n\t"));
    pasteboard.setContents(blank);
    EXPECT_FALSE(store->addFromClipboard());
    pasteboard.setContents(new QMimeData);
    EXPECT_FALSE(store->addFromClipboard());
    // The text, the picture and a.png. The second adding of the picture made no new entry but did
    // run the add reactions, which is why the count below is 4.
    EXPECT_EQ(store->items().size(), 3);
    EXPECT_EQ(added.size(), 4);
}

TEST_F(ShelfActions, APictureOfferedAsPngGoesOnWithItsBytesUnchanged)
{
    // As the clipboard history copies a picture back: its stored PNG bytes
    // alone, which Qt does not take for an image of its own.
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(QColor(0, 255, 0, 128));
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer writes straight into png and must be open before save() can use it.
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    pasteboard.setContents(PasteboardData::png(png));
    EXPECT_TRUE(store->addFromClipboard());
    ASSERT_EQ(store->items().size(), 1);
    QFile clip(AppPaths::dataFolder() + "/Clips/" + names().front());
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
    // Compares the bytes of the file and not its pixels, so the copy has to be exact.
    EXPECT_EQ(clip.readAll(), png);

    // Bytes that only claim to be a PNG are no picture: the text goes on.
    auto* broken = new QMimeData;
    broken->setData(QStringLiteral("image/png"), "not a picture");
    broken->setText(QStringLiteral("подпись"));
    pasteboard.setContents(broken);
    EXPECT_TRUE(store->addFromClipboard());
    EXPECT_EQ(item(0).text, str("подпись"));
}

TEST_F(ShelfActions, AnImageThatCannotBeWrittenPutsNothingOnNotEvenTheText)
{
    QDir(AppPaths::dataFolder() + "/Clips").removeRecursively();
    // A plain file where the folder should be makes saving the picture fail.
    write(AppPaths::dataFolder() + "/Clips", "in the way");
    auto* image = new QMimeData;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    image->setImageData(picture);
    image->setText(QStringLiteral("подпись"));
    pasteboard.setContents(image);
    // A valid picture that cannot be saved ends the attempt. The text is used where there is no
    // usable picture, as with the broken PNG in the test before.
    EXPECT_FALSE(store->addFromClipboard());
    EXPECT_TRUE(store->items().isEmpty());
}

TEST_F(ShelfActions, OpenAndRevealHandFoundFilesToTheDesktopAndMarkMissingOnes)
{
    const QString path = makeFile(QStringLiteral("a.txt"));
    const ShelfItem file = fileEntry(path);
    store->open(file);
    store->reveal(file);
    EXPECT_EQ(workspace.opened, QList<QUrl>{fileUrl(path)});
    EXPECT_EQ(workspace.revealed, QStringList{path});

    QFile::remove(path);
    store->open(file);
    store->reveal(file);
    store->open(textEntry(QStringLiteral("текст")));
    // Both counts are still 1 from the first round, so neither the deleted file nor the text entry
    // reached the desktop. The text is not marked as missing either.
    EXPECT_EQ(workspace.opened.size(), 1);
    EXPECT_EQ(workspace.revealed.size(), 1);
    EXPECT_EQ(store->missing(), QSet<QUuid>{file.id});
}

} // namespace
