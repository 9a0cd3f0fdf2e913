#include "cat/sprites/CatAnim.h"
#include "cat/sprites/FrameKey.h"
#include "cat/sprites/OverlayTables.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

// The sprite sheets embedded at build time hold what the sprite code and the
// costume painters take for granted of the drawing.

namespace {

constexpr int cell = 32;
constexpr int drawnRows = 51; // rows 51 and below are made in code
constexpr QRgb outline = 0x222034;
const std::set<QRgb> fur{0xCF651D, 0xBE5D1B, 0xDF7126, 0xD8BBA7};

QImage sheet(const char* name)
{
    return QImage(QStringLiteral(":/sprites/%1.png").arg(QLatin1String(name))).convertToFormat(QImage::Format_ARGB32);
}

// Every cell of the drawn rows that an animation shows.
std::vector<SpriteFrame> drawnCells()
{
    std::set<std::pair<int, int>> cells;
    for (CatAnim anim : allCases<CatAnim>()) {
        for (SpriteFrame frame : frames(anim)) {
            if (frame.row < drawnRows)
                cells.insert({frame.row, frame.col});
        }
    }
    std::vector<SpriteFrame> result;
    for (const auto& [row, col] : cells)
        result.push_back({row, col});
    return result;
}

QRgb pixel(const QImage& image, SpriteFrame frame, int x, int y, int size = cell)
{
    return image.pixel(frame.col * size + x, frame.row * size + y);
}

bool opaque(QRgb rgb) { return qAlpha(rgb) == 255; }
QRgb colour(QRgb rgb) { return rgb & 0xffffff; }

class CatSheet : public testing::Test {
protected:
    QImage cat = sheet("cat-quorvane");
};

TEST_F(CatSheet, IsEightCellsWideAndHoldsTheDrawnRows)
{
    ASSERT_FALSE(cat.isNull());
    EXPECT_EQ(cat.width(), 8 * cell);
    EXPECT_EQ(cat.height(), drawnRows * cell);
}

// The coats are exact swaps of these colours on fully opaque pixels; any
// other colour or a half-transparent pixel would keep its ginger.
TEST_F(CatSheet, UsedCellsAreDrawnInTheFiveBaseColoursFullyOpaque)
{
    for (SpriteFrame frame : drawnCells()) {
        int drawn = 0;
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < cell; ++x) {
                const QRgb rgb = pixel(cat, frame, x, y);
                if (qAlpha(rgb) == 0)
                    continue;
                ++drawn;
                ASSERT_TRUE(opaque(rgb)) << frame.row << ":" << frame.col << " at " << x << "," << y;
                ASSERT_TRUE(fur.count(colour(rgb)) || colour(rgb) == outline)
                    << frame.row << ":" << frame.col << " at " << x << "," << y << " is " << std::hex << rgb;
            }
        }
        EXPECT_GT(drawn, 100) << "cell " << frame.row << ":" << frame.col << " is (nearly) empty";
    }
}

// The hats are placed by the head anchors: the crown, which sits right on
// the anchor, must rest on the head, not float beside or above it.
TEST_F(CatSheet, EveryHeadFillsItsHatFootprint)
{
    for (SpriteFrame frame : drawnCells()) {
        const auto crown = HatTable::crown.pixels(frameKey(frame).key);
        ASSERT_FALSE(crown.empty()) << frame.row << ":" << frame.col;
        int brim = 0;
        for (OverlayPixel p : crown)
            brim = std::max(brim, p.y());
        int resting = 0, width = 0;
        for (OverlayPixel p : crown) {
            if (p.y() != brim)
                continue;
            ++width;
            resting += brim + 1 < cell && opaque(pixel(cat, frame, p.x(), brim + 1));
        }
        EXPECT_GE(resting, width - 2) << "the crown floats in " << frame.row << ":" << frame.col;
    }
}

// The costume painters recognise an eye by its outline colour at the hole of
// the glasses' lens.
TEST_F(CatSheet, AnEyeLooksThroughEveryLensOfTheGlasses)
{
    int eyes = 0;
    for (SpriteFrame frame : drawnCells()) {
        std::set<std::pair<int, int>> lens;
        for (OverlayPixel p : NeckTable::glasses.pixels(frameKey(frame).key))
            lens.insert({p.x(), p.y()});
        for (int y = 1; y < cell - 1; ++y) {
            for (int x = 1; x < cell - 1; ++x) {
                if (lens.count({x, y}) || !lens.count({x - 1, y}) || !lens.count({x + 1, y}) ||
                    !lens.count({x, y - 1}) || !lens.count({x, y + 1}))
                    continue;
                ++eyes;
                const QRgb rgb = pixel(cat, frame, x, y);
                EXPECT_TRUE(opaque(rgb) && colour(rgb) == outline)
                    << "no eye at " << x << "," << y << " in " << frame.row << ":" << frame.col;
            }
        }
    }
    EXPECT_EQ(eyes, 171 + 12); // one per profile, two in the twelve cells facing the viewer
}

// The witch's and the guardian's capes hang from the collar's leftmost,
// lowest band pixel, and are painted only over fur.
TEST_F(CatSheet, EveryCollarHangsItsCapeFromFur)
{
    int collars = 0;
    for (SpriteFrame frame : drawnCells()) {
        const auto collar = NeckTable::collar.pixels(frameKey(frame).key);
        if (collar.empty())
            continue;
        ++collars;
        std::pair<int, int> anchor{cell, -1};
        for (OverlayPixel p : collar) {
            if (p.index() == 2 && (p.x() < anchor.first || (p.x() == anchor.first && p.y() > anchor.second)))
                anchor = {p.x(), p.y()};
        }
        ASSERT_LT(anchor.first, cell) << "no band in " << frame.row << ":" << frame.col;
        const QRgb rgb = pixel(cat, frame, anchor.first, anchor.second);
        EXPECT_TRUE(opaque(rgb) && fur.count(colour(rgb)))
            << "the cape of " << frame.row << ":" << frame.col << " would hang in the air";
    }
    EXPECT_EQ(collars, 190);
}

// A hat clears only what is there to clear: the cat's own pixels.
TEST_F(CatSheet, HatsEraseOnlyTheCatsOwnPixels)
{
    const OverlayTable* tables[] = {&HatTable::pumpkinErase, &HatTable::witchErase, &HatTable::santaErase,
                                    &HatTable::beanieErase};
    for (const OverlayTable* table : tables) {
        for (SpriteFrame frame : drawnCells()) {
            for (OverlayPixel p : table->pixels(frameKey(frame).key))
                EXPECT_TRUE(opaque(pixel(cat, frame, p.x(), p.y())))
                    << frame.row << ":" << frame.col << " at " << p.x() << "," << p.y();
        }
    }
}

// One drawing, three colourings, in cells twice as large.
TEST(DragonSheets, AreOneDrawingInThreeColours)
{
    const QImage dragons[] = {sheet("dragon-azure"), sheet("dragon-emerald"), sheet("dragon-ruby")};
    const int size = 2 * cell;
    for (const QImage& dragon : dragons) {
        ASSERT_FALSE(dragon.isNull());
        EXPECT_EQ(dragon.width(), 8 * size);
        EXPECT_GE(dragon.height(), 49 * size);
    }
    for (SpriteFrame frame : drawnCells()) {
        int drawn = 0, differing = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb azure = pixel(dragons[0], frame, x, y, size);
                ASSERT_TRUE(qAlpha(azure) == 0 || opaque(azure)) << frame.row << ":" << frame.col;
                for (const QImage& other : {dragons[1], dragons[2]}) {
                    const QRgb rgb = pixel(other, frame, x, y, size);
                    ASSERT_EQ(qAlpha(rgb), qAlpha(azure)) << frame.row << ":" << frame.col << " at " << x << "," << y;
                    differing += opaque(rgb) && rgb != azure;
                }
                drawn += opaque(azure);
            }
        }
        EXPECT_GT(drawn, 400) << "dragon cell " << frame.row << ":" << frame.col << " is (nearly) empty";
        EXPECT_GT(differing, drawn) << "dragon cell " << frame.row << ":" << frame.col << " is not recoloured";
    }
}

} // namespace
