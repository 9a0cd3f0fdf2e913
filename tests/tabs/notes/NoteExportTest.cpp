#include "FreshNotesFolders.h"

#include "platform/linux/LinuxWorkspace.h"
#include "support/LogCapture.h"
#include "support/VirtualTime.h"
#include "tabs/notes/NoteExport.h"
#include "tabs/notes/NotesStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

QString str(const char* utf8) { return QString::fromUtf8(utf8); }

// A file that can't be opened reads as an empty string, which lets openedFiles() poll before
// xdg-open has written anything.
QString read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Makes the parent folders too. A failed ASSERT_TRUE leaves only this function: the test is marked
// failed, but its body runs on.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Root passes over permission bits, so a folder made read-only would still take new files and the
// failure a test waits for would not come.
bool runningAsRoot() { return QFileInfo(QStringLiteral("/root")).isWritable(); }

} // namespace

TEST(NoteExportText, AFirstLineThatIsNotEmptyBecomesTheHeading)
{
    // Only a first line with no characters at all goes without a heading. One of three spaces gets
    // "# " in front like any other, hence the four spaces after the sign. Markdown and HTML
    // characters pass through unescaped.
    const std::pair<const char*, const char*> cases[]{
        {"Покупки\nмолоко & <хлеб>\n\n- сыр", "# Покупки\nмолоко & <хлеб>\n\n- сыр"},
        {"одна строка", "# одна строка"},
        {"конец\n", "# конец\n"},
        {"\nбез заголовка", "\nбез заголовка"},
        {"", ""},
        {"   \nпробелы", "#    \nпробелы"},
    };
    for (const auto& [text, markdown] : cases)
        EXPECT_EQ(NoteExport::markdown(str(text)), str(markdown)) << text;
}

TEST(NoteExportText, TheFileNameIsTheTitleMadeSafe)
{
    // In "../../.bashrc" the slashes become dashes, giving "..-..-.bashrc", and then the leading
    // dots go, leaving "-..-.bashrc". Control characters turn into spaces, and the one at the end
    // is trimmed. A title with nothing left falls back to "Заметка".
    const std::pair<const char*, const char*> cases[]{
        {"Список покупок", "Список покупок"},
        {"купить/продать", "купить-продать"},
        {"../../.bashrc", "-..-.bashrc"},
        {"...скрытый", "скрытый"},
        {". . .", "Заметка"},
        {"таб\tи\x01управление\x7f", "таб и управление"},
        {"  ", "Заметка"},
        {"", "Заметка"},
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ(NoteExport::baseName(str(title)), str(name)) << title;

    // At most 100 bytes, cut between characters: 49 Cyrillic letters (98 bytes)
    // and then "ё" written as е and a combining mark, which would not fit whole.
    const QString longTitle = QString(49, u'ж') + str("е\u0308") + QStringLiteral("tail");
    // The plain "е" alone would fill the 100 bytes exactly, but its mark needs two more, so both
    // go and 98 bytes remain.
    const QString cut = NoteExport::baseName(longTitle);
    EXPECT_EQ(cut, QString(49, u'ж'));
    EXPECT_LE(NoteExport::baseName(QString(300, u'я')).toUtf8().size(), NoteExport::longestNameBytes);
    // Latin letters take one byte each, so here the limit in bytes is also the length.
    EXPECT_EQ(NoteExport::baseName(QString(200, u'x')).size(), 100);
}

// Exports in the test's own home, with an xdg-open on PATH that writes down
// what it was asked to open.
class NoteExportTest : public ::testing::Test {
protected:
    FreshNotesFolders folders;
    QTemporaryDir bin;
    QByteArray oldPath = qgetenv("PATH");
    VirtualTime time;
    LogCapture log;
    LinuxWorkspace workspace{time};
    // Declared after the clock and the workspace it is built with, so it is destroyed before them.
    std::unique_ptr<NotesStore> store;
    QString folder = NoteExport::folder();

    void SetUp() override
    {
        ASSERT_TRUE(bin.isValid());
        // Appends one line per call, so several saves in a test can be counted in order.
        write(bin.filePath(QStringLiteral("xdg-open")),
              "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + QFile::encodeName(opened()) + "\"\n");
        // A file made by QFile has no execute bit, and without it the script would be passed over
        // on PATH.
        QFile::setPermissions(bin.filePath(QStringLiteral("xdg-open")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // In front of the old PATH, so this script is found before a real xdg-open.
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + oldPath);
        store = std::make_unique<NotesStore>(time, time, workspace);
        store->settle();
    }
    void TearDown() override
    {
        // The environment belongs to the whole process and would carry over into the next test.
        // The folder gets its write permission back here because this runs before the members are
        // destroyed, and FreshNotesFolders could not empty a read-only folder.
        qputenv("PATH", oldPath);
        // A link (to /proc) goes as a link: the permissions would be set on what it points at.
        if (QFileInfo(folder).isSymLink())
            QFile::remove(folder);
        else
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString opened() const { return bin.filePath(QStringLiteral("opened.txt")); }
    // The files xdg-open was given, once `count` of them have arrived.
    QStringList openedFiles(int count) const
    {
        QStringList files;
        // xdg-open runs on its own; the list is what came within the time.
        (void)QTest::qWaitFor(
            [&] {
                // The condition runs again and again over the whole file; without clearing, each
                // pass would add the earlier lines once more.
                files.clear();
                // Expects file URLs: toLocalFile() undoes their percent-encoding and gives an
                // empty string for anything without the file scheme.
                for (const QString& line : read(opened()).split(u'\n', Qt::SkipEmptyParts))
                    files << QUrl(line).toLocalFile();
                return files.size() >= count;
            },
            10000);
        return files;
    }

    // No message means success, so `calls` is what tells a successful save from a callback that
    // never came.
    struct Outcome {
        int calls = 0;
        std::optional<QString> message;
    };
    // Exports the note and lets the callback come.
    Outcome send(const QUuid& id)
    {
        // Shared with the callback, which may outlive this call; a plain local would then be
        // written to after it was gone.
        auto outcome = std::make_shared<Outcome>();
        store->sendToAppleNotes(id, [outcome](std::optional<QString> message) {
            ++outcome->calls;
            outcome->message = message;
        });
        EXPECT_EQ(outcome->calls, 0) << "done comes on a later turn";
        time.runDue();
        time.advance(1);
        return *outcome;
    }

    // Hidden and system entries count too, so a leftover temporary file or a broken link would
    // show up.
    QStringList files() const { return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden); }
};

TEST_F(NoteExportTest, TheFirstSaveMakesAFileNamedForTheTitleLaterOnesReplaceIt)
{
    const QUuid id = store->create(str("Список покупок\nмолоко"));
    // Moves the clock past the creation, so that a save that touched `updated` would show.
    time.advance(5);
    const QDateTime updated = store->note(id)->updated;

    const Outcome first = send(id);
    EXPECT_EQ(first.calls, 1);
    EXPECT_FALSE(first.message);
    const QString path = folder + str("/Список покупок.md");
    EXPECT_EQ(read(path), str("# Список покупок\nмолоко"));
    EXPECT_EQ(store->note(id)->appleID, path);
    EXPECT_EQ(store->note(id)->updated, updated) << "the note keeps its place in the list";
    EXPECT_EQ(openedFiles(1), QStringList{path});

    // The title changes but the file name does not: the path stored by the first save decides.
    store->update(id, str("Другой заголовок\nмолоко и хлеб"));
    EXPECT_EQ(send(id).calls, 1);
    EXPECT_EQ(files(), QStringList{str("Список покупок.md")}) << "the same file, not a new one";
    EXPECT_EQ(read(path), str("# Другой заголовок\nмолоко и хлеб"));
    EXPECT_EQ(openedFiles(2), (QStringList{path, path}));
    EXPECT_TRUE(log.lines(QStringLiteral("notes")).isEmpty());

    // Deleting the note leaves its file alone.
    store->remove(id);
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(NoteExportTest, AFileDeletedMeanwhileOrTakenByAnotherNoteGivesANewName)
{
    const QUuid id = store->create(str("Заметка"));
    const QUuid twin = store->create(str("Заметка\nдругая"));
    send(id);
    send(twin);
    EXPECT_EQ(store->note(id)->appleID, folder + str("/Заметка.md"));
    EXPECT_EQ(store->note(twin)->appleID, folder + str("/Заметка 2.md"));

    // With its file gone, the note is named afresh from its present title, and the twin's file
    // must stay as it was.
    QFile::remove(folder + str("/Заметка.md"));
    store->update(id, str("Новое имя"));
    send(id);
    EXPECT_EQ(store->note(id)->appleID, folder + str("/Новое имя.md"));
    EXPECT_EQ(read(folder + str("/Заметка 2.md")), str("# Заметка\nдругая"));
}

TEST_F(NoteExportTest, APathOutsideTheFolderIsNeverWrittenToAndAFileIsMadeInstead)
{
    const QString outside = QDir::homePath() + QStringLiteral("/.bashrc");
    const QString elsewhere = QDir::homePath() + QStringLiteral("/target.md");
    write(outside, "keep me");
    write(elsewhere, "keep me too");
    // A hand-edited file: one path outside, one that climbs out, one a link out of the folder.
    QDir().mkpath(folder);
    QFile::link(elsewhere, folder + QStringLiteral("/link.md"));
    const QString stored[]{outside, folder + QStringLiteral("/../target.md"), folder + QStringLiteral("/link.md"),
                           QStringLiteral("relative.md")};
    int made = 0;
    for (const QString& path : stored) {
        // Written straight into the store's file, since a path like these has to be there when the
        // store loads.
        const QJsonObject note{{QStringLiteral("id"), QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF")},
                               {QStringLiteral("text"), str("Взлом")},
                               {QStringLiteral("color"), -1},
                               {QStringLiteral("pinned"), false},
                               {QStringLiteral("created"), 1},
                               {QStringLiteral("updated"), 1},
                               {QStringLiteral("appleID"), path}};
        write(NotesStore::file(), QJsonDocument(QJsonArray{note}).toJson());
        store = std::make_unique<NotesStore>(time, time, workspace);
        store->settle();
        const QUuid id = store->notes().front().id;
        EXPECT_FALSE(send(id).message) << qPrintable(path);
        ++made;
        // Each round leaves its file behind, so the names count up: "Взлом.md", then "Взлом 2.md",
        // up to "Взлом 4.md".
        const QString expected = folder + (made == 1 ? str("/Взлом.md") : str("/Взлом %1.md").arg(made));
        EXPECT_EQ(store->note(id)->appleID, expected) << qPrintable(path);
        store.reset();
    }
    EXPECT_EQ(read(outside), QStringLiteral("keep me"));
    EXPECT_EQ(read(elsewhere), QStringLiteral("keep me too"));
}

TEST_F(NoteExportTest, ABlankOrMissingNoteIsNotSaved)
{
    // For such a note the callback doesn't come at all, and not even the folder is made.
    const QUuid blank = store->create(str(" \n\t"));
    EXPECT_EQ(send(blank).calls, 0);
    EXPECT_EQ(send(QUuid::createUuid()).calls, 0);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(store->note(blank)->appleID);
}

TEST_F(NoteExportTest, AWriteThatFailsSaysSoAndLogsThePathAndTheError)
{
    // The folder is one where no file can be made, whoever asks.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    // Permissions would not stop root, but /proc takes no new files from anyone.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc"), folder));
    const QUuid id = store->create(str("Вторая"));
    EXPECT_EQ(send(id).message, str("не вышло"));
    EXPECT_FALSE(store->note(id)->appleID);
    const QStringList lines = log.lines(QStringLiteral("notes"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(str("не сохранить заметку: ") + folder + str("/Вторая.md "))) << qPrintable(lines[0]);
    // The error's wording depends on the system, so only its presence after the path is checked.
    EXPECT_GT(lines[0].size(), (str("не сохранить заметку: ") + folder + str("/Вторая.md ")).size()) << "with the error";
    EXPECT_FALSE(QFileInfo::exists(opened())) << "nothing to open";
}

TEST_F(NoteExportTest, AFailedReplaceKeepsTheOldFileWhole)
{
    if (runningAsRoot())
        GTEST_SKIP() << "running as root: every folder is writable";
    const QUuid id = store->create(str("Первая"));
    send(id);
    const QString path = *store->note(id)->appleID;
    // The file itself stays writable, so a save that wrote into it directly would succeed. The
    // failure expected below shows that the new text first needs a new file in the folder.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    store->update(id, str("Первая\nправка"));
    EXPECT_EQ(send(id).message, str("не вышло"));
    EXPECT_EQ(read(path), str("# Первая"));
    EXPECT_EQ(store->note(id)->appleID, path);
    ASSERT_EQ(log.lines(QStringLiteral("notes")).size(), 1);
    EXPECT_TRUE(log.lines(QStringLiteral("notes")).front().contains(path));
}

TEST_F(NoteExportTest, AFolderThatCannotBeMadeSaysSo)
{
    // Documents is a file: nothing can be made inside it.
    write(QFileInfo(folder).absolutePath(), "a file");
    const QUuid id = store->create(str("кот"));
    EXPECT_EQ(send(id).message, str("не вышло"));
    ASSERT_EQ(log.lines(QStringLiteral("notes")).size(), 1);
    // The save stops before there is a file to write, so the folder's path is what the log must
    // hold.
    EXPECT_TRUE(log.lines(QStringLiteral("notes")).front().contains(folder));
}
