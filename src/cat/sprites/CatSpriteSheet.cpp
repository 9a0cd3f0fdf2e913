#include "cat/sprites/CatSpriteSheet.h"

#include "cat/sprites/CoatPalette.h"
#include "cat/sprites/FrameKey.h"
#include "cat/sprites/IndexedSheet.h"
#include "cat/sprites/OverlayPainter.h"
#include "cat/sprites/PaintedFrames.h"
#include "cat/sprites/PngRows.h"
#include "cat/sprites/Recolor.h"
#include "cat/sprites/SheetGrid.h"
#include "cat/sprites/Wardrobe.h"

#include <QImageReader>
#include <QRect>
#include <QResource>

#include <cstring>
#include <functional>

namespace {

// The cache key packs skin (bits 0-3), hat (4-6), column (7-9) and row (10 up);
// a row this far down lies outside every sheet.
constexpr int rowLimit = 1 << 20;
static_assert(caseCount<CatSkin>() <= 16 && caseCount<CatHat>() <= 8);
// The skin and hat bits: what trim keeps a frame by.
constexpr std::uint32_t outfitBits = (1u << 7) - 1;

QString bundlePath(const QString& name)
{
    return QStringLiteral(":/sprites/%1.png").arg(name);
}

QString dragonSheetName(CatSkin skin)
{
    switch (skin) {
    case CatSkin::dragonAzure:
        return QStringLiteral("dragon-azure");
    case CatSkin::dragonEmerald:
        return QStringLiteral("dragon-emerald");
    default:
        return QStringLiteral("dragon-ruby");
    }
}

} // namespace

QImage CatSpriteSheet::bundleImage(const QString& name, int rows)
{
    const QString path = bundlePath(name);
    // The build writes the sheets as PNGs this reader takes.
    const QByteArray png = QResource(path).uncompressedData();
    if (QImage read = rows > 0 ? PngRows::top(png, rows) : PngRows::whole(png); !read.isNull())
        return read;
    // Named as PNG, Qt's own reader takes it: unnamed, every image plugin on
    // the system is loaded to guess, which costs the start and the memory.
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage CatSpriteSheet::readCatSheet(const ImageSource& source)
{
    return IndexedSheet::pack(source(catSheetName(), 0));
}

std::unique_ptr<CatSpriteSheet> CatSpriteSheet::load(ImageSource source, SpriteTables tables)
{
    QImage sheet = readCatSheet(source);
    if (sheet.isNull())
        return nullptr;
    return std::unique_ptr<CatSpriteSheet>(new CatSpriteSheet(std::move(source), std::move(tables), sheet));
}

std::future<PngRows::Pixels> CatSpriteSheet::readAhead()
{
    // Found here, on the calling thread: the thread below reads plain bytes.
    const QByteArray found = QResource(bundlePath(catSheetName())).uncompressedData();
    return std::async(std::launch::async, [png = std::vector<unsigned char>(found.cbegin(), found.cend())] {
        PngRows::Pixels pixels = PngRows::decode(png.data(), png.size());
        // In the sheets' format already: Qt's conversion would start its thread pool.
        static_assert(SheetGrid::format == QImage::Format_RGBA8888_Premultiplied);
        PngRows::premultiply(pixels);
        return pixels;
    });
}

std::future<std::unique_ptr<CatSpriteSheet>> CatSpriteSheet::loadAhead(std::future<PngRows::Pixels> pixels)
{
    // Made where it is taken: of the carried indexed sheet that is the
    // decoded bytes themselves, no work for a thread of its own.
    return std::async(std::launch::deferred, [pixels = std::move(pixels)]() mutable {
        QImage sheet = IndexedSheet::pack(PngRows::image(pixels.get(), SheetGrid::format));
        // Not read ahead: Qt's own reader has its try.
        if (sheet.isNull())
            return load();
        return std::unique_ptr<CatSpriteSheet>(new CatSpriteSheet(bundleImage, {}, std::move(sheet)));
    });
}

CatSpriteSheet::CatSpriteSheet(ImageSource source, SpriteTables tables, QImage sheet)
    : m_source(std::move(source))
    , m_tables(std::move(tables))
    , m_sheet(std::move(sheet))
{
}

void CatSpriteSheet::readCatSheetFrom(const QImage& ginger)
{
    const qsizetype rows = m_sheet.sizeInBytes();
    if (ginger.constBits() != m_sheet.constBits() && ginger.format() == m_sheet.format() &&
        ginger.bytesPerLine() == m_sheet.bytesPerLine() && ginger.sizeInBytes() >= rows &&
        std::memcmp(ginger.constBits(), m_sheet.constBits(), std::size_t(rows)) == 0) {
        QImage view(ginger.constBits(), m_sheet.width(), m_sheet.height(), m_sheet.bytesPerLine(),
                    m_sheet.format());
        view.setColorTable(m_sheet.colorTable());
        m_sheet = view;
    }
}

const QImage& CatSpriteSheet::catSheet()
{
    if (m_sheet.isNull())
        m_sheet = m_coming.valid() ? m_coming.get() : readCatSheet(m_source);
    return m_sheet;
}

qsizetype CatSpriteSheet::heldBytes() const
{
    const QImage& ginger = m_sheets[index(CatSkin::ginger)];
    const std::less<const uchar*> before;
    const bool inGinger = !ginger.isNull() && !m_sheet.isNull() &&
                          !before(m_sheet.constBits(), ginger.constBits()) &&
                          before(m_sheet.constBits(), ginger.constBits() + ginger.sizeInBytes());
    qsizetype bytes = (inGinger ? 0 : m_sheet.sizeInBytes()) + m_row.image.sizeInBytes();
    for (const QImage& sheet : m_sheets)
        bytes += sheet.sizeInBytes();
    return bytes;
}

void CatSpriteSheet::letGo()
{
    // The cat sheet first: it reads ginger's pixels.
    m_sheet = QImage();
    m_sheets = {};
    m_row = {};
}

void CatSpriteSheet::prepare()
{
    if (!m_sheet.isNull() || m_coming.valid())
        return;
    m_coming = std::async(std::launch::async, [source = m_source] { return readCatSheet(source); });
}

std::uint32_t CatSpriteSheet::cacheKey(SpriteFrame frame, CatSkin skin, CatHat hat)
{
    return std::uint32_t(frame.row) << 10 | std::uint32_t(frame.col) << 7 | std::uint32_t(hat) << 4 |
           std::uint32_t(skin);
}

QImage CatSpriteSheet::image(SpriteFrame frame, CatSkin skin, CatHat hat)
{
    return lookUp(frame, skin, hat, false);
}

QImage CatSpriteSheet::preview(SpriteFrame frame, CatSkin skin, CatHat hat)
{
    return lookUp(frame, skin, hat, true);
}

QImage CatSpriteSheet::lookUp(SpriteFrame frame, CatSkin skin, CatHat hat, bool byRow)
{
    if (frame.col < 0 || frame.col >= 8 || frame.row < 0 || frame.row >= rowLimit)
        return {};
    const std::uint32_t key = cacheKey(frame, skin, hat);
    if (const auto cached = m_cache.constFind(key); cached != m_cache.cend())
        return *cached;
    // A row of the coat's sheet is its sheet's pixels there: the colours are
    // swapped pixel by pixel and the costume painted cell by cell. A cat's
    // whole sheet is made only for the rows made in code (a worn dragon's is
    // read whole: its rows would each be read from the top).
    QImage made;
    if (!holdsSheet(skin) && (byRow || !isDragon(skin))) {
        if (const QImage& row = coatRow(skin, frame.row); !row.isNull())
            made = cut(row, frame.row, frame, skin, hat);
    }
    if (made.isNull())
        made = cut(coatSheet(skin), 0, frame, skin, hat);
    if (!made.isNull()) {
        // In the painter's own format: a frame in any other is converted
        // pixel by pixel each time it is drawn, ten times a second.
        made.convertTo(QImage::Format_ARGB32_Premultiplied);
        m_cache.insert(key, made);
    }
    return made;
}

const QImage& CatSpriteSheet::coatSheet(CatSkin skin)
{
    QImage& held = m_sheets[index(skin)];
    if (!held.isNull())
        return held;
    if (isDragon(skin)) {
        // A missing dragon sheet is asked for again on the next frame.
        held = IndexedSheet::pack(m_source(dragonSheetName(skin), 0));
        return held;
    }
    const QImage& cat = catSheet();
    const QImage recolored = recolor(skin, cat, m_tables);
    if (recolored.isNull())
        return held;
    const QImage extended = extend(recolored, skin);
    // In the cat sheet's indices, so ginger's begins with the cat sheet's bytes.
    held = IndexedSheet::pack(extended.isNull() ? recolored : extended, cat.colorTable());
    if (palette(skin).empty())
        readCatSheetFrom(held);
    return held;
}

const QImage& CatSpriteSheet::coatRow(CatSkin skin, int row)
{
    if (m_row.skin == skin && m_row.row == row)
        return m_row.image;
    if (isDragon(skin)) {
        // The sheet read down to the row, and that row kept.
        constexpr int cell = 64;
        const int bottom = (row + 1) * cell;
        const QImage top = m_source(dragonSheetName(skin), bottom);
        m_row = {skin, row,
                 top.height() >= bottom ? IndexedSheet::cut(top, QRect(0, row * cell, top.width(), cell))
                                        : QImage()};
        return m_row.image;
    }
    // The made rows are drawn from other rows, and past the cat sheet's end
    // the coat's sheet is made of made rows and clear cells; a sheet whose
    // cells are not 32 pixels square is left to the whole sheet's making.
    constexpr int cell = 32;
    catSheet();
    const bool drawn = (row < firstMadeRow || row >= firstMadeRow + madeRowCount) &&
                       m_sheet.width() == 8 * cell && qint64(row + 1) * cell <= m_sheet.height();
    m_row = {skin, row,
             drawn ? recolor(skin, m_sheet.copy(0, row * cell, m_sheet.width(), cell), m_tables, row)
                   : QImage()};
    return m_row.image;
}

QImage CatSpriteSheet::cut(const QImage& sheet, int firstRow, SpriteFrame frame, CatSkin skin,
                           CatHat hat) const
{
    const int size = isDragon(skin) ? 64 : 32;
    const QRect cell(frame.col * size, (frame.row - firstRow) * size, size, size);
    if (sheet.isNull() || !sheet.rect().contains(cell))
        return {};
    QImage crop = IndexedSheet::cut(sheet, cell);
    if (isDragon(skin))
        return crop;
    const FrameKey key = frameKey(frame);
    OverlayPainter::clear(crop, m_tables.erase(hat, key.key), key.dy);
    return crop;
}

void CatSpriteSheet::trim(CatSkin keep, CatHat hat)
{
    for (CatSkin skin : allCases<CatSkin>()) {
        if (skin != keep && skin != CatSkin::ginger)
            m_sheets[index(skin)] = QImage();
    }
    m_row = {};
    const std::uint32_t kept = cacheKey({}, keep, hat);
    m_cache.removeIf([kept](const auto& entry) { return (entry.key() & outfitBits) != kept; });
}

std::vector<OverlayPixel> CatSpriteSheet::shift(std::span<const OverlayPixel> pixels, int dy)
{
    std::vector<OverlayPixel> moved;
    moved.reserve(pixels.size());
    for (OverlayPixel pixel : pixels) {
        const int y = pixel.y() + dy;
        if (y >= 0 && y <= 31)
            moved.push_back({std::uint16_t((pixel.packed & ~(31u << 5)) | unsigned(y) << 5)});
    }
    return moved;
}
