#include "cat/sprites/PngRows.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Far beyond any sheet, and small enough that a row's size stays an int.
constexpr std::uint32_t largestSide = 1 << 15;
// IHDR's colour types read here.
constexpr unsigned char indexed = 3, rgba = 6;

std::uint32_t bigEndian(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 |
           std::uint32_t(bytes[3]);
}

int paeth(int left, int up, int upLeft)
{
    const int guess = left + up - upLeft;
    const int toLeft = std::abs(guess - left);
    const int toUp = std::abs(guess - up);
    const int toUpLeft = std::abs(guess - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return left;
    return toUp <= toUpLeft ? up : upLeft;
}

// Undoes the row's filter in place; `above` is the row before, already
// undone (zeros for the first), `bpp` the bytes of a pixel. False for an
// unknown filter. One loop per filter: the whole cat sheet goes through here
// at every start.
template <int bpp>
bool unfilter(unsigned char filter, unsigned char* row, const unsigned char* above, int length)
{
    const int first = std::min(bpp, length);
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (int i = bpp; i < length; ++i)
            row[i] = static_cast<unsigned char>(row[i] + row[i - bpp]);
        return true;
    case 2:
        for (int i = 0; i < length; ++i)
            row[i] = static_cast<unsigned char>(row[i] + above[i]);
        return true;
    case 3:
        for (int i = 0; i < first; ++i)
            row[i] = static_cast<unsigned char>(row[i] + above[i] / 2);
        for (int i = bpp; i < length; ++i)
            row[i] = static_cast<unsigned char>(row[i] + (row[i - bpp] + above[i]) / 2);
        return true;
    case 4:
        // With nothing to the left the predictor is the byte above.
        for (int i = 0; i < first; ++i)
            row[i] = static_cast<unsigned char>(row[i] + above[i]);
        for (int i = bpp; i < length; ++i)
            row[i] = static_cast<unsigned char>(row[i] + paeth(row[i - bpp], above[i], above[i - bpp]));
        return true;
    default:
        return false;
    }
}

// Whether every index of the row names a colour of the palette.
bool inPalette(const unsigned char* row, std::size_t length, std::size_t colors)
{
    if (colors >= 256)
        return true;
    unsigned char highest = 0;
    for (std::size_t i = 0; i < length; ++i)
        highest = std::max(highest, row[i]);
    return highest < colors;
}

// `rows` rows, or all of them when `rows` is 0.
PngRows::Pixels decodeRows(const unsigned char* bytes, std::size_t size, int rows)
{
    if (rows < 0 || size < sizeof signature || std::memcmp(bytes, signature, sizeof signature) != 0)
        return {};

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {};
    struct Ender {
        z_stream& stream;
        ~Ender() { inflateEnd(&stream); }
    } ender{stream};
    // Every chunk's CRC is checked below: the stream's own Adler-32 would
    // check the same bytes again once unpacked, a quarter of the decode.
    inflateValidate(&stream, 0);

    int width = 0;
    int bytesPerPixel = 0;
    int stride = 0;
    std::vector<std::uint32_t> palette;
    // The filtered rows as they come out of the stream: a filter byte, then the row.
    std::vector<unsigned char> filtered;
    std::size_t at = sizeof signature;
    bool header = false;
    while (at + 12 <= size) {
        const std::uint32_t length = bigEndian(bytes + at);
        if (length > size - at - 12)
            return {};
        const unsigned char* type = bytes + at + 4;
        const unsigned char* data = type + 4;
        if (crc32(crc32(0, nullptr, 0), type, length + 4) != bigEndian(data + length))
            return {};
        at += 12 + std::size_t(length);
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (header || length != 13)
                return {};
            const std::uint32_t w = bigEndian(data);
            const std::uint32_t h = bigEndian(data + 4);
            // 8 bits, indexed or RGBA, deflate, standard filters, no interlacing.
            const bool plain = data[8] == 8 && (data[9] == indexed || data[9] == rgba) && data[10] == 0 &&
                               data[11] == 0 && data[12] == 0;
            if (!plain || w == 0 || h == 0 || w > largestSide || h > largestSide || std::uint32_t(rows) > h)
                return {};
            if (rows == 0)
                rows = int(h);
            width = int(w);
            bytesPerPixel = data[9] == indexed ? 1 : 4;
            stride = 1 + width * bytesPerPixel;
            filtered.resize(std::size_t(stride) * std::size_t(rows));
            stream.next_out = filtered.data();
            stream.avail_out = uInt(filtered.size());
            header = true;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            if (!header || !palette.empty() || length == 0 || length % 3 != 0 || length > 3 * 256)
                return {};
            // An RGBA file's palette only suggests colours for a screen of
            // few: its pixels are still RGBA.
            if (bytesPerPixel != 1)
                continue;
            for (std::uint32_t i = 0; i < length; i += 3)
                palette.push_back(0xFF000000u | std::uint32_t(data[i]) << 16 | std::uint32_t(data[i + 1]) << 8 |
                                  data[i + 2]);
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            // The alphas of the first colours; the rest are opaque.
            if (bytesPerPixel == 1) {
                if (length > palette.size())
                    return {};
                for (std::uint32_t i = 0; i < length; ++i)
                    palette[i] = (palette[i] & 0x00FFFFFFu) | std::uint32_t(data[i]) << 24;
            }
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            if (!header || (bytesPerPixel == 1 && palette.empty()))
                return {};
            stream.next_in = const_cast<unsigned char*>(data);
            stream.avail_in = length;
            while (stream.avail_in > 0 && stream.avail_out > 0) {
                const int result = inflate(&stream, Z_NO_FLUSH);
                if (result == Z_STREAM_END)
                    break;
                if (result != Z_OK)
                    return {};
            }
            if (stream.avail_out == 0)
                break;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
    }
    if (!header || stream.avail_out != 0)
        return {};

    // Each row undone in place and moved down over the filter bytes before
    // it: a row's new place never reaches into the next one's.
    const std::size_t length = std::size_t(stride) - 1;
    const std::vector<unsigned char> zeros(length, 0);
    const unsigned char* above = zeros.data();
    for (int y = 0; y < rows; ++y) {
        unsigned char* row = filtered.data() + std::size_t(y) * std::size_t(stride);
        const bool undone = bytesPerPixel == 1 ? unfilter<1>(row[0], row + 1, above, int(length)) &&
                                                     inPalette(row + 1, length, palette.size())
                                               : unfilter<4>(row[0], row + 1, above, int(length));
        if (!undone)
            return {};
        unsigned char* placed = filtered.data() + std::size_t(y) * length;
        std::memmove(placed, row + 1, length);
        above = placed;
    }
    filtered.resize(length * std::size_t(rows));
    return {width, rows, std::move(filtered), std::move(palette)};
}

PngRows::Pixels decodeView(QByteArrayView png, int rows)
{
    return decodeRows(reinterpret_cast<const unsigned char*>(png.data()), std::size_t(png.size()), rows);
}

} // namespace

QImage PngRows::top(QByteArrayView png, int rows)
{
    return rows >= 1 ? image(decodeView(png, rows)) : QImage();
}

QImage PngRows::whole(QByteArrayView png)
{
    return image(decodeView(png, 0));
}

PngRows::Pixels PngRows::decode(const unsigned char* png, std::size_t size)
{
    return decodeRows(png, size, 0);
}

void PngRows::premultiply(Pixels& pixels)
{
    if (!pixels.palette.empty())
        return;
    for (std::size_t at = 0; at + 3 < pixels.bytes.size(); at += 4) {
        const unsigned alpha = pixels.bytes[at + 3];
        for (std::size_t c = at; c < at + 3; ++c) {
            // Divided by 255, rounded to the nearest.
            const unsigned product = pixels.bytes[c] * alpha;
            pixels.bytes[c] = static_cast<unsigned char>((product + (product >> 8) + 0x80) >> 8);
        }
    }
}

QImage PngRows::image(Pixels pixels, QImage::Format format)
{
    if (pixels.bytes.empty())
        return {};
    const bool indexedPixels = !pixels.palette.empty();
    const QImage::Format held = indexedPixels ? QImage::Format_Indexed8 : format;
    const qsizetype length = qsizetype(pixels.width) * (indexedPixels ? 1 : 4);
    QImage image;
    if (length % 4 == 0) {
        auto* bytes = new std::vector<unsigned char>(std::move(pixels.bytes));
        image = QImage(
            bytes->data(), pixels.width, pixels.height, length, held,
            [](void* memory) { delete static_cast<std::vector<unsigned char>*>(memory); }, bytes);
    } else {
        // A QImage's lines start on 32-bit boundaries: copied into one of its own.
        image = QImage(pixels.width, pixels.height, held);
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(image.scanLine(y), pixels.bytes.data() + y * length, std::size_t(length));
    }
    if (indexedPixels)
        image.setColorTable(QList<QRgb>(pixels.palette.cbegin(), pixels.palette.cend()));
    return image;
}
