// What the history records from the clipboard, and how it trims, ages,
// copies back, pins and removes.

#include "ClipboardFixture.h"

#include <QImageWriter>

namespace {

// GoogleTest builds a new object of this class for each TEST_F, so the constructor launches the
// fixture before the test's body runs. The tests follow one pattern: something is put on the
// pasteboard, a poll lets the history look at it, and the result is compared as short strings from
// shown(), where the files of one entry are joined by "+" and a pinned entry ends in " *".
class ClipboardHistoryTest : public ClipboardFixture {
protected:
    ClipboardHistoryTest() { launch(); }
};

TEST_F(ClipboardHistoryTest, RecordsTextsFilesAndPicturesNewestFirst)
{
    // Opening for writing creates both files, so the copied URLs name files that exist.
    QFile a(home.path() + QStringLiteral("/a.txt")), b(home.path() + QStringLiteral("/b.txt"));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly) && b.open(QIODevice::WriteOnly));

    copiedText(QStringLiteral("  привет\n"));
    // A file manager's copy: the files, their names as text, GNOME's list.
    copiedFiles({QUrl::fromLocalFile(a.fileName()), QUrl::fromLocalFile(b.fileName())});
    copiedPicture(Qt::red);
    EXPECT_EQ(shown(), (QStringList{"picture #ff0000", "a.txt+b.txt", str("  привет\n")}))
        << "the text exactly as copied, files as one entry";
    EXPECT_EQ(entry(0).date, time.now());

    // Text with a picture attached is text; an address copied from a browser is its text.
    auto* captioned = PasteboardData::png(png(Qt::blue));
    captioned->setText(QStringLiteral("подпись"));
    pasteboard.copyElsewhere(captioned);
    poll();
    auto* link = new QMimeData;
    link->setUrls({QUrl(QStringLiteral("https://example.org/a"))});
    link->setText(QStringLiteral("https://example.org/a"));
    pasteboard.copyElsewhere(link);
    poll();
    // Only the two new entries are compared; the three from the first half of the test still stand
    // behind them.
    EXPECT_EQ(shown().mid(0, 2), (QStringList{"https://example.org/a", str("подпись")}));
}

TEST_F(ClipboardHistoryTest, FilesAndTextAreFoundInEveryFormTheyAreOffered)
{
    QFile a(home.path() + QStringLiteral("/a.txt")), b(home.path() + QStringLiteral("/b.txt"));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly) && b.open(QIODevice::WriteOnly));
    const QByteArray aUri = QUrl::fromLocalFile(a.fileName()).toEncoded();
    const QByteArray bUri = QUrl::fromLocalFile(b.fileName()).toEncoded();
    // Sets raw bytes under exact MIME types instead of using setText() or setUrls(), so that a
    // copy offers just the forms its row lists and the choice between them can be tested.
    const auto offered = [](std::initializer_list<std::pair<const char*, QByteArray>> forms) {
        auto* data = new QMimeData;
        for (const auto& [type, bytes] : forms)
            data->setData(QString::fromLatin1(type), bytes);
        return data;
    };
    const char* gnome = "x-special/gnome-copied-files";
    struct Case {
        const char* name;
        QMimeData* copy;
        QStringList shown;
    };
    // The rows fix which form wins. A GNOME list of local files goes before plain text, plain text
    // before HTML, and a form that yields nothing usable hands over to the next one. The list
    // counts only if its first line is "copy" or "cut"; its lines may end in "\r\n", and a newline
    // at the end adds no empty file. In the HTML, two paragraphs become two lines and "&amp;amp;"
    // becomes "&".
    const Case cases[] = {
        {"GNOME's list of copied files alone", offered({{gnome, "copy\n" + aUri}}), {"a.txt"}},
        {"GNOME's list, cut, beside the path as text",
         offered({{gnome, "cut\n" + aUri + "\r\n" + bUri + "\n"}, {"text/plain", a.fileName().toUtf8()}}),
         {"a.txt+b.txt"}},
        {"a list that is no GNOME list leaves the text",
         offered({{gnome, aUri}, {"text/plain", "words"}}),
         {"words"}},
        {"files that are not local leave the text",
         offered({{gnome, "copy\nsftp://host/x"}, {"text/plain", "words"}}),
         {"words"}},
        {"HTML alone: its text",
         offered({{"text/html", "<p>Привет</p><p>мир &amp; всё</p>"}}),
         {str("Привет\nмир & всё")}},
        {"a plain text goes before the HTML",
         offered({{"text/html", "<b>bold</b>"}, {"text/plain", "plain"}}),
         {"plain"}},
        {"a blank text leaves the HTML's",
         offered({{"text/html", "<b>bold</b>"}, {"text/plain", " "}}),
         {"bold"}},
        {"HTML with no words leaves the picture",
         offered({{"text/html", "<img src=x>"}, {"image/png", png(Qt::red)}}),
         {"picture #ff0000"}},
        {"HTML with no words and nothing else", offered({{"text/html", "<br> &nbsp; "}}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is pinned here, so clear() empties the list and shown() holds this row's result
        // alone. The last row relies on that, as it expects no entry at all.
        history->clear();
        copiedPictureData(c.copy);
        EXPECT_EQ(shown(), c.shown);
    }
}

TEST_F(ClipboardHistoryTest, IgnoresWhatHoldsNothingToKeep)
{
    // This entry is the witness: whatever is copied next must leave the list exactly as it is
    // here.
    copiedText(QStringLiteral("kept"));
    copiedText(QStringLiteral(" \n\t "));
    auto* onlyLinks = new QMimeData;
    // Neither address is a local file and no text is set beside them, unlike the browser's link in
    // the first test, which is kept for its text.
    onlyLinks->setUrls({QUrl(QStringLiteral("https://example.org")), QUrl(QStringLiteral("sftp://host/file"))});
    pasteboard.copyElsewhere(onlyLinks);
    poll();
    pasteboard.copyElsewhere(new QMimeData);
    poll();
    // Bytes that only claim to be a picture.
    auto* broken = new QMimeData;
    // The data begins with the PNG signature, so a look at the type or the first bytes would
    // accept it. Only decoding shows that there is no picture.
    broken->setData(QStringLiteral("image/png"), "\x89PNG\r\n\x1a\n but no picture");
    copiedPictureData(broken);
    auto* jpegClaim = new QMimeData;
    jpegClaim->setData(QStringLiteral("image/jpeg"), "not a jpeg");
    copiedPictureData(jpegClaim);
    EXPECT_EQ(shown(), QStringList{"kept"});

    // Polling goes on after a picture that was none.
    copiedText(QStringLiteral("next"));
    EXPECT_EQ(shown(), (QStringList{"next", "kept"}));
}

TEST_F(ClipboardHistoryTest, ATextLongerThanTheLimitKeepsItsStartAndThatIsWhatPastes)
{
    const qsizetype limit = ClipboardHistory::textLimit;
    // Each "a" is one byte of UTF-8 and one unit of UTF-16, so the count is both the length and
    // the size in bytes.
    const auto as = [](qsizetype count) { return QString(count, QLatin1Char('a')); };
    struct Case {
        const char* name;
        QString copied;
        QString kept;
        bool cut;
    };
    // Bytes of UTF-8 count: "ж" is two, "€" three, "😀" four (two units of UTF-16).
    const Case cases[] = {
        {"shorter", as(limit - 1), as(limit - 1), false},
        {"as long as the limit", as(limit), as(limit), false},
        {"longer", as(limit + 1), as(limit), true},
        {"far longer", as(3 * limit) + str("конец"), as(limit), true},
        {"two bytes across the cut", as(limit - 1) + str("жb"), as(limit - 1), true},
        {"three bytes across the cut", as(limit - 2) + str("€"), as(limit - 2), true},
        {"four bytes across the cut", as(limit - 3) + str("😀"), as(limit - 3), true},
        {"four bytes up to the limit", as(limit - 4) + str("😀"), as(limit - 4) + str("😀"), false},
        {"multi-byte text throughout", QString(limit, QChar(0x0436)), QString(limit / 2, QChar(0x0436)),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        history->clear();
        copiedText(c.copied);
        ASSERT_EQ(history->entries().size(), 1);
        // The sizes are compared first and the texts inside EXPECT_TRUE, so a failure prints two
        // numbers and not two very long strings.
        EXPECT_EQ(entry(0).text()->size(), c.kept.size());
        EXPECT_TRUE(*entry(0).text() == c.kept);
        EXPECT_EQ(entry(0).cut(), c.cut);
        // size() counts UTF-16 units, which says little about the limit: in the last row it is
        // only half the limit. The bytes are therefore measured again here.
        EXPECT_LE(entry(0).text()->toUtf8().size(), limit);
        history->copy(entry(0));
        EXPECT_TRUE(pasteboard.contents()->text() == c.kept) << "what is copied back is what was kept";
    }
}

TEST_F(ClipboardHistoryTest, ReadsTheClipboardOnlyAfterAChange)
{
    copiedText(QStringLiteral("one"));
    // The count is taken after "one" has been recorded, so any read made by the idle polls below
    // would raise it.
    const int reads = pasteboard.reads;
    for (int i = 0; i < 5; ++i)
        poll();
    EXPECT_EQ(pasteboard.reads, reads);
    EXPECT_EQ(time.pendingTasks(), 1) << "at rest only the minute's clean-up waits";

    // No poll comes between these two copies, so the history gets no chance to see the first of
    // them.
    pasteboard.copyElsewhere(PasteboardData::text(QStringLiteral("unseen")));
    pasteboard.copyElsewhere(PasteboardData::text(QStringLiteral("two")));
    poll();
    EXPECT_EQ(shown(), (QStringList{"two", "one"})) << "two changes between polls: what is there then";
}

TEST_F(ClipboardHistoryTest, PicturesOfOtherFormatsAreKeptAsPng)
{
    // The unusual size identifies this picture later. JPEG is lossy, so the test checks its
    // dimensions and leaves its exact colour alone.
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(QColor(0, 128, 255));
    auto* jpeg = new QMimeData;
    jpeg->setData(QStringLiteral("image/jpeg"), encoded(photo, "JPEG"));
    copiedPictureData(jpeg);
    // A program that hands Qt a decoded picture.
    auto* decoded = new QMimeData;
    // setImageData() hands over a QImage without any encoded file bytes, so the PNG has to be made
    // from the pixels.
    decoded->setImageData(QImage::fromData(png(Qt::green)));
    copiedPictureData(decoded);
    ASSERT_EQ(history->entries().size(), 2);
    for (const ClipEntry& e : history->entries()) {
        ASSERT_TRUE(e.image());
        EXPECT_TRUE(e.image()->png.startsWith("\x89PNG")) << "stored as PNG";
    }
    // Entry 1 is the JPEG, since it was copied before the decoded picture.
    EXPECT_EQ(QImage::fromData(entry(1).image()->png).size(), QSize(64, 48));
    EXPECT_EQ(shown().front(), "picture #00ff00");
}

TEST_F(ClipboardHistoryTest, PrivateCopiesAreNeverRecordedNorLookedAtAgain)
{
    for (const QString& marker : ClipboardHistory::secret()) {
        auto* secret = PasteboardData::text(QStringLiteral("hunter2"));
        secret->setData(marker, "secret");
        pasteboard.copyElsewhere(secret);
        poll();
        // The second poll finds the same private copy still there; having been passed over once,
        // it must not be picked up on the next look.
        poll();
        EXPECT_TRUE(history->entries().isEmpty()) << marker.toStdString();
    }
    // The loop above would pass without checking anything if the list were empty, so its size is
    // fixed here. Adding or dropping a marker means changing this number.
    EXPECT_EQ(ClipboardHistory::secret().size(), 4);
    EXPECT_TRUE(ClipboardHistory::secret().contains(QStringLiteral("x-kde-passwordManagerHint")));
    copiedText(QStringLiteral("plain"));
    EXPECT_EQ(shown(), QStringList{"plain"});

    // A secret copied after a plain text's types were asked for but before
    // its text was: the secret's text is not read under the plain copy's types.
    pasteboard.holdTypes = true;
    copiedText(QStringLiteral("before the secret"));
    auto* secret = PasteboardData::text(QStringLiteral("hunter2"));
    secret->setData(ClipboardHistory::secret().constLast(), "secret");
    pasteboard.copyElsewhere(secret);
    // This answer describes the plain copy, while the clipboard already holds the secret. Reading
    // the text on the strength of these types would record "hunter2".
    pasteboard.answerTypes();
    poll();
    // The poll before this asked about the secret itself, and this answer carries its marker.
    // Neither copy ends up in the list: the plain text was already gone when it could have been
    // read.
    pasteboard.answerTypes();
    EXPECT_EQ(shown(), QStringList{"plain"});
    EXPECT_FALSE(history->copyUnderWay());
}

TEST_F(ClipboardHistoryTest, TheSameTextAgainMovesToTheFrontUnlessPinned)
{
    copiedText(QStringLiteral("a"));
    copiedText(QStringLiteral("b"));
    // Held as a copy, because the list changes below and the old id and time are needed for
    // comparison.
    const ClipEntry firstA = entry(1);
    time.advance(5);
    copiedText(QStringLiteral("a"));
    EXPECT_EQ(shown(), (QStringList{"a", "b"}));
    EXPECT_NE(entry(0).id, firstA.id) << "a new id";
    EXPECT_GE(firstA.date.secsTo(entry(0).date), 5) << "and a new time";

    // The repeated "a" has moved to the front, so "b" is now at index 1.
    history->togglePin(entry(1).id); // b
    const ClipEntry pinned = entry(1);
    copiedText(QStringLiteral("b"));
    EXPECT_EQ(shown(), (QStringList{"a", "b *"}));
    EXPECT_EQ(entry(1), pinned) << "the pinned entry keeps its place, id and time";
    // shown() leaves the pinned "b" in second place, while shownOrdered() puts pinned entries
    // first. Pinning changes the order on display and not the place in the list.
    EXPECT_EQ(shownOrdered(), (QStringList{"b *", "a"}));
}

TEST_F(ClipboardHistoryTest, TheHistorysOwnCopyIsNotRecordedOtherCopiesOfTheAppAre)
{
    copiedText(QStringLiteral("a"));
    copiedText(QStringLiteral("b"));
    copiedText(QStringLiteral("c"));
    const ClipEntry a = entry(2);
    // The clock moves on so that a renewed time would differ from the old one. Copying from the
    // history keeps the id and the time, whereas the same text copied elsewhere gets new ones, as
    // the test before this shows.
    time.advance(30);
    history->copy(a);
    EXPECT_EQ(pasteboard.contents()->text(), QStringLiteral("a")) << "written when copy returns";
    EXPECT_EQ(shown(), (QStringList{"a", "c", "b"}));
    EXPECT_EQ(entry(0), a) << "the old id and time";
    poll();
    poll();
    EXPECT_EQ(shown(), (QStringList{"a", "c", "b"})) << "its own write is not recorded";

    // The front entry copied again: nothing moves and nothing is saved.
    time.advance(5);
    // Counted just before the copy, so a save scheduled by it would show up as one more waiting
    // task.
    const int tasks = time.pendingTasks();
    history->copy(entry(0));
    EXPECT_EQ(time.pendingTasks(), tasks);

    // Another part of the app (the shelf, a note's copy button) writes through
    // the same clipboard: that is recorded.
    pasteboard.setContents(PasteboardData::text(QStringLiteral("from a note")));
    poll();
    EXPECT_EQ(shown().front(), "from a note");

    // A picture and files go back in the forms other programs paste.
    copiedPicture(Qt::red);
    history->copy(entry(0));
    EXPECT_EQ(pasteboard.contents()->data(QStringLiteral("image/png")), entry(0).image()->png);
    // A folder's URL serves as well as a file's here. It goes back both as a URL list and as
    // GNOME's list, which starts with "copy" and has no newline at the end.
    const QUrl url = QUrl::fromLocalFile(home.path());
    copiedFiles({url});
    history->copy(entry(0));
    EXPECT_EQ(pasteboard.contents()->urls(), QList<QUrl>{url});
    EXPECT_EQ(pasteboard.contents()->data(QStringLiteral("x-special/gnome-copied-files")), "copy\n" + url.toEncoded());
}

TEST_F(ClipboardHistoryTest, KeepsThreeUnpinnedPicturesAndTheLimitWhateverIsPinned)
{
    // Five pictures against a limit of three: red and green, the two oldest, are the ones that go.
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta};
    for (const QColor& c : colours)
        copiedPicture(c);
    EXPECT_EQ(shown(), (QStringList{"picture #ff00ff", "picture #00ffff", "picture #0000ff"}));

    // Pinned pictures do not count towards the three.
    history->togglePin(entry(0).id);
    // Pinning the first entry did not move it, so index 1 is still cyan. Blue is now the only
    // unpinned picture; yellow and white bring the count to three, and black makes four, which
    // pushes blue out.
    history->togglePin(entry(1).id);
    copiedPicture(Qt::yellow);
    copiedPicture(Qt::white);
    copiedPicture(Qt::black);
    EXPECT_EQ(shownOrdered(), (QStringList{"picture #ff00ff *", "picture #00ffff *", "picture #000000",
                                           "picture #ffffff", "picture #ffff00"}));

    // The eleventh unpinned entry drops the oldest unpinned one, however many are pinned.
    for (int i = 1; i <= 10; ++i)
        copiedText(QStringLiteral("t%1").arg(i));
    // The ten texts have pushed out the three unpinned pictures, so t10 to t1 fill indexes 0 to 9,
    // ahead of the two pinned pictures. Pinning t1 leaves nine unpinned entries, so t11 makes ten
    // and t2 may stay.
    history->togglePin(entry(9).id); // t1
    copiedText(QStringLiteral("t11"));
    const QStringList ordered = shownOrdered();
    // Pinned entries are ordered by how recently they were copied, not by when they were pinned:
    // cyan was pinned after magenta and still follows it.
    EXPECT_EQ(ordered.mid(0, 3), (QStringList{"t1 *", "picture #ff00ff *", "picture #00ffff *"}));
    EXPECT_EQ(ordered.mid(3), (QStringList{"t11", "t10", "t9", "t8", "t7", "t6", "t5", "t4", "t3", "t2"}))
        << "ten unpinned, the pictures pushed out";

    // A lower limit takes effect at the next clean-up; 0 keeps only pinned entries.
    set("setting.clipLimit", qint64(2));
    history->cleanOld();
    EXPECT_EQ(shownOrdered().mid(3), (QStringList{"t11", "t10"}));
    set("setting.clipLimit", qint64(0));
    history->cleanOld();
    EXPECT_EQ(shownOrdered(), (QStringList{"t1 *", "picture #ff00ff *", "picture #00ffff *"}));

    // A limit past the int range is no limit at all, never its low bits (0 here).
    set("setting.clipLimit", qint64(1) << 32);
    // Twelve is more than the ten kept earlier, so falling back to that limit would fail the test
    // just as a limit of 0 would.
    for (int i = 1; i <= 12; ++i)
        copiedText(QStringLiteral("u%1").arg(i));
    history->cleanOld();
    EXPECT_EQ(shownOrdered().size(), 3 + 12);
}

TEST_F(ClipboardHistoryTest, UnpinnedEntriesAgeOutAtTheCleanUpOnceAMinute)
{
    copiedText(QStringLiteral("old")); // 0.6 s after the start
    copiedText(QStringLiteral("pinned"));
    history->togglePin(entry(0).id);
    // Nearly a minute on; then wait until the entry is 59 minutes old.
    for (int i = 3; i < 100; ++i)
        poll();
    // A poll takes 0.6 s. The two copies and the 97 polls above make 99 polls, or 59.4 s, so the
    // next one completes the minute. Setting the wall time changes the age of the entries but does
    // not bring the clean-up forward.
    time.setWallTime(entry(1).date.addSecs(59 * 60));
    poll(); // a minute after the start: a clean-up
    EXPECT_EQ(shown(), (QStringList{"pinned *", "old"})) << "59 minutes old survives";

    time.setWallTime(entry(1).date.addSecs(60 * 60 + 1));
    // Again 99 polls, 59.4 s since the last clean-up. The entry is already too old, yet it must
    // stay until the hundredth poll.
    for (int i = 0; i < 99; ++i)
        poll();
    EXPECT_EQ(shown().size(), 2) << "only once the next minute is up";
    poll();
    EXPECT_EQ(shown(), QStringList{"pinned *"}) << "over an hour old goes, the pinned one stays";

    // "never" keeps everything; "day" takes a month-old entry.
    copiedText(QStringLiteral("new"));
    set("setting.clipCleanup", QStringLiteral("never"));
    time.setWallTime(time.now().addDays(30));
    history->cleanOld();
    EXPECT_EQ(shown().size(), 2);
    set("setting.clipCleanup", QStringLiteral("day"));
    history->cleanOld();
    EXPECT_EQ(shown(), QStringList{"pinned *"});
}

TEST_F(ClipboardHistoryTest, RemoveClearAndPin)
{
    for (const char* t : {"a", "b", "c", "d"})
        copiedText(QString::fromLatin1(t));
    // The newest is first, so the list is d, c, b, a. Pinning does not move "c", which is why "d"
    // is still at index 0 for the next line.
    history->togglePin(entry(1).id); // c
    history->remove(entry(0).id);    // d
    EXPECT_EQ(shown(), (QStringList{"c *", "b", "a"}));
    // An id that is not in the list must change nothing, here and in togglePin() below.
    history->remove(QUuid::createUuid());
    EXPECT_EQ(shown().size(), 3);
    history->togglePin(QUuid::createUuid());
    history->clear();
    EXPECT_EQ(shown(), QStringList{"c *"}) << "clear keeps the pinned";
    history->togglePin(entry(0).id);
    EXPECT_EQ(shown(), QStringList{"c"});
}

TEST_F(ClipboardHistoryTest, SwitchedOffItStopsAndForgetsEverything)
{
    copiedText(QStringLiteral("a"));
    copiedPicture(Qt::red);
    history->togglePin(entry(0).id);
    // Gives the delayed save time to run, so that there is a picture file on disk whose removal
    // can be checked.
    time.advance(2);
    ASSERT_EQ(pictureFiles().size(), 1);

    set("setting.clipboard", false);
    history->setEnabled(false);
    EXPECT_TRUE(history->entries().isEmpty()) << "pinned entries too";
    EXPECT_FALSE(history->running());
    QFile json(file(QStringLiteral("history.json")));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    // The clock has not moved since the switch-off, so this content cannot come from a save that
    // was put off.
    EXPECT_EQ(json.readAll(), "[]") << "written at once";
    EXPECT_TRUE(pictureFiles().isEmpty());
    copiedText(QStringLiteral("while off"));
    EXPECT_TRUE(history->entries().isEmpty());

    set("setting.clipboard", true);
    history->setEnabled(true);
    EXPECT_TRUE(history->running());
    // "while off" is still on the clipboard at this point. Switching on must treat it as already
    // seen, or the next poll would record it.
    EXPECT_TRUE(history->entries().isEmpty()) << "what was copied while off is not recorded";
    copiedText(QStringLiteral("b"));
    EXPECT_EQ(shown(), QStringList{"b"});
}

TEST_F(ClipboardHistoryTest, APictureUnderWayWhenSwitchedOffIsNotRecorded)
{
    auto* picture = new QMimeData;
    picture->setImageData(QImage::fromData(png(Qt::red, {800, 600})));
    pasteboard.copyElsewhere(picture);
    poll();
    // Off and on again at once, while the red picture is still being made. Its answer then reaches
    // a history that is enabled, so checking only whether the history is on would let it in.
    history->setEnabled(false);
    history->setEnabled(true);
    // One worker, answering in order: by this picture's answer the first one's came.
    copiedPicture(Qt::green);
    EXPECT_EQ(shown(), QStringList{"picture #00ff00"});
}

TEST_F(ClipboardHistoryTest, CopiesAreRecordedInTheOrderMadeWhileAPictureIsUnderWay)
{
    // The picture is large so that work on it is still going on when the text is copied.
    pasteboard.copyElsewhere(PasteboardData::png(png(Qt::red, {1600, 1200})));
    poll();
    const QDateTime copiedAt = time.now();
    // Shorter than the 0.6 s of a poll, so the text is not looked at yet, but long enough for a
    // time taken later to differ from copiedAt.
    time.advance(0.1);
    pasteboard.copyElsewhere(PasteboardData::text(QStringLiteral("then text")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !history->copyUnderWay(); }, 5000));
    EXPECT_EQ(entry(0).date, copiedAt) << "the time it was copied, not made";
    poll();
    EXPECT_EQ(shown(), (QStringList{"then text", "picture #ff0000"}));

    // A look that came while the picture was under way is made once it is done.
    pasteboard.copyElsewhere(PasteboardData::png(png(Qt::blue, {1600, 1200})));
    poll();
    pasteboard.copyElsewhere(PasteboardData::text(QStringLiteral("text again")));
    // This poll comes while the blue picture is under way. If it merely marked the change as seen,
    // the text would be lost, because the clipboard does not change again.
    poll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !history->copyUnderWay(); }, 5000));
    poll();
    EXPECT_EQ(shown().mid(0, 2), (QStringList{"text again", "picture #0000ff"})) << "with no further change";
}

TEST_F(ClipboardHistoryTest, ATextReadElsewhereIsRecordedWhenItsAnswerComesAndNotAfterASwitchOff)
{
    // From here on a text that is asked for arrives only when answerTexts() is called, which lets
    // the test act between the question and the answer.
    pasteboard.holdTexts = true;
    copiedText(QStringLiteral("first"));
    const QDateTime copiedAt = time.now();
    EXPECT_TRUE(history->copyUnderWay());
    // A copy made meanwhile waits for the text's answer.
    time.advance(0.1);
    copiedText(QStringLiteral("second"));
    EXPECT_TRUE(shown().isEmpty());
    pasteboard.answerTexts();
    EXPECT_EQ(shown(), QStringList{"first"});
    EXPECT_EQ(entry(0).date, copiedAt) << "the time it was copied, not read";
    poll();
    pasteboard.answerTexts();
    EXPECT_EQ(shown(), (QStringList{"second", "first"}));

    // A blank text leaves the copy to the picture it carries.
    auto* blank = PasteboardData::png(png(Qt::red));
    blank->setText(QStringLiteral(" \n"));
    pasteboard.copyElsewhere(blank);
    poll();
    pasteboard.answerTexts();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !history->copyUnderWay(); }, 5000));
    EXPECT_EQ(shown().first(), QStringLiteral("picture #ff0000"));

    // Switched off while a text is read: its answer is dropped.
    copiedText(QStringLiteral("late"));
    history->setEnabled(false);
    history->setEnabled(true);
    // The answer comes after the history is on again and must still be dropped. The list is empty
    // because switching off forgot the earlier entries as well.
    pasteboard.answerTexts();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(history->copyUnderWay());
}

TEST_F(ClipboardHistoryTest, AnOwnerThatNeverAnswersIsAskedOnceAndTheNextCopyIsKept)
{
    QFile listed(home.path() + QStringLiteral("/listed.txt"));
    ASSERT_TRUE(listed.open(QIODevice::WriteOnly));
    auto* captioned = PasteboardData::png(png(Qt::blue));
    captioned->setText(QStringLiteral(" "));
    struct Case {
        const char* name;
        QMimeData* copy;
        int answered; // reads answered before the owner hung
    };
    // The number says how far the owner gets: 0 means that not even the types are answered, 1 that
    // the types are but the content is not, and 2 that the types and the blank text are but the
    // picture is not.
    const Case cases[] = {
        {"hung before it said what it offers", PasteboardData::text(QStringLiteral("hung")), 0},
        {"hung over its text", PasteboardData::text(QStringLiteral("hung")), 1},
        {"hung over its files", PasteboardData::files({QUrl::fromLocalFile(listed.fileName())}), 1},
        {"hung over its picture", PasteboardData::png(png(Qt::red)), 1},
        {"hung over the picture under a blank text", captioned, 2},
    };
    int copies = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pasteboard.unanswered = 0;
        pasteboard.copySilently(c.copy, c.answered);
        poll();
        EXPECT_EQ(pasteboard.unanswered, 1);
        EXPECT_TRUE(history->copyUnderWay());
        // Two minutes of looks, the clean-ups among them: the owner is not asked again.
        for (int i = 0; i < 200; ++i)
            poll();
        EXPECT_EQ(pasteboard.unanswered, 1) << "one read waits, and nothing more is asked";

        // The next copy gives the wait up and is kept.
        copiedText(QStringLiteral("next %1").arg(++copies));
        EXPECT_FALSE(history->copyUnderWay());
        EXPECT_EQ(shown().value(0), QStringLiteral("next %1").arg(copies));
    }
    // One entry for each of the five rows. That is below the limit of ten, and the roughly ten
    // minutes of polling are well under the hour after which entries age out, so nothing is
    // missing for another reason.
    EXPECT_EQ(history->entries().size(), copies) << "nothing of the hung owners' copies";

    // The history's own copy back while an owner hangs: written, moved to the
    // front, not recorded again.
    pasteboard.copySilently(PasteboardData::text(QStringLiteral("hung")));
    poll();
    // The last "next" text is at the front, so index 1 is the one before it, numbered copies - 1.
    // Copying it also ends the wait for the hung owner.
    history->copy(entry(1));
    EXPECT_EQ(pasteboard.contents()->text(), QStringLiteral("next %1").arg(copies - 1));
    EXPECT_FALSE(history->copyUnderWay());
    poll();
    EXPECT_EQ(shown().mid(0, 2), (QStringList{QStringLiteral("next %1").arg(copies - 1),
                                              QStringLiteral("next %1").arg(copies)}));
    EXPECT_EQ(history->entries().size(), copies);
}

TEST_F(ClipboardHistoryTest, ThumbnailsFitIn160PixelsAtScaleTwoAndAreTurned)
{
    const std::optional<QImage> big = ClipboardHistory::thumb(png(Qt::red, {1600, 1200}));
    ASSERT_TRUE(big);
    // The longer side goes from 1600 to 160, a tenth, and the other follows from 1200 to 120. At a
    // device pixel ratio of 2 that is 80 by 60 on screen.
    EXPECT_EQ(big->size(), QSize(160, 120));
    EXPECT_EQ(big->deviceIndependentSize(), QSizeF(80, 60));
    EXPECT_EQ((ClipImage{{}, *big}.thumbSize()), QSize(80, 60));

    const std::optional<QImage> small = ClipboardHistory::thumb(png(Qt::red, {31, 17}));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), QSize(31, 17)) << "never enlarged";
    EXPECT_EQ((ClipImage{{}, *small}.thumbSize()), QSize(15, 8)) << "halved, rounded down";

    // A photo stored on its side, with the camera's note to turn it.
    QImage photo(400, 200, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // The pixels stay 400 by 200 and only the orientation is noted in the file. Turned, the photo
    // is 200 by 400, and fitting 400 into 160 gives 80 by 160; with the note ignored the result
    // would be 160 by 80.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(photo));
    const std::optional<QImage> turned = ClipboardHistory::thumb(jpeg);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->size(), QSize(80, 160));

    // Bytes that are no picture, and no bytes at all, give an empty optional instead of an empty
    // image.
    EXPECT_FALSE(ClipboardHistory::thumb("no picture"));
    EXPECT_FALSE(ClipboardHistory::thumb({}));
}

} // namespace
