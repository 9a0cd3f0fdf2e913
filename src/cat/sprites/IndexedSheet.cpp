#include "cat/sprites/IndexedSheet.h"

#include "cat/sprites/SheetGrid.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A premultiplied colour as SheetGrid::format stores it, read as one word.
std::uint32_t stored(QRgb premultiplied)
{
    const uchar bytes[4] = {uchar(qRed(premultiplied)), uchar(qGreen(premultiplied)),
                            uchar(qBlue(premultiplied)), uchar(qAlpha(premultiplied))};
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

QRgb premultipliedOf(std::uint32_t word)
{
    uchar bytes[4];
    std::memcpy(bytes, &word, sizeof word);
    return qRgba(bytes[0], bytes[1], bytes[2], bytes[3]);
}

} // namespace

QImage IndexedSheet::pack(const QImage& sheet, const QList<QRgb>& first)
{
    if (sheet.format() == QImage::Format_Indexed8 || sheet.isNull())
        return sheet;
    const QImage rgba = sheet.convertToFormat(SheetGrid::format);
    std::vector<std::uint32_t> words;
    for (QRgb color : first)
        words.push_back(stored(qPremultiply(color)));
    QImage packed(rgba.size(), QImage::Format_Indexed8);
    if (rgba.isNull() || packed.isNull() || words.size() > 256)
        return rgba;
    // Pixel art comes in runs of one colour: each run is looked up once.
    const int width = rgba.width();
    for (int y = 0; y < rgba.height(); ++y) {
        // 32-bit pixels, as Qt reads its own 32-bit formats.
        const auto* from = reinterpret_cast<const std::uint32_t*>(rgba.constScanLine(y));
        uchar* to = packed.scanLine(y);
        for (int x = 0; x < width;) {
            const std::uint32_t word = from[x];
            const std::size_t index =
                std::size_t(std::find(words.begin(), words.end(), word) - words.begin());
            if (index == words.size()) {
                if (words.size() == 256)
                    return rgba;
                words.push_back(word);
            }
            do
                to[x++] = uchar(index);
            while (x < width && from[x] == word);
        }
    }
    // The table is of unpremultiplied colours, premultiplied again as a
    // frame is cut: each must come back as it was.
    QList<QRgb> table;
    for (std::uint32_t word : words) {
        const QRgb premultiplied = premultipliedOf(word);
        const QRgb color = qUnpremultiply(premultiplied);
        if (qPremultiply(color) != premultiplied)
            return rgba;
        table.append(color);
    }
    packed.setColorTable(table);
    return packed;
}

QImage IndexedSheet::cut(const QImage& sheet, const QRect& area)
{
    if (sheet.format() != QImage::Format_Indexed8 || !sheet.rect().contains(area))
        return sheet.copy(area).convertToFormat(SheetGrid::format);
    // Each colour premultiplied once, then a word a pixel; an index past the
    // table is clear, as Qt has it.
    std::array<std::uint32_t, 256> words{};
    const QList<QRgb> table = sheet.colorTable();
    for (qsizetype i = 0; i < std::min<qsizetype>(table.size(), 256); ++i)
        words[std::size_t(i)] = stored(qPremultiply(table[i]));
    QImage out(area.size(), SheetGrid::format);
    if (out.isNull())
        return out;
    const int width = area.width();
    for (int y = 0; y < area.height(); ++y) {
        const uchar* from = sheet.constScanLine(area.y() + y) + area.x();
        uchar* to = out.scanLine(y);
        for (int x = 0; x < width; ++x)
            std::memcpy(to + 4 * x, &words[from[x]], 4);
    }
    return out;
}

QImage IndexedSheet::unpacked(const QImage& sheet)
{
    return sheet.format() == QImage::Format_Indexed8 ? cut(sheet, sheet.rect())
                                                     : sheet.convertToFormat(SheetGrid::format);
}
