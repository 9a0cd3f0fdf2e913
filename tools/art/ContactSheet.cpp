// Lays every animation out as a row of frames, scaled up, once per outfit, so
// the art can be looked over as a whole. Every frame comes from the sprite
// sheet the app uses (CatSpriteSheet: coat swaps, costumes, the rows made in
// code, the hat's erase list), and the hat, neck item and scarf are drawn over
// it from the overlay tables the way the wardrobe view draws them.
//
//   art-contact-sheet --output <folder> [--scale <n>] [--sheets <folder>] [--only <anim,...>]
//
// Writes one PNG per outfit into the folder (cat-<outfit>.png, dragon-<name>.png).
// --sheets reads the sheets from cat-art's output folder instead of the
// embedded ones, to look at a drawing before it is built in (the wardrobe
// tables stay those built in); --only keeps the named animations.

#include "cat/sprites/CatAnim.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "cat/sprites/OverlayPainter.h"
#include "cat/sprites/Wardrobe.h"
#include "cat/views/CatWearView.h"
#include "shell/WardrobeCases.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int cellSize = 32;
constexpr int labelWidth = 150;
constexpr int gap = 6;

struct Outfit {
    const char* name;
    CatSkin skin;
    CatHat hat;
    CatNeck neck;
    bool scarf;
};

// Every coat at least once, and every hat and neck item on a coat that shows it.
constexpr Outfit outfits[] = {
    {"ginger", CatSkin::ginger, CatHat::none, CatNeck::none, false},
    {"gray-crown-collar", CatSkin::gray, CatHat::crown, CatNeck::collar, false},
    {"cream-bow-bowtie", CatSkin::cream, CatHat::bow, CatNeck::bowtie, false},
    {"white-pumpkin-bowtie", CatSkin::white, CatHat::pumpkin, CatNeck::bowtie, false},
    {"chocolate-beanie-glasses-scarf", CatSkin::chocolate, CatHat::beanie, CatNeck::glasses, true},
    {"blue-santa-glassesBlack", CatSkin::blue, CatHat::santa, CatNeck::glassesBlack, false},
    {"gingerWhite-witchHat-collar", CatSkin::gingerWhite, CatHat::witch, CatNeck::collar, false},
    {"grayWhite-scarf", CatSkin::grayWhite, CatHat::none, CatNeck::none, true},
    {"hero", CatSkin::hero, CatHat::none, CatNeck::none, false},
    {"witch", CatSkin::witch, CatHat::witch, CatNeck::none, false},
    {"guardian-crown", CatSkin::guardian, CatHat::crown, CatNeck::none, false},
};

// One frame as the cat views show it: the sprite sheet's image (the hat's
// erase list already cleared), then what the wardrobe view wears over it.
QImage dressed(CatSpriteSheet& sprites, SpriteFrame frame, const Outfit& outfit)
{
    const CatHat hat = forcedHat(outfit.skin).value_or(outfit.hat);
    QImage cell = sprites.image(frame, outfit.skin, hat).convertToFormat(QImage::Format_ARGB32);
    if (cell.isNull() || isDragon(outfit.skin))
        return cell;
    for (const CatWearView::Overlay& overlay : CatWearView::outfit(frame, hat, outfit.neck, outfit.scarf))
        OverlayPainter::paint(cell, overlay.pixels, overlay.colors);
    return cell;
}

// Every animation: a label, then its frames side by side on a ground line.
template <typename FrameImage> QImage contactSheet(int scale, const QStringList& only, FrameImage frameImage)
{
    std::vector<CatAnim> anims;
    int most = 0;
    for (CatAnim anim : allCases<CatAnim>()) {
        if (!only.isEmpty() && !only.contains(rawValue(anim)))
            continue;
        anims.push_back(anim);
        most = std::max(most, int(frames(anim).size()));
    }
    const int side = cellSize * scale;
    QImage sheet(labelWidth + most * (side + gap), int(anims.size()) * (side + gap) + gap,
                 QImage::Format_ARGB32);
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
            painter.fillRect(target.left(), target.bottom() - scale + 1, side, scale,
                             QColor(0x6a, 0x72, 0x82));
            const QImage image = frameImage(list[i]);
            if (!image.isNull())
                painter.drawImage(target, image);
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
    std::optional<QString> sheets;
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
            only = args[i + 1].split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    if (output.isEmpty()) {
        std::fprintf(stderr, "usage: art-contact-sheet --output <folder> [--scale <n>] [--sheets <folder>] "
                             "[--only <anim,...>]\n");
        return 1;
    }
    QDir().mkpath(output);

    CatSpriteSheet::ImageSource source = CatSpriteSheet::bundleImage;
    if (sheets) {
        source = [folder = *sheets](const QString& name, int) {
            return QImageReader(QStringLiteral("%1/%2.png").arg(folder, name)).read();
        };
    }
    const auto sprites = CatSpriteSheet::load(source);
    if (!sprites) {
        std::fprintf(stderr, "art-contact-sheet: no cat sheet in %s\n",
                     qPrintable(sheets.value_or(QStringLiteral(":/sprites"))));
        return 1;
    }
    for (const Outfit& outfit : outfits) {
        save(contactSheet(scale, only, [&](SpriteFrame frame) { return dressed(*sprites, frame, outfit); }),
             output + QStringLiteral("/cat-%1.png").arg(QLatin1String(outfit.name)));
    }
    // Dragon cells are twice as large: drawn at half the scale, they line up.
    const std::pair<CatSkin, const char*> dragons[] = {
        {CatSkin::dragonAzure, "azure"}, {CatSkin::dragonEmerald, "emerald"}, {CatSkin::dragonRuby, "ruby"}};
    for (const auto& [dragon, name] : dragons) {
        // A copy: clang 14 cannot capture a structured binding.
        const CatSkin skin = dragon;
        save(contactSheet(scale, only,
                          [&](SpriteFrame frame) { return sprites->image(frame, skin, CatHat::none); }),
             output + QStringLiteral("/dragon-%1.png").arg(QLatin1String(name)));
    }
    return 0;
}
