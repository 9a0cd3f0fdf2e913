/*
 * Tests putting a PDF together from pages at three levels: the page model alone, the job made from
 * it, and the window working through the shelf store and its worker. The model holds the order,
 * turns and name; the job lists files and refers to them by index; the window shows a cell for
 * each page and starts the build. Opening and building finish after the call that starts them, so
 * the window tests wait, up to 120 s, before they look.
 */
#include "ShelfFixture.h"

#include "shelf/pdf/PDFBuilder.h"
#include "shelf/pdf/PDFBuilderModel.h"
#include "shelf/pdf/PDFBuilderView.h"
#include "shelf/pdf/PDFPageCell.h"

#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>

namespace {

// Each call draws a new id, so two pages of one file stay distinct. Without an index the page
// stands for a picture, not for a page of a PDF.
PDFBuilderPage page(const char* file, std::optional<int> index = std::nullopt)
{
    return {QUuid::createUuid(), QString::fromUtf8(file), index, 0, {}};
}

QStringList order(const PDFBuilderModel& model)
{
    QStringList files;
    for (const PDFBuilderPage& p : model.pages())
        files.append(p.file);
    return files;
}

TEST(PDFBuilderModel, DraggingAPageOverAnotherTakesItsPlaceAtOnce)
{
    PDFBuilderModel model({page("1"), page("2"), page("3"), page("4")}, QStringLiteral("Документ"));
    // Looks the id up at the moment of the call, so the number means the page's present place, not
    // the one it started in.
    const auto id = [&](int i) { return model.pages().at(i).id; };
    QSignalSpy changes(&model, &PDFBuilderModel::pagesChanged);
    model.dragOver(id(2), id(0));
    EXPECT_EQ(order(model), (QStringList{"3", "1", "2", "4"})) << "the third over the first goes to the front";
    // The order is now 3, 1, 2, 4, so this drags "3" over "2". It takes index 2, the target's
    // place, and so lands behind the target; a page dragged towards the front lands before it.
    model.dragOver(id(0), id(2));
    EXPECT_EQ(order(model), (QStringList{"1", "2", "3", "4"})) << "the first over the third goes third";
    model.dragOver(id(1), id(1));
    model.dragOver(QUuid(), id(1));
    model.dragOver(QUuid::createUuid(), id(1));
    EXPECT_EQ(changes.size(), 2) << "over itself, with nothing dragged or unknown: nothing";
}

TEST(PDFBuilderModel, FourTurnsBringAPageBackAndRemovingTakesItOut)
{
    PDFBuilderModel model({page("a.pdf", 0), page("b.png")});
    const QUuid first = model.pages().first().id;
    for (const int expected : {90, 180, 270, 0}) {
        model.rotate(first);
        EXPECT_EQ(model.pages().first().rotation, expected);
    }
    model.rotate(QUuid::createUuid());
    model.remove(first);
    EXPECT_EQ(order(model), QStringList{"b.png"});
}

TEST(PDFBuilderModel, TheBuildJobNamesEachFileOnceWithItsPagesInOrder)
{
    PDFBuilderModel model({page("/a.pdf", 2), page("/b.png"), page("/a.pdf", 0)}, QStringLiteral(" Счёт "));
    model.rotate(model.pages().at(2).id);
    const ShelfJob job = PDFBuilder::buildJob(model, QStringLiteral("/data/PDF"));
    EXPECT_EQ(job.kind, ShelfJob::Kind::buildpdf);
    EXPECT_EQ(job.files, (QStringList{"/a.pdf", "/b.png"}));
    // The fields are the index into files, the page within the PDF and the turn. Both pages of
    // /a.pdf point at file 0, and the third entry carries the 90 degrees from the single turn
    // above. The picture has no page index.
    EXPECT_EQ(job.pages, (QList<ShelfJobPage>{{0, 2, 0}, {1, std::nullopt, 0}, {0, 0, 90}}));
    // The job carries the name exactly as typed, spaces included.
    EXPECT_EQ(job.name, QStringLiteral(" Счёт "));
    EXPECT_EQ(job.folder, QStringLiteral("/data/PDF"));
}

class PDFBuilderWindow : public ShelfFixture {
protected:
    QString threePages() const
    {
        const QString path = files.path() + QStringLiteral("/Отчёт.pdf");
        QPdfWriter writer(path);
        // At 72 dots per inch one painter unit is one point, so the 200 by 300 rectangle below
        // fills the page exactly.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(200, 300), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins({0, 0, 0, 0});
        QPainter painter(&writer);
        for (const QColor color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
            // The writer starts with a page already open, so a new one is needed before each
            // colour except the first.
            if (color != Qt::red)
                writer.newPage();
            painter.fillRect(QRectF(0, 0, 200, 300), color);
        }
        return path;
    }

    QString photo(const QString& name) const
    {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::darkMagenta);
        const QString path = files.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(image.save(path));
        return path;
    }

    void waitForWindow(PDFBuilder& builder)
    {
        // show() may return before there is a window, so this polls for it while events keep
        // running.
        ASSERT_TRUE(QTest::qWaitFor([&] { return builder.window() != nullptr; }, 120000));
    }
};

TEST_F(PDFBuilderWindow, APdfAndAPhotoOpenAsFourNumberedPagesNamedDocument)
{
    open();
    store->addFile(fileUrl(photo("photo.jpg")));
    store->addFile(fileUrl(threePages()));
    PDFBuilder builder(*store);
    // The store puts the newest entry first, so item(0) is the PDF and item(1) the photo. Three
    // PDF pages and one picture make the four cells.
    builder.show({item(0), item(1)});
    waitForWindow(builder);
    PDFBuilderView& window = *builder.window();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Собрать PDF"));
    EXPECT_EQ(window.nameField()->text(), QStringLiteral("Документ"));
    EXPECT_EQ(window.countLabel()->text(), QStringLiteral("4 стр."));
    const QList<PDFPageCell*> cells = window.cells();
    ASSERT_EQ(cells.size(), 4);
    EXPECT_EQ(cells[0]->page().pdfIndex, 0) << "the PDF chosen first comes first";
    EXPECT_FALSE(cells[3]->page().pdfIndex);
    EXPECT_EQ(cells[0]->page().thumb.deviceIndependentSize().height(), 220) << "220 points at scale 2";
    // The page is 200 by 300, so a height of 220 gives a width of about 146.7. At scale 2 one
    // pixel is half a point, which is the slack allowed here.
    EXPECT_NEAR(cells[0]->page().thumb.deviceIndependentSize().width(), 220.0 * 2 / 3, 0.5);
    window.resize(640, 460);
    // Leaves a picture of the window to look at. No check depends on it.
    QDir().mkpath(QStringLiteral("renders"));
    window.grab().save(QStringLiteral("renders/shelf-pdf-builder.png"));

    // Every page gone: nothing to build, but the window can still be closed.
    for (PDFPageCell* cell : cells)
        builder.model()->remove(cell->page().id);
    EXPECT_FALSE(window.buildButton()->isEnabled());
    window.cancelButton()->click();
    EXPECT_EQ(builder.window(), nullptr);
}

TEST_F(PDFBuilderWindow, BuildingPutsTheDocumentOnTheShelfAndAFailedBuildKeepsTheWindow)
{
    open();
    const QString gone = photo("gone.png");
    store->addFile(fileUrl(gone));
    PDFBuilder builder(*store);
    builder.show({item(0)});
    waitForWindow(builder);
    // A single picture lends the document its base name, whereas several entries together get
    // Документ.
    EXPECT_EQ(builder.window()->nameField()->text(), QStringLiteral("gone"));
    // A name that looks like a path upwards. It must survive the failed build unchanged and still
    // not take the finished file out of its folder.
    builder.model()->setName(QStringLiteral("../Счёт"));
    builder.model()->rotate(builder.model()->pages().first().id);

    // The only picture deleted after the window opened: nothing is written.
    QFile::copy(gone, gone + QStringLiteral(".kept"));
    QFile::remove(gone);
    builder.window()->buildButton()->click();
    // An idle worker alone does not show that the window has taken in the result. The button being
    // enabled again does.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->worker().running() == 0 && builder.window()->buildButton()->isEnabled(); }, 120000));
    EXPECT_TRUE(log.contains("shelf", QString::fromUtf8("PDF не собран: страницы не прочитались")));
    ASSERT_NE(builder.window(), nullptr) << "the pages and the name stay for another try";
    EXPECT_EQ(builder.window()->failureLabel()->text(), QString::fromUtf8("PDF не собран: страницы не прочитались"))
        << "the window says why, not only the log";
    EXPECT_FALSE(builder.window()->failureLabel()->isHidden());
    EXPECT_EQ(builder.window()->nameField()->text(), QStringLiteral("../Счёт"));
    EXPECT_EQ(builder.model()->pages().size(), 1);

    // With the picture back in place the same window builds from the pages and name it kept, and
    // success closes it.
    QFile::rename(gone + QStringLiteral(".kept"), gone);
    builder.window()->buildButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return builder.window() == nullptr; }, 120000));
    EXPECT_TRUE(log.contains("shelf", QString::fromUtf8("PDF собран: ••• 1 стр.")));
    // The two dots are gone and the slash has become the leading space, so the file stays in the
    // folder checked below.
    EXPECT_EQ(item(0).name, QString::fromUtf8(" Счёт.pdf"));
    EXPECT_TRUE(item(0).isOwned());
    EXPECT_EQ(QFileInfo(*item(0).path).absolutePath(), ShelfStore::ownDir(QStringLiteral("PDF")));
}

TEST_F(PDFBuilderWindow, EntriesWithoutAPageOpenNoWindowAndLeaveTheOpenOneAlone)
{
    open();
    store->addFile(fileUrl(photo("a.png")));
    store->addFile(fileUrl(makeFile("notes.txt", "text")));
    PDFBuilder builder(*store);
    // The text file was added last and is item(0), so item(1) is the picture, which does open a
    // window.
    builder.show({item(1)});
    waitForWindow(builder);
    PDFBuilderView* first = builder.window();
    builder.show({item(0)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->worker().running() == 0; }, 120000));
    // Delivers whatever the finished job has queued, so a late replacement of the window would be
    // seen by the check below.
    QCoreApplication::processEvents();
    EXPECT_EQ(builder.window(), first);
}

} // namespace
