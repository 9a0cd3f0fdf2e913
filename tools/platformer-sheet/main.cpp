// The platformer's art on one contact sheet, so a person can look it over:
// every fixed sprite (each frame) and every tile (surface and fill variants)
// at 4× on a checkerboard that shows what is clear, the moving platforms,
// the chaser as the intro page and the bosses show it (1×, 2×, mirrored,
// with the thruster flames behind it), and each level's sky with its two
// strips over it, composed on the game's raster as the level draws them
// at its start (ticks mark where a strip narrower than the frame repeats),
// and every strip's join, where its repeats meet.
//
//   platformer-art-sheet --output <file.png>

#include "games/pixel/Raster.h"
#include "platformer/art/CityArt.h"
#include "platformer/art/LevelArtCalls.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The width is fixed and compose() works out the height from the content. Items wrap at the right
// margin, 1720 - 16 = 1704.
constexpr int sheetWidth = 1720;
constexpr int margin = 16;
constexpr int gap = 14;
constexpr int labelHeight = 18;
const QColor background(0x3a, 0x3f, 0x4b);
const QColor ink(0xe8, 0xe8, 0xee);
const QColor seamTick(0xf0, 0xd0, 0x40);

// Wraps the sprite's own words without converting them: four bytes a pixel, so a row is w * 4
// bytes, with no padding between rows.
QImage image(const PixelSprite& sprite)
{
    // Pixel words are R, G, B, A bytes in memory; clear pixels are 0.
    const QImage view(reinterpret_cast<const uchar*>(sprite.data.data()), sprite.w, sprite.h, sprite.w * 4,
                      QImage::Format_RGBA8888);
    // A QImage built on an outside buffer only borrows it. The deep copy lets the result outlive
    // the sprite, which callers need: chaserWithFlames() passes a local one.
    return view.copy();
}

QImage scaled(const QImage& source, int scale, bool mirrored = false)
{
    // Fast transformation repeats the nearest pixel, so pixel art keeps hard edges and a 4× pixel
    // is an even 4 × 4 block.
    QImage out = source.scaled(source.width() * scale, source.height() * scale, Qt::IgnoreAspectRatio,
                               Qt::FastTransformation);
    // Flips left to right only; the picture stays upright.
    return mirrored ? out.mirrored(true, false) : out;
}

// A picture on a checkerboard, so clear pixels show.
QImage onChecker(const QImage& picture, int cell)
{
    QImage out(picture.size(), QImage::Format_ARGB32);
    QPainter p(&out);
    // x and y step by whole cells, so (x + y) / cell is the cell's column plus its row, and its
    // parity alternates the two greys. With cell 4, (4, 0) gives 1, the darker, and (4, 4) gives
    // 2, the lighter.
    for (int y = 0; y < out.height(); y += cell)
        for (int x = 0; x < out.width(); x += cell)
            p.fillRect(x, y, cell, cell,
                       ((x + y) / cell) % 2 == 0 ? QColor(0x5a, 0x60, 0x70) : QColor(0x4c, 0x52, 0x60));
    p.drawImage(0, 0, picture);
    return out;
}

// One labelled picture, already at its final size: compose() draws it pixel for pixel.
struct Item {
    QString label;
    QImage picture;
    // Counted in columns of the finished picture, not of the art before scaling. The empty default
    // lets most items leave it out.
    std::vector<int> ticks = {}; // columns to mark under the picture
};

struct Section {
    QString title;
    std::vector<Item> items;
};

// Places the sections' items left to right, wrapping at the sheet's width.
QImage compose(const std::vector<Section>& sections)
{
    // Points into the caller's sections, which stay alive and unchanged for the whole of
    // compose(). Positions are gathered first because the sheet's height has to be known before
    // the image can be made.
    struct Placed {
        const Item* item;
        QPoint at;
    };
    QFont font;
    font.setPixelSize(13);
    // The labels are measured here with the same font they are drawn in below, so the layout
    // matches the text. Fonts need the QGuiApplication that main() creates first.
    const QFontMetrics metrics(font);
    std::vector<Placed> placed;
    std::vector<std::pair<QString, int>> titles;
    int y = margin;
    for (const Section& section : sections) {
        titles.emplace_back(section.title, y);
        y += labelHeight + 12;
        int x = margin, rowHeight = 0;
        for (const Item& item : section.items) {
            // A label wider than its picture widens the slot, so it does not run into the next
            // item's label.
            const int w = std::max(item.picture.width(), metrics.horizontalAdvance(item.label) + 4);
            // The first item of a row never wraps, so a picture too wide for the sheet does not
            // leave an empty row above it. Otherwise the slot must end by 1704: at x = 1500 a
            // width of 204 stays and 205 moves down.
            if (x > margin && x + w > sheetWidth - margin) {
                x = margin;
                y += rowHeight + gap;
                rowHeight = 0;
            }
            placed.push_back({&item, QPoint(x, y)});
            x += w + gap;
            // The row is as tall as its tallest item. Ticks start one pixel below the picture and
            // are six tall, so eight pixels hold them with one to spare.
            rowHeight =
                std::max(rowHeight, labelHeight + item.picture.height() + (item.ticks.empty() ? 0 : 8));
        }
        y += rowHeight + gap + 10;
    }
    QImage sheet(sheetWidth, y + margin, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the fill has to come before any drawing.
    sheet.fill(background);
    QPainter painter(&sheet);
    painter.setPen(ink);
    QFont heading = font;
    heading.setPixelSize(17);
    heading.setBold(true);
    for (const auto& [title, top] : titles) {
        painter.setFont(heading);
        painter.drawText(QRect(margin, top, sheetWidth, labelHeight + 4), Qt::AlignLeft | Qt::AlignVCenter,
                         title);
    }
    painter.setFont(font);
    for (const Placed& p : placed) {
        painter.drawText(QRect(p.at.x(), p.at.y(), sheetWidth, labelHeight), Qt::AlignLeft | Qt::AlignTop,
                         p.item->label);
        // The picture starts under its label; tick columns count from this corner's left edge.
        const QPoint corner = p.at + QPoint(0, labelHeight);
        painter.drawImage(corner, p.item->picture);
        for (const int tick : p.item->ticks)
            painter.fillRect(corner.x() + tick, corner.y() + p.item->picture.height() + 1, 1, 6, seamTick);
    }
    return sheet;
}

// At 4× with checker cells of 4, each checker square is exactly one sprite pixel, so sizes can be
// counted off the sheet.
void addSprite(std::vector<Item>& items, const QString& label, const PixelSprite& sprite)
{
    items.push_back({label, onChecker(scaled(image(sprite), 4), 4)});
}

// Takes the frame count from the array's type and numbers the labels from 1, so a three-frame
// sprite gets 1, 2 and 3.
template <std::size_t N>
void addFrames(std::vector<Item>& items, const QString& label, const std::array<PixelSprite, N>& frames)
{
    for (std::size_t i = 0; i < N; ++i)
        addSprite(items, QStringLiteral("%1 %2").arg(label).arg(i + 1), frames[i]);
}

// The chaser over its three thruster flames, as the chase draws it.
QImage chaserWithFlames()
{
    const PixelSprite& chaser = CityArt::chaser();
    // Two rows taller than the chaser, to give the flames room below it.
    PixelSprite frame(chaser.w, chaser.h + 2);
    // Each flame narrows from 5 to 3 to 1 columns, moving in by one each time so it stays centred.
    // For ox = 14 that is columns 14–18, then 15–17, then 16.
    for (const int ox : {14, 26, 38}) {
        frame.fill(ox, 42, 5, 3, Pixel::fromRgb(0xF8D878));
        frame.fill(ox + 1, 45, 3, 3, Pixel::fromRgb(0xF08030));
        frame.fill(ox + 2, 48, 1, 2, Pixel::fromRgb(0xC83C46));
    }
    // The chaser goes on after the flames so that it covers them. Skipping its zero words keeps
    // its clear pixels from wiping out the flames beneath.
    for (int y = 0; y < chaser.h; ++y)
        for (int x = 0; x < chaser.w; ++x)
            if (const PixelWord p = chaser.data[std::size_t(y * chaser.w + x)])
                frame.set(x, y, p);
    return image(frame);
}

QImage onSky(const QImage& picture)
{
    QImage out(picture.size(), QImage::Format_ARGB32);
    out.fill(QColor(0x26, 0x1c, 0x44));
    // The unnamed painter ends with this statement, so nothing is still painting on the image when
    // it is returned.
    QPainter(&out).drawImage(0, 0, picture);
    return out;
}

Section chaserSection()
{
    Section s{QStringLiteral("The chaser as it is shown"), {}};
    const QImage bare = image(CityArt::chaser());
    const QImage flames = chaserWithFlames();
    s.items.push_back({QStringLiteral("4×"), onChecker(scaled(bare, 4), 4)});
    s.items.push_back({QStringLiteral("1×, chasing"), onSky(flames)});
    // A scale of 1 leaves the size alone; the call is here only for the mirroring.
    s.items.push_back({QStringLiteral("1×, mirrored"), onSky(scaled(flames, 1, true))});
    s.items.push_back({QStringLiteral("2×, chasing"), onSky(scaled(flames, 2))});
    // Uses the bare sprite, without the flames that the chasing views have.
    s.items.push_back({QStringLiteral("2×, mirrored (intro page)"), onSky(scaled(bare, 2, true))});
    return s;
}

Section spriteSection()
{
    using namespace CityArt;
    // This list is kept by hand, unlike the tiles, which are walked by their enum. A sprite added
    // to CityArt appears here only once it has its own line.
    Section s{QStringLiteral("Sprites (4×)"), {}};
    auto& items = s.items;
    addSprite(items, QStringLiteral("hook"), hook());
    addSprite(items, QStringLiteral("hookLit"), hookLit());
    addSprite(items, QStringLiteral("fish"), fish());
    addSprite(items, QStringLiteral("vacuum"), vacuum());
    addFrames(items, QStringLiteral("pigeon"), pigeon());
    addSprite(items, QStringLiteral("cucumber"), cucumber());
    addSprite(items, QStringLiteral("cageBars"), cageBars());
    addSprite(items, QStringLiteral("kitten"), kitten());
    addSprite(items, QStringLiteral("heart"), heart());
    addFrames(items, QStringLiteral("coin"), coin());
    addSprite(items, QStringLiteral("kittenIce"), kittenIce());
    addSprite(items, QStringLiteral("snowvac"), snowvac());
    addSprite(items, QStringLiteral("icicle"), icicle());
    addFrames(items, QStringLiteral("snowman"), snowman());
    addFrames(items, QStringLiteral("frostBat"), frostBat());
    addSprite(items, QStringLiteral("brazier"), brazier());
    addSprite(items, QStringLiteral("golem"), golem());
    addSprite(items, QStringLiteral("buoy"), buoy());
    addFrames(items, QStringLiteral("gull"), gull());
    addSprite(items, QStringLiteral("bolt"), bolt());
    addSprite(items, QStringLiteral("plank"), plank());
    addSprite(items, QStringLiteral("driller"), driller());
    addSprite(items, QStringLiteral("pumpkin"), pumpkin());
    addSprite(items, QStringLiteral("pumpkinPlain"), pumpkinPlain());
    addSprite(items, QStringLiteral("star"), star());
    addFrames(items, QStringLiteral("bat"), bat());
    addSprite(items, QStringLiteral("thorns"), thorns());
    addFrames(items, QStringLiteral("spark"), spark());
    addFrames(items, QStringLiteral("soot"), soot());
    addSprite(items, QStringLiteral("stove"), stove());
    // The firework colours as 4 × 4 swatches.
    PixelSprite swatches(int(fireworkColors.size()) * 5, 4);
    // Swatches are 4 wide on a step of 5, which leaves one clear column between neighbours where
    // the checker shows.
    for (int i = 0; i < int(fireworkColors.size()); ++i)
        swatches.fill(i * 5, 0, 4, 4, Pixel::fromRgb(fireworkColors[std::size_t(i)]));
    addSprite(items, QStringLiteral("fireworkColors"), swatches);
    return s;
}

Section tileSection()
{
    Section s{QStringLiteral("Tiles (4×): surface, then fill"), {}};
    // Goes through every case of the enum, so a new tile joins the sheet without a change here.
    for (const TileArt art : allCases<TileArt>()) {
        const PixelSprite top = LevelArtCalls::make(TileCall{art, true});
        const PixelSprite fill = LevelArtCalls::make(TileCall{art, false});
        addSprite(s.items, rawValue(art), top);
        // Tiles whose two variants match in full are shown once. A separate fill follows its
        // surface with no label of its own.
        if (!(top == fill))
            addSprite(s.items, QString(), fill);
    }
    return s;
}

Section platformSection()
{
    using namespace CityArt;
    Section s{QStringLiteral("Moving platforms (4×)"), {}};
    addSprite(s.items, QStringLiteral("beam"), beam());
    addSprite(s.items, QStringLiteral("craneContainer"), craneContainer());
    addSprite(s.items, QStringLiteral("cradle"), cradle());
    addSprite(s.items, QStringLiteral("neon on"), neon(true));
    addSprite(s.items, QStringLiteral("neon off"), neon(false));
    return s;
}

// Builds a strip's label from its art, its period and the far flag. The seed is added only for the
// cloud bank, and the height is left out, so two labels can read the same for different calls.
QString describe(const StripCall& c)
{
    QString text = rawValue(c.art);
    text += QStringLiteral(" %1").arg(c.period);
    if (c.far)
        text += QStringLiteral(" far");
    if (c.art == StripArt::cloudBank)
        text += QStringLiteral(" #%1").arg(c.seed);
    return text;
}

Section levelSection()
{
    Section s{QStringLiteral("Levels at their start: sky, far strip, near strip (1×)"), {}};
    for (const LevelBackdrop& b : LevelArtCalls::backdrops()) {
        const BackdropArt art = LevelArtCalls::makeBackdrop(b);
        // Paints back to front: sky, far strip, near strip, each over the one before. The sky is
        // copied word for word over the raster, so it must not hold more pixels than the buffer.
        // Offset 0 is the unscrolled start of the level.
        const auto frame = [&](const PixelSprite& sky) {
            Raster r;
            std::copy(sky.data.begin(), sky.data.end(), r.buf.begin());
            r.blitWrap(art.far, art.far.makeSpans(), 0);
            r.blitWrap(art.near, art.near.makeSpans(), 0);
            return r.image();
        };
        // Strips narrower than the frame join inside it.
        std::vector<int> ticks;
        // With no scroll, the second copy of a strip begins at the column equal to its period, so
        // that is where the tick goes. A period as wide as the frame or wider has no join in view.
        // Only the first repeat of each strip is marked.
        for (const int period : {b.far.period, b.near.period})
            if (period < Raster::w)
                ticks.push_back(period);
        const QString name =
            b.level == LevelArtCalls::hub ? QStringLiteral("hub") : QStringLiteral("level %1").arg(b.level);
        // A flat sky has no picture to name, so its colour stands in, padded to six hex digits:
        // 0x0A1020 reads #0a1020 rather than #a1020.
        const QString sky = b.sky.art == SkyArt::flat
                                ? QStringLiteral("#%1").arg(b.sky.color, 6, 16, QLatin1Char('0'))
                                : rawValue(b.sky.art);
        s.items.push_back(
            {QStringLiteral("%1: %2 · %3 · %4").arg(name, sky, describe(b.far), describe(b.near)),
             frame(art.sky), ticks});
        // The flash frame differs only in its sky, so it has the same strips and the same ticks.
        if (b.flash != FlashSky::none)
            s.items.push_back({QStringLiteral("%1: lightning flash").arg(name), frame(art.flashSky), ticks});
    }
    return s;
}

// Each strip's join: its last and first 48 columns side by side, as the
// renderer lays the repeats next to each other, over a plain backdrop.
Section seamSection()
{
    Section s{QStringLiteral("Strip joins (1×): last 48 columns | first 48 columns"), {}};
    // Levels can share a strip, so calls already drawn are remembered and each distinct one
    // appears once.
    std::vector<StripCall> seen;
    for (const LevelBackdrop& b : LevelArtCalls::backdrops()) {
        for (const StripCall& call : {b.far, b.near}) {
            // Compares the fields that tell strips apart. A new StripCall field that changes the
            // picture has to be added here too, or strips differing only in it would be dropped as
            // repeats.
            const auto same = [&](const StripCall& c) {
                return c.art == call.art && c.period == call.period && c.h == call.h && c.far == call.far &&
                       c.seed == call.seed;
            };
            if (std::any_of(seen.begin(), seen.end(), same))
                continue;
            seen.push_back(call);
            const PixelSprite strip = LevelArtCalls::make(call);
            // The strip must be at least this wide, since the left half reads from column strip.w
            // - 48.
            constexpr int side = 48;
            PixelSprite join(2 * side, strip.h);
            for (int y = 0; y < strip.h; ++y) {
                for (int x = 0; x < side; ++x) {
                    // For a strip 200 wide, the left half takes columns 152–199 and the right half
                    // 0–47, so columns 199 and 0 meet in the middle just as they do between
                    // repeats.
                    join.set(x, y, strip.data[std::size_t(y * strip.w + strip.w - side + x)]);
                    join.set(side + x, y, strip.data[std::size_t(y * strip.w + x)]);
                }
            }
            QImage picture(join.w, join.h, QImage::Format_ARGB32);
            picture.fill(QColor(0x70, 0x78, 0x90));
            QPainter(&picture).drawImage(0, 0, image(join));
            // The tick at 48 marks the first column of the right half, where the strip begins
            // again.
            s.items.push_back({describe(call), picture, {side}});
        }
    }
    return s;
}

} // namespace

int main(int argc, char* argv[])
{
    // Lets the sheet be made without a display, yet keeps a platform the caller has chosen. It
    // must come before QGuiApplication, which picks its platform plugin when constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--output"));
    // Covers both a missing option and one given last with no path after it.
    if (at < 0 || at + 1 >= args.size()) {
        std::fprintf(stderr, "usage: platformer-art-sheet --output <file.png>\n");
        return 1;
    }
    const QString output = args[at + 1];
    // save() does not create folders, so the output's folder is made first. A failure here is not
    // checked on its own; it shows when the save fails.
    QDir().mkpath(QFileInfo(output).absolutePath());
    // The order here is the order down the sheet.
    const std::vector<Section> sections{spriteSection(),   chaserSection(), tileSection(),
                                        platformSection(), levelSection(),  seamSection()};
    if (!compose(sections).save(output, "PNG")) {
        std::fprintf(stderr, "platformer-art-sheet: %s cannot be written\n", qPrintable(output));
        return 1;
    }
    // Only the written path goes to standard output; errors go to stderr, so a script can read the
    // result directly.
    std::printf("%s\n", qPrintable(output));
    return 0;
}
