/*
 * Checks background removal and document photos, mainly on pictures painted here, whose colours
 * and coordinates tell what the right result is. A case saves its pictures, names them in a
 * ShelfJob and runs it, then reads the reported events and the written files. The face finder is
 * handed in from outside, so cropping can be tested with boxes set by hand, while one case runs
 * the Haar cascade on a photograph. Events pile up from run to run, so a case that runs a job
 * again clears them first.
 */
#include "JobFixture.h"

#include "shelf/jobs/CutOut.h"
#include "shelf/jobs/DocPhotos.h"
#include "shelf/jobs/FaceDetector.h"
#include "shelf/jobs/HaarFaceDetector.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <cmath>

namespace {

using CutOutTest = JobFixture;
using DocPhotosTest = JobFixture;

// Faces as a test sets them.
class FakeFaces final : public FaceDetector {
public:
    // Returned as they stand for whatever image is given, so a case changes them before the next
    // run to get another answer.
    QList<QRectF> found;
    QList<QRectF> faces(const QImage&) override { return found; }
};

// The radius is a quarter of the height. At 320 × 240 the disc reaches from 100 to 220 across and
// from 60 to 180 down, which decides the pixels probed below.
QImage discOnGround(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0xE8, 0xE0, 0xC8));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xC0, 0x20, 0x30));
    painter.drawEllipse(QPointF(size.width() / 2.0, size.height() / 2.0), size.height() / 4.0, size.height() / 4.0);
    return image;
}

// A portrait: a light face on a dark body, on a blue ground.
QImage portrait(QSize size, QRectF face)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x40, 0x70, 0xC0));
    QPainter painter(&image);
    // The body is twice as wide as the face, centred under it, and runs past the lower edge, where
    // the painter clips it.
    painter.fillRect(QRectF(face.left() - face.width() / 2, face.bottom(), face.width() * 2, size.height()),
                     QColor(0x30, 0x30, 0x30));
    painter.fillRect(face, QColor(0xE0, 0xB0, 0x90));
    return image;
}

TEST_F(CutOutTest, ADiscOnAPlainGroundComesOutAloneAndAFlatPictureGivesNothing)
{
    const QImage disc = discOnGround({320, 240});
    const std::optional<QImage> cut = CutOut::subject(disc);
    ASSERT_TRUE(cut);
    // The ground is made transparent and not cropped away, so a pixel keeps its coordinates in the
    // result.
    EXPECT_EQ(cut->size(), disc.size());
    EXPECT_EQ(qAlpha(cut->pixel(160, 120)), 255) << "the disc stays";
    EXPECT_EQ(cut->pixelColor(160, 120).rgb(), QColor(0xC0, 0x20, 0x30).rgb());
    EXPECT_EQ(qAlpha(cut->pixel(5, 5)), 0) << "the ground goes";
    // Straight above the disc, 40 pixels clear of its top at 60.
    EXPECT_EQ(qAlpha(cut->pixel(160, 20)), 0);

    QImage flat(200, 150, QImage::Format_RGB32);
    flat.fill(QColor(0x80, 0x80, 0x80));
    EXPECT_FALSE(CutOut::subject(flat));

    // Two pictures go in and one file comes out: the flat one yields no file and does not disturb
    // the other.
    ShelfJob both = job(ShelfJob::Kind::cutout, {save("disc.png", disc), save("flat.png", flat)});
    CutOut::run(both, report);
    EXPECT_EQ(made(), QStringList{str("disc без фона.png")});
    look("cutout", QImage(outFolder() + str("/disc без фона.png")));
}

TEST_F(DocPhotosTest, EachFormatHasItsPixelSizeAt600Dpi)
{
    struct Case {
        const char* id;
        QSize pixels;
    };
    // At 600 dots to the inch a millimetre is 23.62 pixels, so 35 gives 826.8, rounded to 827. The
    // square format does not follow from its id: 50 mm would be 1181 pixels, while 1200 is exactly
    // two inches.
    for (const Case c : {Case{"35x45", {827, 1063}}, Case{"30x40", {709, 945}}, Case{"50x50", {1200, 1200}}}) {
        const auto format = DocPhoto::withId(QString::fromLatin1(c.id));
        ASSERT_TRUE(format) << c.id;
        EXPECT_EQ(format->pixels(), c.pixels) << c.id;
    }
    EXPECT_EQ(DocPhoto::all().size(), 3);
}

TEST_F(DocPhotosTest, TheTallestFaceIsCroppedIntoEveryFormatAt600DpiAndZeroHeightBoxesAreSkipped)
{
    EXPECT_EQ(DocPhotos::tallest({QRectF(0, 0, 50, 50), QRectF(10, 10, 40, 60), QRectF(20, 20, 30, 60)}),
              QRectF(10, 10, 40, 60))
        << "of equally tall boxes the first";
    // The scale of the crop divides by the height of the face, so a box without height cannot
    // serve, even when it comes first and is the widest.
    EXPECT_EQ(DocPhotos::tallest({QRectF(0, 0, 90, 0), QRectF(5, 5, 10, 10)}), QRectF(5, 5, 10, 10));
    EXPECT_FALSE(DocPhotos::tallest({QRectF(0, 0, 90, 0)}));

    const QRectF face(260, 150, 120, 160);
    const QString group = save("group.png", portrait({640, 640}, face));
    FakeFaces faces;
    faces.found = {QRectF(40, 40, 50, 60), face, QRectF(500, 100, 200, 0)};
    for (const DocPhoto& format : DocPhoto::all()) {
        // Without this the count of made files below would include the photos of the earlier
        // formats.
        events.clear();
        ShelfJob photos = job(ShelfJob::Kind::docphoto, {group});
        photos.docPhoto = format.id;
        DocPhotos::run(photos, report, faces);
        ASSERT_EQ(made().size(), 1) << format.id.toStdString();
        const QString made = of(ShelfJobEvent::Kind::output).first().path;
        EXPECT_EQ(QFileInfo(made).fileName(), str("group на документы ") + format.id + ".jpg");
        QImageReader reader(made);
        const QImage photo = reader.read();
        EXPECT_EQ(photo.size(), format.pixels()) << format.id.toStdString();
        // The density is stored as whole dots per metre: 600 to the inch becomes 23622, which
        // turns back into 599.999, hence the rounding.
        EXPECT_EQ(std::lround(photo.dotsPerMeterX() * 0.0254), 600);
        EXPECT_EQ(std::lround(photo.dotsPerMeterY() * 0.0254), 600);
        // The face (the big box) is centred across; its top sits where the
        // format puts the crown less the 0.45 of a face above the box.
        const double scale = format.pixels().height() / (face.height() * 1.45 / format.head);
        const int faceTop = int(format.top * format.pixels().height() + face.height() * 0.45 * scale);
        const QColor skin = photo.pixelColor(photo.width() / 2, faceTop + 10);
        // The tolerance of 12 allows for JPEG loss. The ground and the body, with reds of 0x40 and
        // 0x30, stay far outside it, so a misplaced crop fails.
        EXPECT_NEAR(skin.red(), 0xE0, 12) << format.id.toStdString();
        EXPECT_NEAR(skin.blue(), 0x90, 12) << format.id.toStdString();
        if (format.id == QLatin1String("35x45"))
            look("docphoto", photo);
    }
}

TEST_F(DocPhotosTest, AFaceNearTheEdgeIsPaddedWithWhiteAndAPictureWithoutOneIsCounted)
{
    // The face touches the left edge and the crop is centred on it, so the crop's left part lies
    // outside the picture.
    const QRectF face(0, 20, 80, 100);
    const QString edge = save("edge.png", portrait({400, 300}, face));
    const QString empty = save("empty.png", discOnGround({100, 100}));
    FakeFaces faces;
    faces.found = {face};
    ShelfJob photos = job(ShelfJob::Kind::docphoto, {edge});
    photos.docPhoto = QStringLiteral("35x45");
    DocPhotos::run(photos, report, faces);
    ASSERT_EQ(made().size(), 1);
    const QImage photo(of(ShelfJobEvent::Kind::output).first().path);
    const QColor left = photo.pixelColor(5, photo.height() / 2);
    // 250 and not 255, because JPEG does not keep white exactly.
    EXPECT_GE(left.lightness(), 250) << "white where the crop leaves the picture";

    faces.found.clear();
    events.clear();
    // The same job runs again with another file; its format carries over.
    photos.files = {empty};
    DocPhotos::run(photos, report, faces);
    EXPECT_TRUE(made().isEmpty());
    EXPECT_EQ(of(ShelfJobEvent::Kind::noFace).size(), 1);
}

TEST_F(DocPhotosTest, TheRealCascadeFindsTheFaceInTheFacePictureOpenCvShips)
{
    // opencv-doc's sample of a footballer; the test needs the package.
    const QString sample = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/messi5.jpg");
    if (!QFileInfo::exists(sample))
        GTEST_SKIP() << "opencv-doc is not installed";
    HaarFaceDetector haar;
    // Checked apart, so that a cascade that did not load is not mistaken for one that found no
    // face.
    ASSERT_TRUE(haar.isLoaded());
    const QImage image(sample);
    const QList<QRectF> faces = haar.faces(image);
    ASSERT_FALSE(faces.isEmpty());
    for (const QRectF& face : faces)
        EXPECT_TRUE(QRectF(image.rect()).contains(face));
    // The cascade also fires on a box twice as tall around his face and
    // collar; the face cropped must be the face itself.
    const std::optional<QRectF> tallest = DocPhotos::tallest(faces);
    ASSERT_TRUE(tallest);
    // The centre must lie between 220 and 268 across and 90 and 138 down. Together with the height
    // under 50 this fixes both place and size, which rules out the taller box.
    EXPECT_TRUE(QRectF(220, 90, 48, 48).contains(tallest->center())) << tallest->x() << "," << tallest->y();
    EXPECT_LT(tallest->height(), 50);
    ShelfJob photos = job(ShelfJob::Kind::docphoto, {sample});
    photos.docPhoto = QStringLiteral("35x45");
    DocPhotos::run(photos, report, haar);
    ASSERT_EQ(made().size(), 1);
    EXPECT_EQ(QImage(of(ShelfJobEvent::Kind::output).first().path).size(), QSize(827, 1063));
}

} // namespace
