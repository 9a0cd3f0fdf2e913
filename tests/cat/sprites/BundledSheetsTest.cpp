#include "cat/sprites/CatAnim.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "cat/sprites/Wardrobe.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool showsSomething(const QImage& frame)
{
    const QImage alpha = frame.convertToFormat(QImage::Format_Alpha8);
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar* line = alpha.constScanLine(y);
        if (std::any_of(line, line + alpha.width(), [](uchar a) { return a > 0; }))
            return true;
    }
    return false;
}

// The sheets the application carries make every frame the cat can show, in
// every coat and hat.
TEST(BundledSheets, EveryAnimationFrameInEveryCoat)
{
    const auto sheet = CatSpriteSheet::load();
    ASSERT_TRUE(sheet) << "the application carries its cat sheet";
    for (CatSkin skin : allCases<CatSkin>()) {
        if (isDragon(skin))
            continue;
        for (CatHat hat : allCases<CatHat>()) {
            for (CatAnim anim : allCases<CatAnim>()) {
                for (SpriteFrame frame : frames(anim)) {
                    const QImage image = sheet->image(frame, skin, hat);
                    SCOPED_TRACE(testing::Message()
                                 << caseName(skin) << " " << caseName(hat) << " " << caseName(anim) << " ("
                                 << frame.row << "," << frame.col << ")");
                    ASSERT_EQ(image.size(), QSize(32, 32));
                    EXPECT_TRUE(showsSomething(image));
                }
            }
        }
        sheet->trim(CatSkin::ginger, CatHat::none);
    }
}

TEST(BundledSheets, DragonsHaveSheetsOfTheirOwn)
{
    const auto sheet = CatSpriteSheet::load();
    ASSERT_TRUE(sheet) << "the application carries its cat sheet";
    for (CatSkin skin : {CatSkin::dragonAzure, CatSkin::dragonEmerald, CatSkin::dragonRuby}) {
        for (SpriteFrame frame : frames(CatAnim::sit)) {
            const QImage image = sheet->image(frame, skin, CatHat::none);
            ASSERT_EQ(image.size(), QSize(64, 64)) << caseName(skin);
            EXPECT_TRUE(showsSomething(image)) << caseName(skin);
        }
    }
}

} // namespace
