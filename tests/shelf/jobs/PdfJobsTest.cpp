/*
 * Runs the PDF jobs on small files made in a temporary folder and judges them by the events they
 * report, with the PDFs that make and build write also read back through poppler. The fixture
 * gathers the events in one list, so a test that runs several jobs clears it before the next. The
 * output folder is not cleared between those runs, so a name used by an earlier job is taken for a
 * later one and gets a number. Sizes are compared as they are before a page's turn, apart from the
 * turn itself.
 */
#include "JobFixture.h"

#include "shelf/jobs/PdfJobs.h"

#include "shelf/jobs/PdfAssembly.h"

#include <QFile>

#include <unistd.h>

#include <poppler-qt6.h>

namespace {

using PdfJobsTest = JobFixture;

struct PageFacts {
    QSizeF size;
    int rotation = 0;
};

// Each page's size before its turn, and the turn, as poppler reads them back.
QList<PageFacts> pagesOf(const QString& path)
{
    // A file poppler cannot load gives a null document, which the loop's condition catches: the
    // caller then sees an empty list, and its check of the page count fails instead of a null
    // being followed.
    const std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(path);
    QList<PageFacts> facts;
    for (int i = 0; doc && i < doc->numPages(); ++i) {
        const std::unique_ptr<Poppler::Page> page = doc->page(i);
        // Poppler names the turn as an orientation, put here in degrees clockwise; Portrait is
        // what is left for 0.
        const int rotation = page->orientation() == Poppler::Page::Landscape    ? 90
                             : page->orientation() == Poppler::Page::UpsideDown ? 180
                             : page->orientation() == Poppler::Page::Seascape   ? 270
                                                                                 : 0;
        // pageSizeF has the turn already applied, so a quarter turn is undone here: a 200×300 page
        // turned by 90 is read as 300×200 and swapped back to 200×300.
        QSizeF size = page->pageSizeF();
        if (rotation % 180 != 0)
            size.transpose();
        facts.append({size, rotation});
    }
    return facts;
}

// The file with its first page turned by `degrees`.
void turnFirstPage(const QString& path, int degrees)
{
    // A failed ASSERT in this helper leaves only the helper; the test that called it runs on.
    PdfAssembly turned;
    const PdfAssembly::Source source = turned.open(path);
    for (int page = 0; page < turned.pageCount(source); ++page)
        ASSERT_TRUE(turned.append(source, page, page == 0 ? degrees : 0));
    // The new bytes are taken before the file is opened, because opening it truncates the very
    // file the pages were read from.
    const QByteArray bytes = turned.written();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST_F(PdfJobsTest, APdfOfThreePagesAndTwoPicturesMakesFivePagesNamedForTheirCount)
{
    // Three PDF pages and one for each picture make the 5 in the name; the zip adds no page and
    // ends as the one skipped file.
    const QStringList files{pdf("report.pdf", 3), picture("photo.jpg", {640, 480}), picture("scan.png", {100, 150}),
                            file("notes.zip", "PK")};
    PdfJobs::make(job(ShelfJob::Kind::makepdf, files), report);
    // An ASSERT, since the lines below take first() of the output events, which an empty list does
    // not have.
    ASSERT_EQ(made(), QStringList{str("Документ (5 стр.).pdf")});
    EXPECT_EQ(of(ShelfJobEvent::Kind::output).first().pages, 5);
    EXPECT_EQ(of(ShelfJobEvent::Kind::skipped).size(), 1) << "the archive";
    const QList<PageFacts> pages = pagesOf(of(ShelfJobEvent::Kind::output).first().path);
    ASSERT_EQ(pages.size(), 5);
    EXPECT_EQ(pages[0].size, QSizeF(200, 300)) << "a PDF's pages unchanged";
    // Indexes 0 to 2 are the PDF's pages, so the first picture is at 3: the order of the files is
    // the order of the pages.
    EXPECT_EQ(pages[3].size, QSizeF(640, 480)) << "a picture's page: a point per pixel";
    EXPECT_EQ(pages[4].size, QSizeF(100, 150));
}

TEST_F(PdfJobsTest, OneFileIsNamedAfterItAndAnUnreadablePdfIsSkipped)
{
    PdfJobs::make(job(ShelfJob::Kind::makepdf, {picture("IMG_1.png", {30, 40})}), report);
    EXPECT_EQ(made(), QStringList{"IMG_1.pdf"});
    // From here the events are those of the second job alone, but the folder still holds
    // IMG_1.pdf. That is why the last check expects just this name: an empty file left by the
    // failed job would show up beside it.
    events.clear();
    PdfJobs::make(job(ShelfJob::Kind::makepdf, {file("broken.pdf", "%PDF-1.4 nothing else")}), report);
    EXPECT_TRUE(made().isEmpty()) << "no page, no file";
    EXPECT_EQ(of(ShelfJobEvent::Kind::skipped).size(), 1);
    EXPECT_EQ(folderNames(), QStringList{"IMG_1.pdf"});
}

TEST_F(PdfJobsTest, TheBuilderTurnsPagesOnTopOfTheirOwnTurnAndKeepsItsOrder)
{
    const QString source = pdf("turned.pdf", 2);
    // Gives the first page a turn of its own, so that the turn asked of the builder has something
    // to add to.
    turnFirstPage(source, 90);
    const QString photo = picture("photo.png", {60, 40});
    ShelfJob build = job(ShelfJob::Kind::buildpdf, {source, photo});
    build.name = str("Счёт");
    // Each entry is the index of a file, the page in it (none for a picture) and the turn to add.
    // This asks for the photo first, then the PDF's second page, then its first, so both the files
    // and the pages are out of their natural order.
    build.pages = {{1, std::nullopt, 270}, {0, 1, 0}, {0, 0, 90}};
    PdfJobs::build(build, report);
    ASSERT_EQ(made(), QStringList{str("Счёт.pdf")});
    const QList<PageFacts> pages = pagesOf(of(ShelfJobEvent::Kind::output).first().path);
    ASSERT_EQ(pages.size(), 3);
    // The size before the turn: the page is 60×40 even though it is shown turned by 270.
    EXPECT_EQ(pages[0].size, QSizeF(60, 40));
    EXPECT_EQ(pages[0].rotation, 270);
    EXPECT_EQ(pages[1].rotation, 0);
    EXPECT_EQ(pages[2].rotation, 180) << "90 of its own and 90 more";
}

TEST_F(PdfJobsTest, TheBuildersNameStaysInsideThePdfFolder)
{
    const QString photo = picture("p.png", {10, 10});
    struct Case {
        QString typed;
        QString file;
    };
    // The rows share one folder and depend on their order. Three of them come to the name
    // Документ, two because nothing visible is left of what was typed, and they get no number, 2
    // and 3 in turn. In "../x" the leading dots go and the slash becomes a space, which leaves "
    // x".
    const Case cases[] = {
        {"../x", " x.pdf"},
        {"a/b", "a b.pdf"},
        {"  \t", str("Документ.pdf")},
        {"///", str("Документ 2.pdf")},
        {str(" Счёт "), str(" Счёт .pdf")},
        {str("Документ"), str("Документ 3.pdf")},
    };
    for (const Case& c : cases) {
        events.clear();
        ShelfJob build = job(ShelfJob::Kind::buildpdf, {photo});
        build.name = c.typed;
        build.pages = {{0, std::nullopt, 0}};
        PdfJobs::build(build, report);
        EXPECT_EQ(made(), QStringList{c.file}) << c.typed.toStdString();
    }
    // The test's own folder is the parent of the output folder, where "../x" would lead if taken
    // as a path.
    EXPECT_FALSE(QFile::exists(dir.path() + "/x.pdf"));
}

// A name longer than the file system takes made no file at all: it is cut
// where a character ends, its number and ".pdf" kept, to 240 bytes (255 a
// name here, less what the file being written carries beside it).
TEST_F(PdfJobsTest, ATooLongNameIsCutWhereACharacterEndsAndKeepsItsExtension)
{
    // pathconf asks about a path that exists, and no job has made the output folder yet.
    QDir().mkpath(outFolder());
    if (::pathconf(QFile::encodeName(outFolder()).constData(), _PC_NAME_MAX) != 255)
        GTEST_SKIP() << "the cases count on names of at most 255 bytes";
    const QString photo = picture("p.png", {10, 10});
    const auto times = [this](const char* utf8, int n) { return str(utf8).repeated(n); };
    struct Case {
        const char* what;
        QString typed;
        QString file;
    };
    // Of the 240 bytes ".pdf" takes 4, which leaves 236: 118 Cyrillic letters of two bytes each.
    // With " 2" there are 234 left, so 117 letters; that row needs the one before it to have taken
    // the name. The emoji has four bytes, and 234 + 4 is over 236, so it goes; the accented letter
    // is two and two, and 233 + 4 is over as well. A single letter under too many marks cannot go
    // whole, so it keeps 117 marks: 2 + 234 bytes.
    const Case cases[] = {
        {"126 Cyrillic letters", times("ж", 126), times("ж", 118) + ".pdf"},
        {"141, as pasted", times("щ", 141), times("щ", 118) + ".pdf"},
        {"the same again: room for its number", times("щ", 141), times("щ", 117) + " 2.pdf"},
        {"exactly at the limit", times("a", 236), times("a", 236) + ".pdf"},
        {"a byte over", times("b", 237), times("b", 236) + ".pdf"},
        {"an emoji at the edge goes whole", times("c", 234) + str("😀"), times("c", 234) + ".pdf"},
        {"an accented letter at the edge goes whole", times("d", 233) + str("е\u0301"), times("d", 233) + ".pdf"},
        {"one letter under more marks than fit", str("а") + times("\u0301", 200), str("а") + times("\u0301", 117) + ".pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        ShelfJob build = job(ShelfJob::Kind::buildpdf, {photo});
        build.name = c.typed;
        build.pages = {{0, std::nullopt, 0}};
        PdfJobs::build(build, report);
        ASSERT_EQ(made(), QStringList{c.file});
        // The limit is counted in encoded bytes, not in the characters of the QString.
        EXPECT_LE(QFile::encodeName(c.file).size(), 240);
        // The right name alone is not enough, as an empty file could hold it too.
        EXPECT_TRUE(QFileInfo(outFolder() + '/' + c.file).size() > 0) << "written whole";
    }
}

TEST_F(PdfJobsTest, PagesOfTheBuilderAreEveryPdfPageAndOnePerPicture)
{
    ShelfJob pages = job(ShelfJob::Kind::pages, {pdf("three.pdf", 3), picture("photo.jpg", {800, 400}),
                                                 file("broken.pdf", "%PDF-1.4")});
    // The longer side of each picture in pixels: the 200×300 pages come out 440 high, and the
    // 800×400 photo becomes 440×220.
    pages.size = 440;
    PdfJobs::pages(pages, report);
    const QList<ShelfJobEvent> pictures = of(ShelfJobEvent::Kind::picture);
    ASSERT_EQ(pictures.size(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pictures[i].source, 0);
        EXPECT_EQ(pictures[i].pdfIndex, i);
        EXPECT_EQ(pictures[i].image.height(), 440);
    }
    EXPECT_EQ(pictures[0].image.pixelColor(50, 50), QColor(Qt::red));
    EXPECT_EQ(pictures[3].source, 1);
    // No index at all, rather than 0, tells a picture from the first page of a PDF.
    EXPECT_FALSE(pictures[3].pdfIndex);
    EXPECT_EQ(pictures[3].image.size(), QSize(440, 220));
    EXPECT_EQ(of(ShelfJobEvent::Kind::skipped).size(), 1);
}

// Quick Look's page: the one page asked for, fitted, with the page count;
// nothing but "skipped" for a page beyond the end or a file poppler cannot read.
TEST_F(PdfJobsTest, ALookIsTheOnePageAskedWithThePageCount)
{
    const QString three = pdf("three.pdf", 3);
    struct Case {
        const char* name;
        QString file;
        int page;
        bool drawn;
    };
    // Pages count from 0, so 2 is the last of three and 3 is already beyond the end. The photo is
    // a sound file, yet it is skipped like the broken one: a look draws PDF pages only.
    const Case cases[] = {
        {"the last page", three, 2, true},
        {"beyond the end", three, 3, false},
        {"a broken PDF", file("broken.pdf", "%PDF-1.4"), 0, false},
        {"a picture", picture("photo.jpg", {80, 40}), 0, false},
    };
    for (const Case& c : cases) {
        events.clear();
        ShelfJob look = job(ShelfJob::Kind::look, {c.file});
        look.size = 300;
        look.pages = {{0, c.page, 0}};
        PdfJobs::look(look, report);
        const QList<ShelfJobEvent> pictures = of(ShelfJobEvent::Kind::picture);
        // Each case ends in exactly one event of the two kinds, a picture or a skip, so whoever
        // asked is not left without an answer.
        ASSERT_EQ(pictures.size(), c.drawn ? 1 : 0) << c.name;
        EXPECT_EQ(of(ShelfJobEvent::Kind::skipped).size(), c.drawn ? 0 : 1) << c.name;
        if (c.drawn) {
            EXPECT_EQ(pictures[0].pdfIndex, c.page);
            EXPECT_EQ(pictures[0].pages, 3);
            EXPECT_EQ(pictures[0].image.height(), 300) << "fitted to its longer side";
            EXPECT_EQ(ShelfJobEvent::fromLine(pictures[0].toLine())->pages, 3) << "the count goes over the wire";
        }
    }
}

} // namespace
