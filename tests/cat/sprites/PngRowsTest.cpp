#include "cat/sprites/PngRows.h"

#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace {

std::uint32_t crc(const QByteArray& bytes)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        c ^= std::uint8_t(byte);
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

void putBigEndian(QByteArray& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char(value >> shift & 0xFF));
}

QByteArray chunk(const char* type, const QByteArray& data)
{
    QByteArray out;
    putBigEndian(out, std::uint32_t(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    out.append(typed);
    putBigEndian(out, crc(typed));
    return out;
}

int paeth(int a, int b, int c)
{
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// How the encoder is told to write the picture.
struct Encoding {
    int filter = 0;
    int depth = 8;
    int colorType = 6;
    int interlace = 0;
    // The compressed stream in this many IDAT chunks.
    int parts = 1;
    // For an indexed picture: the colours written in PLTE (its colour table's
    // when -1), their alphas in tRNS where not opaque.
    int paletteSize = -1;
};

// An RGBA8888 or indexed picture written as a PNG, every row with the given filter.
QByteArray png(const QImage& image, const Encoding& how)
{
    const int bpp = image.depth() / 8;
    const int length = image.width() * bpp;
    QByteArray raw;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = image.constScanLine(y);
        const auto* above = y > 0 ? image.constScanLine(y - 1) : nullptr;
        raw.append(char(how.filter));
        for (int i = 0; i < length; ++i) {
            const int a = i >= bpp ? row[i - bpp] : 0, b = above ? above[i] : 0,
                      c = above && i >= bpp ? above[i - bpp] : 0;
            const int predicted = how.filter == 1 ? a : how.filter == 2 ? b : how.filter == 3 ? (a + b) / 2
                                  : how.filter == 4 ? paeth(a, b, c) : 0;
            raw.append(char(row[i] - predicted));
        }
    }
    // qCompress puts the length before the zlib stream.
    const QByteArray stream = qCompress(raw).mid(4);
    QByteArray header;
    putBigEndian(header, std::uint32_t(image.width()));
    putBigEndian(header, std::uint32_t(image.height()));
    header.append(char(how.depth)).append(char(how.colorType)).append('\0').append('\0').append(char(how.interlace));
    QByteArray out("\x89PNG\r\n\x1A\n", 8);
    out += chunk("IHDR", header);
    if (image.format() == QImage::Format_Indexed8) {
        QByteArray colors, alphas;
        const QList<QRgb> table = image.colorTable().mid(0, how.paletteSize);
        for (QRgb color : table)
            colors.append(char(qRed(color))).append(char(qGreen(color))).append(char(qBlue(color)));
        for (QRgb color : table)
            alphas.append(char(qAlpha(color)));
        while (alphas.endsWith(char(255)))
            alphas.chop(1);
        if (!colors.isEmpty())
            out += chunk("PLTE", colors);
        if (!alphas.isEmpty())
            out += chunk("tRNS", alphas);
    }
    const qsizetype part = stream.size() / how.parts + 1;
    for (qsizetype at = 0; at < stream.size(); at += part)
        out += chunk("IDAT", stream.mid(at, part));
    out += chunk("IEND", {});
    return out;
}

QImage picture()
{
    QImage image(5, 4, QImage::Format_RGBA8888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x * 50, y * 60, (x * 7 + y * 13) % 256, 100 + x * 30));
    return image;
}

// Every filter, and a stream split over chunks, reads back as the picture,
// all of it or its top; Qt reads the same file to the same pixels.
TEST(PngRows, ReadsTheTopRowsOfEveryFilter)
{
    const QImage image = picture();
    for (const Encoding& how : {Encoding{0}, Encoding{1}, Encoding{2}, Encoding{3}, Encoding{4}, Encoding{4, 8, 6, 0, 3}}) {
        SCOPED_TRACE(testing::Message() << "filter " << how.filter << ", " << how.parts << " IDAT");
        const QByteArray file = png(image, how);
        ASSERT_EQ(QImage::fromData(file, "PNG").convertToFormat(QImage::Format_RGBA8888), image) << "a true PNG";
        EXPECT_EQ(PngRows::top(file, 4), image);
        EXPECT_EQ(PngRows::whole(file), image);
        EXPECT_EQ(PngRows::top(file, 2), image.copy(0, 0, 5, 2));
    }
}

// An RGBA file may carry a palette too, a suggestion for screens of few
// colours: its pixels are still four bytes each, read as Qt reads them.
TEST(PngRows, ReadsAnRgbaFileWithASuggestedPaletteAsItsPixels)
{
    const QImage image = picture();
    QByteArray file = png(image, {4});
    const qsizetype afterHeader = 8 + 12 + 13;
    file.insert(afterHeader, chunk("PLTE", QByteArray("\x10\x20\x30\x40\x50\x60", 6)));
    ASSERT_EQ(QImage::fromData(file, "PNG").convertToFormat(QImage::Format_RGBA8888), image) << "a true PNG";
    EXPECT_EQ(PngRows::whole(file), image);
    EXPECT_EQ(PngRows::top(file, 2), image.copy(0, 0, 5, 2));
}

// Five colours, two of them partly or wholly clear.
QImage indexedPicture()
{
    QImage image(5, 4, QImage::Format_Indexed8);
    image.setColorTable({qRgba(0, 0, 0, 0), qRgb(207, 101, 29), qRgb(34, 32, 52), qRgba(216, 187, 167, 90),
                         qRgb(255, 255, 255)});
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, uint((x * 3 + y) % 5));
    return image;
}

// An indexed file, as the build writes the sheets, reads as Qt reads it: the
// palette with its alphas as the colour table, an index a pixel.
TEST(PngRows, ReadsIndexedFilesAsQtDoes)
{
    const QImage image = indexedPicture();
    for (int filter : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(testing::Message() << "filter " << filter);
        const QByteArray file = png(image, {filter, 8, 3});
        const QImage qt = QImage::fromData(file, "PNG");
        ASSERT_EQ(qt.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32))
            << "a true PNG";
        for (const QImage& read : {PngRows::whole(file), PngRows::top(file, 4)}) {
            ASSERT_EQ(read.format(), QImage::Format_Indexed8);
            EXPECT_EQ(read.colorTable(), qt.colorTable());
            EXPECT_EQ(read, qt);
        }
        EXPECT_EQ(PngRows::top(file, 2), qt.copy(0, 0, 5, 2));
    }
}

// What it does not read gives nothing, so the caller reads the whole file.
TEST(PngRows, RefusesWhatItCannotReadWhole)
{
    const QImage image = picture();
    const QByteArray good = png(image, {4});
    const qsizetype firstData = good.indexOf("IDAT") + 4;
    struct Case {
        const char* name;
        QByteArray file;
        int rows;
    };
    QByteArray badCrc = good;
    badCrc[firstData + 2] = char(badCrc[firstData + 2] ^ 0x40);
    const Case cases[] = {
        {"no rows", good, 0},
        {"more rows than the picture", good, 5},
        {"not a PNG", QByteArray("GIF89a").append(good.mid(6)), 1},
        {"cut short", good.left(firstData + 6), 4},
        {"a damaged chunk", badCrc, 1},
        {"RGB without alpha", png(image, {0, 8, 2}), 1},
        {"16 bits", png(image, {0, 16, 6}), 1},
        {"interlaced", png(image, {0, 8, 6, 1}), 1},
        {"an unknown filter", png(image, {5}), 1},
        {"empty", QByteArray(), 1},
        {"indexed without a palette", png(indexedPicture(), {0, 8, 3, 0, 1, 0}), 1},
        {"an index past the palette", png(indexedPicture(), {0, 8, 3, 0, 1, 4}), 1},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(PngRows::top(c.file, c.rows).isNull()) << c.name;
}

} // namespace

namespace {

// The start premultiplies the cat sheet itself, before Qt may run on its
// thread: every colour and alpha comes out as Qt's own conversion makes it.
TEST(PngRows, PremultipliesAsQtDoes)
{
    PngRows::Pixels every{256, 256, {}, {}};
    for (int alpha = 0; alpha < 256; ++alpha)
        for (int colour = 0; colour < 256; ++colour)
            every.bytes.insert(every.bytes.end(),
                              {static_cast<unsigned char>(colour), static_cast<unsigned char>(255 - colour),
                               static_cast<unsigned char>(colour ^ 0x5A), static_cast<unsigned char>(alpha)});
    const QImage byQt = PngRows::image(every).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    PngRows::premultiply(every);
    EXPECT_EQ(PngRows::image(every, QImage::Format_RGBA8888_Premultiplied), byQt);
}

} // namespace
