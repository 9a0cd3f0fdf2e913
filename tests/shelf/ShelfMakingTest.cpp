/*
 * Runs the shelf's picture and document jobs from the store's call to the finished entry, and
 * checks the results, the log lines and the add reactions. Some tests use the real worker program,
 * others a shell script that records its arguments and then plays a fixed part, such as crashing
 * or falling silent. Jobs run in processes of their own, so a test has to wait with the event loop
 * turning before it looks at anything. A store built on the script gets its entries from the shelf
 * file that the fixture's store has already saved. Copying paths is checked at the end and needs
 * no worker.
 */
#include "ShelfFixture.h"

#include "platform/storage/Defaults.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>

namespace {

using Kind = ShelfItem::Kind;

class ShelfMaking : public ShelfFixture {
protected:
    // Waits for the worker's jobs to end (each one is a process).
    void settle()
    {
        // qWaitFor keeps the event loop turning, without which the end of a process would not be
        // noticed. A timeout fails the test but returns from this method alone, so the caller's
        // next lines still run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return store->worker().running() == 0; }, 120000));
        QCoreApplication::processEvents();
    }

    QString picture(const QString& name, QSize size = {40, 30}) const
    {
        // One flat colour throughout: enough to convert, while background removal finds nothing in
        // it to cut out. The format follows the suffix of `name`.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        const QString path = files.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // A program standing in for the worker: it records its arguments by the
    // job's kind, then does what `body` says.
    QString fakeWorker(const QString& body) const
    {
        // The path is the same at each call, so a new script replaces the last one; make it once
        // the earlier job has ended.
        const QString script = files.path() + QStringLiteral("/fake-worker");
        // The arguments are written before `body` runs, one a line, so they are on disk even when
        // the body crashes or hangs. For a job started with "convert" as its first argument the
        // file is "arguments-convert".
        write(script, ("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + files.path() + "/arguments-$1\"\n" + body + "\n").toUtf8());
        // Without the execute right the script could not be started as a program.
        QFile(script).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return script;
    }

    QString recorded(const char* kind) const { return files.path() + QStringLiteral("/arguments-") + QLatin1String(kind); }

    QStringList recordedArguments(const char* kind) const
    {
        // Splitting at line ends means an argument that holds a line break would come back as two,
        // and an empty one would be dropped.
        QFile f(recorded(kind));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                           : QStringList();
    }

    QStringList ownedNames() const
    {
        QStringList list;
        for (const ShelfItem& i : store->items())
            if (i.isOwned())
                list.append(i.name);
        return list;
    }
};

TEST_F(ShelfMaking, ConvertedPicturesComeOntoTheShelfInTheEntriesOrderWithOneLogLine)
{
    open();
    for (const QString& path : {picture("a.png"), picture("b.png"), makeFile("broken.png", "junk"), picture("c.png")})
        store->addFile(fileUrl(path));
    store->addText(QStringLiteral("a text is no picture"));
    // The adds above were reported too; from here on the list holds what the job itself puts on
    // the shelf.
    added.clear();
    // The shelf lists the newest first; the job takes them as given.
    QList<ShelfItem> chosen = store->items();
    std::reverse(chosen.begin(), chosen.end());
    store->convert(chosen, ImageFormat::jpeg, std::nullopt, false);
    settle();
    // The text is not counted at all, while the broken picture counts as tried: a, b, broken and c
    // make 4, of which 3 come out.
    EXPECT_TRUE(log.contains("shelf", str("конвертировано 3 из 4")))
        << log.lines().join(QLatin1Char('\n')).toStdString();
    // Each result goes on top as it is added: the last one added is first.
    EXPECT_EQ(ownedNames(), (QStringList{"c.jpeg", "b.jpeg", "a.jpeg"}));
    EXPECT_EQ(added, (QList<Kind>{Kind::file, Kind::file, Kind::file}));
    const QString images = ShelfStore::ownDir(QStringLiteral("Images"));
    EXPECT_EQ(QDir(images).entryList(QDir::Files, QDir::Name), (QStringList{"a.jpeg", "b.jpeg", "c.jpeg"}));
}

TEST_F(ShelfMaking, TextsAloneOrFilesOfNoSuchTypeStartNothing)
{
    open();
    store->addText(QStringLiteral("t"));
    store->addFile(fileUrl(makeFile("a.zip", "PK")));
    store->convert(store->items(), std::nullopt, 800, false);
    store->makePDF(store->items());
    // The callback fails the test if it is called at all, even with 0.
    store->removeBackground(store->items(), [](int) { ADD_FAILURE() << "no completion without pictures"; });
    settle();
    // With no job started settle returns at once, so the empty log is what shows that nothing was
    // tried.
    EXPECT_TRUE(log.lines(QStringLiteral("shelf")).isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ShelfMaking, APdfIsToldOnlyOnceWrittenAndACutOutOfAFlatPictureIsNone)
{
    open();
    store->addFile(fileUrl(picture("flat.png", {120, 90})));
    // -1 tells a callback that never came from one that reports 0 pictures made.
    int cut = -1;
    store->removeBackground(store->items(), [&](int made) { cut = made; });
    store->makePDF({});
    settle();
    EXPECT_EQ(cut, 0);
    EXPECT_TRUE(log.contains("shelf", str("без фона 0 из 1")));

    store->addFile(fileUrl(makeFile("broken.pdf", "%PDF-1.4")));
    // The newest entry is first, so item(0) is the broken PDF and item(1) the flat picture.
    store->makePDF({item(0)});
    settle();
    // The colon matters: the success line has "PDF:", while the failure line goes on with other
    // words after "PDF" and does not match the filter.
    EXPECT_TRUE(log.lines(QStringLiteral("shelf")).filter(QStringLiteral("PDF:")).isEmpty());
    EXPECT_TRUE(log.contains("shelf", str("PDF не вышел: пропущено 1 из 1")));

    store->makePDF({item(0), item(1)});
    settle();
    // The broken PDF is skipped and the picture gives the one page, so a job with one usable
    // source still makes a document.
    EXPECT_TRUE(log.contains("shelf", str("PDF: ••• 1 стр. пропущено 1")))
        << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ownedNames(), QStringList{str("Документ (1 стр.).pdf")});
}

TEST_F(ShelfMaking, DocumentPhotosAskForWhiteWhenTheSettingIsOn)
{
    defaults->set(QStringLiteral("shelf.docWhite"), true);
    open();
    store->addFile(fileUrl(picture("face.png")));
    // The second store differs in its worker alone. It reads the shelf file the first one wrote
    // when the picture was added, so its items already hold face.png.
    ShelfStore::Services withFake = services();
    // The worker speaks in lines of one JSON object each: `source` 0 is the first picture given,
    // and `done` closes the job.
    withFake.worker = fakeWorker(QStringLiteral("echo '{\"event\":\"noFace\",\"source\":0}'\necho '{\"event\":\"done\"}'"));
    ShelfStore faked(withFake);
    std::optional<std::pair<int, int>> result;
    faked.docPhoto(faked.items(), *DocPhoto::withId(QStringLiteral("50x50")),
                   [&](int made, int noFace) { result = {made, noFace}; });
    // Waits for the callback itself, since the pair it brings is what is checked next.
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 60000));
    EXPECT_EQ(*result, std::make_pair(0, 1));
    const QStringList args = recordedArguments("docphoto");
    EXPECT_EQ(args.first(), QStringLiteral("docphoto"));
    EXPECT_TRUE(args.contains(QStringLiteral("--white")));
    // The source pictures follow the options on the command line.
    EXPECT_EQ(args.last(), files.path() + QStringLiteral("/face.png"));
    EXPECT_TRUE(log.contains("shelf", str("фото на документы 50x50 сделано 0 без лица 1")));
}

TEST_F(ShelfMaking, ACrashingOrHungWorkerIsAFailedJobLoggedAndItsEmptyFileRemoved)
{
    open();
    store->addFile(fileUrl(picture("a.png")));
    const QString reserved = files.path() + QStringLiteral("/reserved.jpeg");
    ShelfStore::Services crashing = services();
    // The script makes an empty file, reports its name as reserved and then kills itself: $$ is
    // the shell's own process id. That leaves the store with a name taken and no picture in it.
    crashing.worker = fakeWorker(QStringLiteral(": > '%1'\necho '{\"event\":\"reserved\",\"path\":\"%1\"}'\nkill -SEGV $$")
                                     .arg(reserved));
    ShelfStore faked(crashing);
    faked.convert(faked.items(), ImageFormat::jpeg, std::nullopt, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return faked.worker().running() == 0; }, 60000));
    EXPECT_TRUE(log.contains("shelf", str("задание convert не вышло: упало")));
    EXPECT_TRUE(log.contains("shelf", str("конвертировано 0 из 1")));
    EXPECT_FALSE(QFile::exists(reserved)) << "a name taken and never written is given back";

    // The crashed job left this record. With it gone, its return shows that the hung script is
    // running, and the clock is not moved before that.
    QFile::remove(recorded("convert"));
    ShelfStore::Services hung = services();
    // exec puts sleep in place of the shell in the same process, so stopping the worker stops the
    // sleep as well and leaves no child behind.
    hung.worker = fakeWorker(QStringLiteral("exec sleep 600"));
    ShelfStore stuck(hung);
    stuck.convert(stuck.items(), ImageFormat::jpeg, std::nullopt, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(recorded("convert")); }, 60000));
    // The silence is counted on the virtual clock: it moves on a stall's
    // length at a time until the job has stopped (once on an idle machine;
    // on a busy one the job may not have settled when the clock first moves).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            time.advance(ShelfWorker::stallSeconds + 1);
            return stuck.worker().running() == 0;
        },
        60000));
    EXPECT_TRUE(log.contains("shelf", str("задание convert молчит 120 с — остановлено")));

    ShelfStore::Services missing = services();
    // A program that cannot start must bring the count of running jobs back to 0 too, or the wait
    // below would time out.
    missing.worker = files.path() + QStringLiteral("/no-such-program");
    ShelfStore lost(missing);
    lost.convert(lost.items(), ImageFormat::jpeg, std::nullopt, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lost.worker().running() == 0; }, 60000));
    EXPECT_TRUE(log.contains("shelf", str("задание convert не вышло: не запустилось")));
}

TEST_F(ShelfMaking, CopyingPathsPutsOneALineAndTextsAloneLeaveTheClipboard)
{
    open();
    const QString a = makeFile("a b.txt");
    const QString b = makeFile("c.txt");
    store->addFile(fileUrl(a));
    store->addFile(fileUrl(b));
    store->addText(QStringLiteral("t"));
    store->copyPaths({item(0)});
    EXPECT_EQ(pasteboard.contents(), nullptr);
    // Handed over oldest first: a, b, then the text. The lines follow the order given, not the
    // shelf's, and the text adds none, not even an empty one.
    store->copyPaths({item(2), item(1), item(0)});
    ASSERT_NE(pasteboard.contents(), nullptr);
    EXPECT_EQ(pasteboard.contents()->text(), a + QLatin1Char('\n') + b);
}

} // namespace
