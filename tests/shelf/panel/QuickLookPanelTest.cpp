/*
 * Steps a preview window through pictures, PDFs, texts and other files with simulated keys and
 * checks what it then shows. PDF pages come from a worker some time after they are asked for, so
 * the tests wait until no job is running before they look at a page. The expected page is drawn
 * directly in the test's process at the preview's pixel size, which allows an exact comparison of
 * images. The last test checks the window's placement and flags and needs no worker.
 */
#include "shelf/panel/QuickLookPanel.h"

#include "shelf/jobs/PdfPages.h"
#include "shelf/store/ShelfWorker.h"
#include "support/LogCapture.h"
#include "support/VirtualTime.h"

#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Quick Look over files of each kind, its PDF pages drawn by this build's
// worker program.
class QuickLookPanelTest : public ::testing::Test {
protected:
    LogCapture log;
    VirtualTime time;
    ShelfWorker worker{QStringLiteral(KESTROVA_SHELF_JOBS), time};
    QTemporaryDir folder;
    // Declared after the worker, so it is destroyed before the worker it was given.
    QuickLookPanel preview;

    QuickLookPanelTest() { preview.setWorker(&worker); }

    // A PDF whose pages say "один", "два", … in turn.
    QString pdf(const QString& name, const QStringList& pages) const
    {
        const QString path = folder.filePath(name);
        QPdfWriter writer(path);
        // Destroyed before the writer, which ends the painting, so the PDF is complete by the time
        // the caller has the path.
        QPainter painter(&writer);
        QFont font = painter.font();
        font.setPointSize(72);
        painter.setFont(font);
        for (qsizetype i = 0; i < pages.size(); ++i) {
            // A new writer already stands on its first page. A break is needed only between pages,
            // so four strings give four pages, not five.
            if (i > 0)
                writer.newPage();
            painter.drawText(400, 1200, pages[i]);
        }
        return path;
    }

    QString file(const QString& name, const QByteArray& content) const
    {
        const QString path = folder.filePath(name);
        // Leaving the function closes the file and flushes what was written, so the caller can
        // read it at once.
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path;
    }

    // The page jobs under way have ended.
    void drawn() { ASSERT_TRUE(QTest::qWaitFor([&] { return worker.running() == 0; }, 60000)); }

    // Page `index` of `path` as poppler draws it for the preview's room.
    QImage poppler(const QString& path, int index) const
    {
        // The side is scaled by the device pixel ratio because the picture is measured in device
        // pixels. Both this image and the shown one are converted to the same format, since images
        // of different formats do not compare equal.
        return PdfPages::picture(path, index, int(QuickLookPanel::side * preview.devicePixelRatioF()))
            .convertToFormat(QImage::Format_ARGB32);
    }

    QImage shown() const { return preview.picture().convertToFormat(QImage::Format_ARGB32); }
};

TEST_F(QuickLookPanelTest, ShowsPicturesPdfPagesTextsAndIconsAndStepsThroughThem)
{
    const QString png = folder.filePath(QStringLiteral("кот.png"));
    QImage big(3000, 1500, QImage::Format_RGB32);
    big.fill(Qt::red);
    ASSERT_TRUE(big.save(png));
    const QString report = pdf(QStringLiteral("отчёт.pdf"), {QStringLiteral("один"), QStringLiteral("два")});
    // Seven characters, 13 bytes in UTF-8, repeated 20000 times: a text of about 260 KB.
    const QString text = file(QStringLiteral("список.txt"), QByteArray("молоко\n").repeated(20000));
    const QString binary = file(QStringLiteral("data.bin"), QByteArray(64, '\0'));

    preview.setUrls({QUrl::fromLocalFile(png), QUrl::fromLocalFile(report), QUrl::fromLocalFile(text),
                     QUrl::fromLocalFile(binary)});
    preview.showItem(0);
    preview.show();
    EXPECT_EQ(preview.content(), QuickLookPanel::Content::picture);
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("кот.png (1 из 4)"));

    // Right goes to the next file, while Down below goes to the next page within the PDF.
    QTest::keyClick(&preview, Qt::Key_Right);
    drawn();
    EXPECT_EQ(preview.content(), QuickLookPanel::Content::picture);
    EXPECT_EQ(preview.pageCount(), 2);
    QTest::keyClick(&preview, Qt::Key_Down);
    EXPECT_EQ(preview.page(), 1);
    drawn();
    QTest::keyClick(&preview, Qt::Key_Down);
    EXPECT_EQ(preview.page(), 1) << "the last page";
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("отчёт.pdf — стр. 2 из 2 (2 из 4)"));
    EXPECT_EQ(shown(), poppler(report, 1));

    QTest::keyClick(&preview, Qt::Key_Right);
    EXPECT_EQ(preview.content(), QuickLookPanel::Content::text);
    // The PDF was left on page index 1; the next file starts from 0 again.
    EXPECT_EQ(preview.page(), 0);
    QTest::keyClick(&preview, Qt::Key_Right);
    EXPECT_EQ(preview.content(), QuickLookPanel::Content::icon);
    QTest::keyClick(&preview, Qt::Key_Right);
    EXPECT_EQ(preview.index(), 3) << "the last file";

    // It paints each without trouble.
    QImage canvas(preview.size(), QImage::Format_ARGB32);
    preview.render(&canvas);
    QTest::keyClick(&preview, Qt::Key_Escape);
    EXPECT_FALSE(preview.isVisible());
}

// The worker draws the pages the app used to draw itself: the same pixels.
// Steps taken faster than the pages are drawn run one job at a time and end
// on the page asked for last.
TEST_F(QuickLookPanelTest, PdfPagesAreDrawnOneJobAtATimeAndEndOnTheLastPageAsked)
{
    const QString report = pdf(QStringLiteral("отчёт.pdf"),
                               {QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три"), QStringLiteral("четыре")});
    preview.setUrls({QUrl::fromLocalFile(report)});
    preview.showItem(0);
    preview.show();
    EXPECT_EQ(preview.content(), QuickLookPanel::Content::none) << "blank until the page comes";
    drawn();
    ASSERT_EQ(preview.pageCount(), 4);
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("отчёт.pdf — стр. 1 из 4"));
    EXPECT_EQ(shown(), poppler(report, 0));

    // Goes from the first page to the fourth without waiting for a drawing, and checks after each
    // key that the requests have not started jobs side by side.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(&preview, Qt::Key_PageDown);
        EXPECT_LE(worker.running(), 1);
    }
    // The title follows the keys at once and names page 4 whether or not its picture has come.
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("отчёт.pdf — стр. 4 из 4"));
    // Waits for the picture as well as for the idle worker, because having no job running does not
    // by itself prove that the last page asked for is on show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker.running() == 0 && shown() == poppler(report, 3); }, 60000));

    // Another file while a page is being drawn: that page is dropped.
    const QString other = pdf(QStringLiteral("письмо.pdf"), {QStringLiteral("привет")});
    preview.setUrls({QUrl::fromLocalFile(report), QUrl::fromLocalFile(other)});
    preview.showItem(0);
    // Pressed straight after the first PDF was asked for, with no wait, so a late page of that
    // file must not replace the letter's.
    QTest::keyClick(&preview, Qt::Key_Right);
    drawn();
    EXPECT_EQ(preview.pageCount(), 1);
    EXPECT_EQ(shown(), poppler(other, 0));
}

// A file named and started as a PDF that no page can be drawn from shows
// its icon, not an empty window.
TEST_F(QuickLookPanelTest, APdfThatCannotBeDrawnShowsItsIcon)
{
    // Starts with a PDF header but has no usable body, so its kind is recognised and only the
    // drawing fails.
    const QString broken = file(QStringLiteral("сломан.pdf"), QByteArray("%PDF-1.4\n1 0 obj garbage"));
    preview.setUrls({QUrl::fromLocalFile(broken)});
    preview.showItem(0);
    drawn();
    EXPECT_EQ(preview.content(), QuickLookPanel::Content::icon);
    EXPECT_EQ(preview.pageCount(), 0);
}

} // namespace

namespace {

TEST(QuickLookPlacement, CentredUnderThePanelFramelessAndKeptOnTheScreen)
{
    // Centred under the first panel: x = 710 + 250 - 296 = 664 and y = 160 + 8 = 168. The second
    // would start at 150 - 296 = -146 and is moved to 0. The third would reach 768 + 592 = 1360,
    // below the screen's 1080, so it moves up to 1080 - 592 = 488.
    const QSize size(592, 592);
    const QRect screen(0, 0, 1920, 1080);
    const struct {
        const char* name;
        QRect panel;
        QPoint corner;
    } cases[]{{"under a centred panel", {710, 0, 500, 160}, {664, 168}},
              {"pushed in from the left edge", {0, 0, 300, 160}, {0, 168}},
              {"pushed up from the bottom", {710, 600, 500, 160}, {664, 488}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuickLookPanel::frameUnder(c.panel, screen, size), QRect(c.corner, size));
    }
    QuickLookPanel preview;
    EXPECT_TRUE(preview.windowFlags().testFlag(Qt::FramelessWindowHint));
    // The window type shares its bits with other flags, such as the frameless one, so the mask is
    // applied before comparing.
    EXPECT_EQ(preview.windowFlags() & Qt::WindowType_Mask, Qt::Tool) << "the panel's own, not a window of its own";
}

} // namespace
