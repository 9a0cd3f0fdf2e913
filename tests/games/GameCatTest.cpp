/*
 * Checks that cat sprites are built from a sheet's cells with hat and glasses pixels painted on
 * top, that finished images are kept, and that an animator's frame becomes a placed, scaled and
 * flipped sprite. The sheet's cells have one flat colour, so a pixel that differs from it came
 * from an overlay, and its counter tells a kept image from a fresh look-up. The dressing tests
 * search the wardrobe's tables for a suitable frame and compare the painted image with those same
 * tables.
 */
#include "support/QtPrint.h"

#include "cat/sprites/FrameKey.h"
#include "cat/sprites/Wardrobe.h"
#include "games/engine/GameBase.h"
#include "games/engine/GameCat.h"

#include <gtest/gtest.h>

namespace {

// A sheet whose every cell is one flat colour, counting its look-ups.
struct FlatSheet {
    // Rises before the empty check, so look-ups that find nothing count too.
    int lookUps = 0;
    int side = 32;
    bool empty = false;

    // The returned function captures this, so the sheet must outlive the GameCat that holds it.
    // Side and empty are read at each call and may be changed after the function was handed over.
    std::function<QImage(SpriteFrame, CatSkin, CatHat)> source()
    {
        return [this](SpriteFrame, CatSkin, CatHat) {
            ++lookUps;
            if (empty)
                return QImage();
            QImage cell(side, side, QImage::Format_ARGB32_Premultiplied);
            cell.fill(QColor(10, 20, 30));
            return cell;
        };
    }
};

// A frame whose key has pixels in the item's table.
template <class Item> std::optional<SpriteFrame> dressedFrame(Item item)
{
    // Rows are searched from the top, so a hat drawn on row 0 gives a frame there. Row 54 is left
    // out because it borrows row 0's hat.
    for (int row = 0; row < 54; ++row)
        for (int col = 0; col < 8; ++col)
            if (!pixels(item, frameKey({row, col}).key).empty())
                return SpriteFrame{row, col};
    return std::nullopt;
}

// Unpacks red, green and blue from the high byte down: 0x0A141E gives 10, 20, 30.
QColor colour(std::uint32_t rgb)
{
    return QColor(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF));
}

} // namespace

TEST(GameCat, AnUndressedFrameIsTheSheetsOwnAndIsKept)
{
    FlatSheet sheet;
    GameCat cats;
    cats.sheetFrame = sheet.source();
    const QImage first = cats.image({2, 5}, CatSkin::ginger, CatHat::none, CatNeck::none);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.pixelColor(0, 0), QColor(10, 20, 30));
    const QImage again = cats.image({2, 5}, CatSkin::ginger, CatHat::none, CatNeck::none);
    // Equal cache keys mean the same image data came back, not a repainted copy that looks alike.
    EXPECT_EQ(again.cacheKey(), first.cacheKey());
    EXPECT_EQ(sheet.lookUps, 1);
    cats.image({2, 5}, CatSkin::gray, CatHat::none, CatNeck::none); // another coat is another entry
    EXPECT_EQ(cats.size(), 2);
    cats.clear();
    EXPECT_EQ(cats.size(), 0);

    // A missing frame is not kept: the next look-up asks the sheet again.
    sheet.empty = true;
    EXPECT_TRUE(cats.image({3, 1}, CatSkin::ginger, CatHat::none, CatNeck::none).isNull());
    EXPECT_TRUE(cats.image({3, 1}, CatSkin::ginger, CatHat::none, CatNeck::none).isNull());
    // Ginger and gray took one look-up each and the missing frame two, which makes 4. Had the null
    // image been kept, the count would stop at 3.
    EXPECT_EQ(sheet.lookUps, 4);
    // Without a sheet function the answer is a null image; calling an empty std::function would
    // throw.
    EXPECT_TRUE(GameCat().image({0, 0}, CatSkin::ginger, CatHat::none, CatNeck::none).isNull());
}

TEST(GameCat, HatAndGlassesArePaintedOverTheFrame)
{
    const auto frame = dressedFrame(CatHat::crown);
    ASSERT_TRUE(frame);
    for (const int side : {32, 64}) {
        FlatSheet sheet;
        sheet.side = side;
        GameCat cats;
        cats.sheetFrame = sheet.source();
        const QImage image = cats.image(*frame, CatSkin::ginger, CatHat::crown, CatNeck::none);
        ASSERT_EQ(image.width(), side);
        // Overlay pixels lie on a grid of 32, so in a cell of 64 each becomes a block of 2 by 2.
        const int s = side / 32;
        const auto hatPalette = palette(CatHat::crown);
        for (const OverlayPixel p : pixels(CatHat::crown, frameKey(*frame).key)) {
            if (p.index() == 0 || std::size_t(p.index()) >= hatPalette.size())
                continue;
            const QColor expected = colour(hatPalette[std::size_t(p.index())]);
            EXPECT_EQ(image.pixelColor(s * p.x(), s * p.y()), expected) << p.x() << "," << p.y();
            // The block's far corner: with s = 2, pixel (5, 7) covers (10, 14) to (11, 15), and
            // both ends must have the colour.
            EXPECT_EQ(image.pixelColor(s * p.x() + s - 1, s * p.y() + s - 1), expected);
        }
    }

    const auto glassesFrame = dressedFrame(CatNeck::glasses);
    ASSERT_TRUE(glassesFrame);
    FlatSheet sheet;
    GameCat cats;
    cats.sheetFrame = sheet.source();
    const QImage image = cats.image(*glassesFrame, CatSkin::ginger, CatHat::none, CatNeck::glasses);
    int painted = 0;
    for (const OverlayPixel p : pixels(CatNeck::glasses, frameKey(*glassesFrame).key))
        painted += p.index() != 0 && image.pixelColor(p.x(), p.y()) != QColor(10, 20, 30);
    EXPECT_GT(painted, 0);
}

TEST(GameCat, TheBroomRowWearsRowZerosHatThreeRowsHigher)
{
    const auto plain = dressedFrame(CatHat::crown);
    // The loop below passes the column alone as the key, which fits row 0 only.
    ASSERT_TRUE(plain && plain->row == 0);
    FlatSheet sheet;
    GameCat cats;
    cats.sheetFrame = sheet.source();
    const QImage broom = cats.image({54, plain->col}, CatSkin::ginger, CatHat::crown, CatNeck::none);
    const auto hatPalette = palette(CatHat::crown);
    for (const OverlayPixel p : pixels(CatHat::crown, plain->col)) {
        // The hat moves up three rows, so a pixel at y = 2 would land at -1, outside the image.
        if (p.index() == 0 || p.y() < 3)
            continue;
        EXPECT_EQ(broom.pixelColor(p.x(), p.y() - 3), colour(hatPalette[std::size_t(p.index())]));
    }
}

TEST(GameCat, CatSpriteStandsOnItsFeetAndFacesItsWay)
{
    FlatSheet sheet;
    GameCat cats;
    cats.sheetFrame = [&](SpriteFrame frame, CatSkin skin, CatHat hat) {
        QImage cell = sheet.source()(frame, skin, hat);
        // Flat cells all look alike, so each carries its row and column as text, which shows later
        // which frame was chosen.
        cell.setText(QStringLiteral("cell"), QStringLiteral("%1,%2").arg(frame.row).arg(frame.col));
        return cell;
    };
    GameBase game;
    game.cats = &cats;
    CatAnimator animator;
    animator.set(CatAnim::run);
    // Far past the animation's end: the last frame is expected, not a read out of range.
    animator.index = 99;
    animator.facingRight = false;
    const auto sprite = game.catSprite(animator, QPointF(100, 200), 2.5, 0.5);
    ASSERT_TRUE(sprite);
    // The side is 32 * 2.5 = 80. The given point is the bottom centre, so the middle lies 40
    // higher, at 200 - 40 = 160.
    EXPECT_EQ(sprite->size, QSizeF(80, 80));
    EXPECT_EQ(sprite->center, QPointF(100, 160));
    EXPECT_TRUE(sprite->flip);
    EXPECT_EQ(sprite->opacity, 0.5);
    const SpriteFrame last = frames(CatAnim::run).back();
    EXPECT_EQ(sprite->image.text(QStringLiteral("cell")),
              QStringLiteral("%1,%2").arg(last.row).arg(last.col));

    sheet.empty = true;
    // Without this the kept cell would still be found although the sheet is now empty.
    cats.clear();
    EXPECT_FALSE(game.catSprite(animator, QPointF(), 3));
    GameBase alone;
    EXPECT_FALSE(alone.catSprite(animator, QPointF(), 3));
}

TEST(CatAnimator, StepsATenthOfASecondAFrameAndLoops)
{
    CatAnimator animator;
    animator.set(CatAnim::run);
    const int count = int(frames(CatAnim::run).size());
    animator.step(0.25);
    // 0.25 s holds two whole frames of 0.1 s and leaves 0.05 s over. The remainder allows for an
    // animation of two frames or fewer.
    EXPECT_EQ(animator.index, 2 % count);
    EXPECT_NEAR(animator.t, 0.05, 1e-9);
    animator.set(CatAnim::run); // the same animation goes on
    EXPECT_EQ(animator.index, 2 % count);
    // One full lap ends on the same frame. The 0.05 s already waiting keeps the sum away from a
    // frame boundary, so rounding cannot change the index.
    animator.step(0.1 * count);
    EXPECT_EQ(animator.index, 2 % count);
    animator.set(CatAnim::jump);
    EXPECT_EQ(animator.index, 0);
    EXPECT_EQ(animator.t, 0);
}
