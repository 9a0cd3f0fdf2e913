/*
 * Runs the conversion and compression jobs on files on disk and checks the names, sizes, formats
 * and pixels that come out. A case fills a ShelfJob with sources and a target format, a limit on
 * the side, halving or a byte budget, and passes it to ImageJobs with the report; the events and
 * the output folder then show what was made or skipped. The choice of side and the fitting into a
 * budget are also called directly, as they return their result without a job.
 */
#include "JobFixture.h"

#include "shelf/jobs/HeifCodec.h"
#include "shelf/jobs/ImageCodec.h"
#include "shelf/jobs/ImageJobs.h"

#include <QImageReader>

namespace {

using ImageJobsTest = JobFixture;

// HEIF files go through their own codec and the rest through Qt's readers, so one loop can check
// every target format.
QImage readBack(const QString& path)
{
    if (HeifCodec::isHeif(path))
        return HeifCodec::read(path);
    return QImage(path);
}

// The checksum that ends a PNG chunk, worked out bit by bit: it starts from all ones and is
// inverted at the end, as the format requires.
quint32 crc32Of(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // Without the cast a char above 0x7F could be negative, and its sign would spread into the
        // upper 24 bits.
        crc ^= quint8(c);
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in exactly when a one is shifted out.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header claims `size` and that holds no pixels: what a bomb
// looks like to a reader before it decodes.
QByteArray claimedPng(QSize size)
{
    QByteArray ihdr("IHDR");
    // PNG numbers put the highest byte first: 60000 is 0xEA60 and goes in as 00 00 EA 60.
    for (const int side : {size.width(), size.height()})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr.append(char((side >> shift) & 0xFF));
    // The length is given because the bytes include zeros, at which a plain C string would end.
    ihdr.append("\x08\x02\x00\x00\x00", 5);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // The length field counts 13 bytes: 4 of width, 4 of height and the 5 after them. The chunk's
    // type is left out of it, though the checksum covers the type.
    png.append("\x00\x00\x00\x0d", 4).append(ihdr);
    // A correct checksum keeps the header valid, so a reader gets as far as the claimed size and
    // does not stop at a damaged chunk.
    const quint32 crc = crc32Of(ihdr);
    for (int shift = 24; shift >= 0; shift -= 8)
        png.append(char((crc >> shift) & 0xFF));
    return png;
}

TEST_F(ImageJobsTest, ShrinkingNamesTheNewSizeAndNeverEnlarges)
{
    ShelfJob shrink = job(ShelfJob::Kind::convert, {picture("photo.jpeg", {4000, 3000}), picture("small.png", {800, 600})});
    // The longer side decides: 1920 ÷ 4000 = 0.48, and 3000 × 0.48 = 1440.
    shrink.maxSide = 1920;
    ImageJobs::convert(shrink, report);
    EXPECT_EQ(made(), (QStringList{str("photo 1920×1440.jpeg"), "small.png"})) << "a picture already small is copied whole";
    EXPECT_EQ(QImage(outFolder() + str("/photo 1920×1440.jpeg")).size(), QSize(1920, 1440));
    EXPECT_EQ(QImage(outFolder() + "/small.png").size(), QSize(800, 600));
}

TEST_F(ImageJobsTest, HalvingA3001By2000PictureRoundsItsShortSideToTheNearestPixel)
{
    // Half of 3001 is 1500.5, and the fraction is dropped. A limit above the side, as in the third
    // call, changes nothing.
    EXPECT_EQ(ImageJobs::wantedSide(3001, true, std::nullopt), 1500);
    EXPECT_EQ(ImageJobs::wantedSide(3001, true, 1280), 1280) << "the smaller of the two";
    EXPECT_EQ(ImageJobs::wantedSide(1000, false, 2560), 1000);
    ShelfJob half = job(ShelfJob::Kind::convert, {picture("wide.png", {3001, 2000})});
    half.half = true;
    ImageJobs::convert(half, report);
    // 1500 × 2000 ÷ 3001 = 999.67: rounded to the nearest, 1000.
    EXPECT_EQ(made(), QStringList{str("wide 1500×1000.png")});
    EXPECT_EQ(QImage(outFolder() + str("/wide 1500×1000.png")).size(), QSize(1500, 1000));
}

TEST_F(ImageJobsTest, TransparencyTurnsWhiteInJpegAndStaysInPngTiffAndHeic)
{
    // Blue with an alpha of 0: an encoder that merely dropped the alpha would give blue, so the
    // check for white catches it.
    const QString source = picture("clear.png", {64, 48}, QColor(0, 0, 255, 0));
    struct Case {
        ImageFormat format;
        const char* name;
        bool clear;
    };
    for (const Case c : {Case{ImageFormat::jpeg, "clear.jpeg", false}, Case{ImageFormat::png, "clear.png", true},
                         Case{ImageFormat::tiff, "clear.tiff", true}, Case{ImageFormat::heic, "clear.heic", true}}) {
        events.clear();
        ShelfJob convert = job(ShelfJob::Kind::convert, {source});
        convert.format = c.format;
        ImageJobs::convert(convert, report);
        ASSERT_EQ(made(), QStringList{c.name});
        const QImage back = readBack(outFolder() + QLatin1Char('/') + c.name);
        ASSERT_FALSE(back.isNull()) << c.name;
        EXPECT_EQ(back.size(), QSize(64, 48)) << c.name;
        if (c.clear)
            EXPECT_EQ(qAlpha(back.pixel(10, 10)), 0) << c.name;
        else
            EXPECT_EQ(back.pixelColor(10, 10), QColor(Qt::white)) << c.name;
    }
}

TEST_F(ImageJobsTest, ASecondConversionOfOnePictureTakesTheNextFreeName)
{
    const QString source = picture("a.png", {30, 20});
    ShelfJob convert = job(ShelfJob::Kind::convert, {source});
    convert.format = ImageFormat::jpeg;
    // The events are not cleared between the two runs, so the list of made files below covers
    // both.
    ImageJobs::convert(convert, report);
    ImageJobs::convert(convert, report);
    EXPECT_EQ(made(), (QStringList{"a.jpeg", "a 2.jpeg"}));
    EXPECT_EQ(of(ShelfJobEvent::Kind::reserved).size(), 2) << "each name taken before it is written";
}

TEST_F(ImageJobsTest, WithoutATargetJpgAndTifKeepTheirFormatAndOtherFormatsBecomePng)
{
    ShelfJob shrink = job(ShelfJob::Kind::convert, {picture("IMG_0412.jpg", {400, 300}), picture("scan.tif", {400, 300}),
                                                    picture("icon.bmp", {400, 300})});
    shrink.maxSide = 200;
    ImageJobs::convert(shrink, report);
    // The spelling of a kept extension stays too: .jpg does not become .jpeg, nor .tif .tiff.
    EXPECT_EQ(made(), (QStringList{str("IMG_0412 200×150.jpg"), str("scan 200×150.tif"), str("icon 200×150.png")}));
    const QString folder = outFolder() + QLatin1Char('/');
    // Qt's readers look at the bytes of a file, so a PNG written under a .jpg name would show up
    // here.
    EXPECT_EQ(QImageReader(folder + str("IMG_0412 200×150.jpg")).format(), "jpeg");
    EXPECT_EQ(QImageReader(folder + str("scan 200×150.tif")).format(), "tiff");
    EXPECT_EQ(QImageReader(folder + str("icon 200×150.png")).format(), "png");
}

TEST_F(ImageJobsTest, APhotoTakenTurnedComesOutUprightAtFullSizeAsWhenShrunk)
{
    // Stored 400 × 200, tagged to be shown turned a quarter: upright it is 200 × 400.
    const QString photo = picture("phone.jpg", {400, 200}, Qt::darkGreen, false, QImageIOHandler::TransformationRotate90);
    ShelfJob full = job(ShelfJob::Kind::convert, {photo});
    full.format = ImageFormat::png;
    ImageJobs::convert(full, report);
    ShelfJob shrink = full;
    // The limit applies to the upright picture: its height of 400 comes down to 100, and the width
    // of 200 to 50. The PNG target is copied along with the job.
    shrink.maxSide = 100;
    ImageJobs::convert(shrink, report);
    EXPECT_EQ(made(), (QStringList{"phone.png", str("phone 50×100.png")}));
    EXPECT_EQ(QImage(outFolder() + "/phone.png").size(), QSize(200, 400));
    EXPECT_EQ(QImage(outFolder() + str("/phone 50×100.png")).size(), QSize(50, 100));
}

TEST_F(ImageJobsTest, AnUndecodableOrOverLargePictureIsSkippedAndTheOthersGoOn)
{
    // At 4 bytes a pixel the claimed 60000 × 60000 would take 14.4 billion bytes. The good picture
    // stands between bad ones, to show that the run goes on past them.
    const QStringList files{file("broken.png", "not a picture at all"), file("bomb.png", claimedPng({60000, 60000})),
                            picture("fine.png", {20, 20}), path("gone.png")};
    ShelfJob convert = job(ShelfJob::Kind::convert, files);
    convert.format = ImageFormat::jpeg;
    ImageJobs::convert(convert, report);
    EXPECT_EQ(made(), QStringList{"fine.jpeg"});
    EXPECT_EQ(of(ShelfJobEvent::Kind::skipped).size(), 3);
    EXPECT_EQ(folderNames(), QStringList{"fine.jpeg"}) << "no empty file left for a skipped picture";
}

TEST_F(ImageJobsTest, CompressionMeetsItsBudgetOrGivesNothing)
{
    const QImage small = QImage(picture("small.png", {40, 40}));
    // Fits at 0.92 already: that encoding, at full size.
    const auto easy = ImageJobs::fitted(small, 100 * 1024);
    ASSERT_TRUE(easy);
    // The encoder gives the same bytes for the same picture and quality, so the data can be
    // compared whole.
    EXPECT_EQ(*easy, ImageCodec::jpegData(small, 0.92));

    // Noise does not compress: the budget is met by a smaller picture.
    const QImage noise = QImage(picture("noise.png", {600, 600}, Qt::black, true));
    const auto shrunk = ImageJobs::fitted(noise, 60 * 1024);
    ASSERT_TRUE(shrunk);
    EXPECT_LE(shrunk->size(), 60 * 1024);
    const QImage back = QImage::fromData(*shrunk);
    EXPECT_LT(back.width(), 600);
    // The sides shrink together, so a square stays a square.
    EXPECT_EQ(back.width(), back.height());

    // Twelve tries (600 × 0.85¹¹ is still 99 pixels) or a side below 33: nothing.
    EXPECT_FALSE(ImageJobs::fitted(noise, 200));
    // 40 × 0.85 = 34, and the next step gives 28.9, so here it is the limit on the side that ends
    // the search, long before the twelfth try.
    EXPECT_FALSE(ImageJobs::fitted(QImage(picture("tiny.png", {40, 40}, Qt::black, true)), 200));

    ShelfJob compress = job(ShelfJob::Kind::compress, {path("noise.png"), file("broken.jpg", "junk")});
    compress.bytes = 60 * 1024;
    // The label goes into the file name as it is, while the limit itself comes from bytes, so the
    // two are set together.
    compress.label = str("60 КБ");
    ImageJobs::compress(compress, report);
    // The result is a JPEG whatever the source was, so noise.png comes out as a .jpg; the junk
    // file adds no name.
    EXPECT_EQ(made(), (QStringList{str("noise до 60 КБ.jpg")}));
}

} // namespace
