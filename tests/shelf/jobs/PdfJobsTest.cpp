#include "JobFixture.h"

#include "shelf/jobs/PdfJobs.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFile>

namespace {

using PdfJobsTest = JobFixture;

struct PageFacts {
    QSizeF size;
    int rotation = 0;
};

// Each page's media box and turn, as qpdf reads them back.
QList<PageFacts> pagesOf(const QString& path)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    QList<PageFacts> facts;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        const QPDFObjectHandle::Rectangle box = page.getMediaBox().getArrayAsRectangle();
        QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
        facts.append({{box.urx - box.llx, box.ury - box.lly}, rotate.isInteger() ? rotate.getIntValueAsInt() : 0});
    }
    return facts;
}

// The file with its first page turned by `degrees`.
void turnFirstPage(const QString& path, int degrees)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    QPDFPageDocumentHelper(pdf).getAllPages().front().rotatePage(degrees, false);
    const QString turned = path + QStringLiteral(".turned");
    const QByteArray name = QFile::encodeName(turned);
    QPDFWriter writer(pdf, name.constData());
    writer.write();
    QFile::remove(path);
    QFile::rename(turned, path);
}

TEST_F(PdfJobsTest, APdfOfThreePagesAndTwoPicturesMakesFivePagesNamedForTheirCount)
{
    const QStringList files{pdf("report.pdf", 3), picture("photo.jpg", {640, 480}), picture("scan.png", {100, 150}),
                            file("notes.zip", "PK")};
    PdfJobs::make(job(ShelfJob::Kind::makepdf, files), report);
    ASSERT_EQ(made(), QStringList{str("Документ (5 стр.).pdf")});
    EXPECT_EQ(of(ShelfJobEvent::Kind::output).first().pages, 5);
    EXPECT_EQ(of(ShelfJobEvent::Kind::skipped).size(), 1) << "the archive";
    const QList<PageFacts> pages = pagesOf(of(ShelfJobEvent::Kind::output).first().path);
    ASSERT_EQ(pages.size(), 5);
    EXPECT_EQ(pages[0].size, QSizeF(200, 300)) << "a PDF's pages unchanged";
    EXPECT_EQ(pages[3].size, QSizeF(640, 480)) << "a picture's page: a point per pixel";
    EXPECT_EQ(pages[4].size, QSizeF(100, 150));
}

TEST_F(PdfJobsTest, OneFileIsNamedAfterItAndAnUnreadablePdfIsSkipped)
{
    PdfJobs::make(job(ShelfJob::Kind::makepdf, {picture("IMG_1.png", {30, 40})}), report);
    EXPECT_EQ(made(), QStringList{"IMG_1.pdf"});
    events.clear();
    PdfJobs::make(job(ShelfJob::Kind::makepdf, {file("broken.pdf", "%PDF-1.4 nothing else")}), report);
    EXPECT_TRUE(made().isEmpty()) << "no page, no file";
    EXPECT_EQ(of(ShelfJobEvent::Kind::skipped).size(), 1);
    EXPECT_EQ(folderNames(), QStringList{"IMG_1.pdf"});
}

TEST_F(PdfJobsTest, TheBuilderTurnsPagesOnTopOfTheirOwnTurnAndKeepsItsOrder)
{
    const QString source = pdf("turned.pdf", 2);
    turnFirstPage(source, 90);
    const QString photo = picture("photo.png", {60, 40});
    ShelfJob build = job(ShelfJob::Kind::buildpdf, {source, photo});
    build.name = str("Счёт");
    build.pages = {{1, std::nullopt, 270}, {0, 1, 0}, {0, 0, 90}};
    PdfJobs::build(build, report);
    ASSERT_EQ(made(), QStringList{str("Счёт.pdf")});
    const QList<PageFacts> pages = pagesOf(of(ShelfJobEvent::Kind::output).first().path);
    ASSERT_EQ(pages.size(), 3);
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
    const Case cases[] = {
        {"../x", ".. x.pdf"},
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
    EXPECT_FALSE(QFile::exists(dir.path() + "/x.pdf"));
}

TEST_F(PdfJobsTest, PagesOfTheBuilderAreEveryPdfPageAndOnePerPicture)
{
    ShelfJob pages = job(ShelfJob::Kind::pages, {pdf("three.pdf", 3), picture("photo.jpg", {800, 400}),
                                                 file("broken.pdf", "%PDF-1.4")});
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
    EXPECT_FALSE(pictures[3].pdfIndex);
    EXPECT_EQ(pictures[3].image.size(), QSize(440, 220));
    EXPECT_EQ(of(ShelfJobEvent::Kind::skipped).size(), 1);
}

} // namespace
