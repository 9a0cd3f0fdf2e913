// Lays every animation of the embedded sprite sheets out as a row of frames,
// scaled up, once per outfit, so the art can be looked over as a whole:
// the cat bare and in a few coats with each hat and neck item, and the three
// dragons.
//
//   art-contact-sheet --output <folder> [--scale <n>] [--sheets <folder>] [--only <anim,...>]
//
// Writes one PNG per outfit into the folder (cat-<outfit>.png, dragon-<name>.png).
// --sheets reads the sheets from cat-art's output folder instead of the
// embedded ones, to look at a drawing before it is built in (the wardrobe
// tables stay those built in); --only keeps the named animations.

#include "app/core/WardrobeCases.h"
#include "cat/sprites/CatAnim.h"
#include "cat/sprites/FrameKey.h"
#include "cat/sprites/OverlayTables.h"
#include "cat/sprites/Wardrobe.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

constexpr int cellSize = 32;
constexpr int labelWidth = 150;
constexpr int gap = 6;
// Rows 51 and below are made in code from drawn cells when a coat's sheet is
// built; the sheets here hold only the drawn rows.
constexpr int firstMadeRow = 51;

// A plain coat as a swap of the sheet's four fur colours (coat, shade,
// light, belly), enough to judge the drawing in other colours.
struct Coat {
    const char* name;
    std::array<QRgb, 4> fur;
};

constexpr std::array<QRgb, 4> ginger{0xCF651D, 0xBE5D1B, 0xDF7126, 0xD8BBA7};
constexpr Coat coats[] = {
    {"ginger", ginger},
    {"gray", {0x848692, 0x6E707E, 0x9C9EAA, 0xDEDEE4}},
    {"chocolate", {0x7A4A30, 0x663C28, 0x8E5A3C, 0xD6BAA0}},
    {"white", {0xECEAE8, 0xCECCD4, 0xFAFAF8, 0xFFECEC}},
};

struct Outfit {
    const char* name;
    const Coat& coat;
    CatHat hat;
    CatNeck neck;
    bool scarf;
};

const Outfit outfits[] = {
    {"ginger", coats[0], CatHat::none, CatNeck::none, false},
    {"gray-crown-collar", coats[1], CatHat::crown, CatNeck::collar, false},
    {"chocolate-witch-scarf", coats[2], CatHat::witch, CatNeck::glasses, true},
    {"white-pumpkin-bowtie", coats[3], CatHat::pumpkin, CatNeck::bowtie, false},
    {"ginger-santa-glasses", coats[0], CatHat::santa, CatNeck::glassesBlack, false},
    {"gray-beanie-bowtie", coats[1], CatHat::beanie, CatNeck::bowtie, false},
    {"chocolate-bow-collar", coats[2], CatHat::bow, CatNeck::collar, false},
};

void recolour(QImage& cell, const Coat& coat)
{
    for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x) {
            const QRgb rgb = cell.pixel(x, y);
            const auto at = std::find(ginger.begin(), ginger.end(), rgb & 0xffffff);
            if (qAlpha(rgb) == 255 && at != ginger.end())
                cell.setPixel(x, y, 0xff000000 | coat.fur[at - ginger.begin()]);
        }
    }
}

void draw(QImage& cell, std::span<const OverlayPixel> pixels, auto colour)
{
    for (OverlayPixel pixel : pixels) {
        if (const auto rgb = colour(pixel.index()))
            cell.setPixel(pixel.x(), pixel.y(), 0xff000000 | *rgb);
    }
}

std::optional<std::uint32_t> paletteColour(std::span<const std::uint32_t> palette, int index)
{
    if (index < 1 || index >= int(palette.size()))
        return std::nullopt;
    return palette[index];
}

// One cat frame dressed as the views dress it: its coat, the hat's erase list
// cleared, then the neck item, the hat and the scarf drawn over it.
QImage dressed(const QImage& sheet, SpriteFrame frame, const Outfit& outfit)
{
    QImage cell = sheet.copy(frame.col * cellSize, frame.row * cellSize, cellSize, cellSize)
                      .convertToFormat(QImage::Format_ARGB32);
    recolour(cell, outfit.coat);
    const int key = frameKey(frame).key;
    for (OverlayPixel pixel : erase(outfit.hat, key))
        cell.setPixel(pixel.x(), pixel.y(), 0);
    if (!(outfit.scarf && onNeck(outfit.neck)))
        draw(cell, pixels(outfit.neck, key), [&](int i) { return paletteColour(palette(outfit.neck), i); });
    draw(cell, pixels(outfit.hat, key), [&](int i) { return paletteColour(palette(outfit.hat), i); });
    if (outfit.scarf) {
        draw(cell, ScarfTable::pixels.pixels(scarfKey(frame)), [](int i) -> std::optional<std::uint32_t> {
            if (i == 1)
                return 0xe02e33;
            if (i == 2)
                return 0x8c141a;
            return std::nullopt;
        });
    }
    return cell;
}

// Every animation drawn from the sheet: a label, then its frames side by side.
template <typename FrameImage>
QImage contactSheet(int cell, int scale, const QStringList& only, FrameImage frameImage)
{
    std::vector<CatAnim> anims;
    int most = 0;
    for (CatAnim anim : allCases<CatAnim>()) {
        const auto list = frames(anim);
        if (list.front().row >= firstMadeRow || (!only.isEmpty() && !only.contains(rawValue(anim))))
            continue;
        anims.push_back(anim);
        most = std::max(most, int(list.size()));
    }
    const int side = cell * scale;
    QImage sheet(labelWidth + most * (side + gap), int(anims.size()) * (side + gap) + gap, QImage::Format_ARGB32);
    sheet.fill(QColor(0x3a, 0x3f, 0x4b));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setPen(QColor(0xe8, 0xe8, 0xee));
    QFont font = painter.font();
    font.setPixelSize(18);
    painter.setFont(font);
    for (int row = 0; row < int(anims.size()); ++row) {
        const int top = gap + row * (side + gap);
        painter.drawText(QRect(8, top, labelWidth - 12, side), Qt::AlignVCenter | Qt::AlignLeft,
                         rawValue(anims[row]));
        const auto list = frames(anims[row]);
        for (int i = 0; i < int(list.size()); ++i) {
            const QRect target(labelWidth + i * (side + gap), top, side, side);
            painter.fillRect(target, QColor(0x52, 0x58, 0x66));
            // The ground line the cat stands on.
            painter.fillRect(target.left(), target.bottom() - scale + 1, side, scale, QColor(0x6a, 0x72, 0x82));
            painter.drawImage(target, frameImage(list[i]));
        }
    }
    return sheet;
}

void save(const QImage& image, const QString& path)
{
    if (!image.save(path, "PNG"))
        std::fprintf(stderr, "art-contact-sheet: %s cannot be written\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString output;
    QString sheets = QStringLiteral(":/sprites");
    QStringList only;
    int scale = 4;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--output"))
            output = args[i + 1];
        else if (args[i] == QLatin1String("--scale"))
            scale = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--sheets"))
            sheets = args[i + 1];
        else if (args[i] == QLatin1String("--only"))
            only = args[i + 1].split(QLatin1Char(','));
    }
    if (output.isEmpty()) {
        std::fprintf(stderr, "usage: art-contact-sheet --output <folder> [--scale <n>] [--sheets <folder>] "
                             "[--only <anim,...>]\n");
        return 1;
    }
    QDir().mkpath(output);

    const QImage cat(sheets + QStringLiteral("/cat-quorvane.png"));
    if (cat.isNull()) {
        std::fprintf(stderr, "art-contact-sheet: no cat sheet in %s\n", qPrintable(sheets));
        return 1;
    }
    for (const Outfit& outfit : outfits) {
        save(contactSheet(cellSize, scale, only, [&](SpriteFrame frame) { return dressed(cat, frame, outfit); }),
             output + QStringLiteral("/cat-%1.png").arg(QLatin1String(outfit.name)));
    }
    for (const char* name : {"azure", "emerald", "ruby"}) {
        const QImage dragon(sheets + QStringLiteral("/dragon-%1.png").arg(QLatin1String(name)));
        if (dragon.isNull())
            continue;
        const int cell = dragon.width() / 8;
        save(contactSheet(cell, std::max(1, scale * cellSize / cell), only,
                          [&](SpriteFrame frame) {
                              return dragon.copy(frame.col * cell, frame.row * cell, cell, cell);
                          }),
             output + QStringLiteral("/dragon-%1.png").arg(QLatin1String(name)));
    }
    return 0;
}
