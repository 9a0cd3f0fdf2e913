#include "cat/sprites/CatAnim.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "cat/sprites/FrameKey.h"
#include "cat/sprites/OverlayPainter.h"
#include "cat/sprites/PaintedFrames.h"
#include "cat/sprites/PngRows.h"
#include "cat/sprites/Recolor.h"
#include "cat/sprites/SheetGrid.h"
#include "cat/sprites/Wardrobe.h"

#include <QResource>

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

// Held as colour indices, the sheets give the very frames a sheet made and
// kept in SheetGrid::format gives: every cell of every coat, bare and in a hat
// whose erase differs from cell to cell, against the bundled files as Qt reads
// them. The files are indexed PNGs the app's own reader takes.
TEST(BundledSheets, EveryCellOfEveryCoatAsTheWholeSheetInRgbaGivesIt)
{
    const auto sprites = CatSpriteSheet::load();
    ASSERT_TRUE(sprites) << "the application carries its cat sheet";
    const auto file = [](CatSkin skin) {
        const QString name = !isDragon(skin)                  ? CatSpriteSheet::catSheetName()
                             : skin == CatSkin::dragonAzure   ? QStringLiteral("dragon-azure")
                             : skin == CatSkin::dragonEmerald ? QStringLiteral("dragon-emerald")
                                                              : QStringLiteral("dragon-ruby");
        return QStringLiteral(":/sprites/%1.png").arg(name);
    };
    for (CatSkin skin : allCases<CatSkin>()) {
        const QByteArray png = QResource(file(skin)).uncompressedData();
        EXPECT_EQ(PngRows::whole(png).format(), QImage::Format_Indexed8) << caseName(skin);
        const QImage drawn = QImage::fromData(png, "PNG").convertToFormat(SheetGrid::format);
        ASSERT_FALSE(drawn.isNull());
        const QImage whole = isDragon(skin) ? drawn : extend(recolor(skin, drawn), skin);
        const int cell = whole.width() / 8;
        for (CatHat hat : {CatHat::none, CatHat::witch}) {
            for (int row = 0; row < whole.height() / cell; ++row) {
                for (int col = 0; col < 8; ++col) {
                    QImage expected = whole.copy(col * cell, row * cell, cell, cell);
                    if (!isDragon(skin)) {
                        const FrameKey key = frameKey({row, col});
                        OverlayPainter::clear(expected, erase(hat, key.key), key.dy);
                    }
                    // Frames come in the painter's own format, drawn as they are.
                    expected.convertTo(QImage::Format_ARGB32_Premultiplied);
                    ASSERT_EQ(sprites->image({row, col}, skin, hat), expected)
                        << caseName(skin) << " " << caseName(hat) << " (" << row << "," << col << ")";
                }
            }
        }
        sprites->trim(CatSkin::ginger, CatHat::none);
    }
}

// The start's sheet, decoded ahead without Qt and made once the application
// object exists, draws every frame as the sheet load() reads.
TEST(BundledSheets, TheSheetReadAheadIsTheOneLoadReads)
{
    const auto ahead = CatSpriteSheet::loadAhead(CatSpriteSheet::readAhead()).get();
    const auto loaded = CatSpriteSheet::load();
    ASSERT_TRUE(ahead && loaded);
    for (CatSkin skin : {CatSkin::ginger, CatSkin::gray, CatSkin::witch}) {
        for (CatAnim anim : allCases<CatAnim>()) {
            for (SpriteFrame frame : frames(anim)) {
                SCOPED_TRACE(testing::Message() << caseName(skin) << " " << caseName(anim));
                ASSERT_EQ(ahead->image(frame, skin, CatHat::crown),
                          loaded->image(frame, skin, CatHat::crown));
            }
        }
    }
}

// A preview makes only its row of the coat's sheet: every drawn cell, in every
// coat, bare and in a hat whose erase differs from cell to cell, is the frame
// cut from the whole sheet, and no coat's whole sheet is made for it.
TEST(BundledSheets, PreviewsAreTheWholeSheetsFramesWithoutTheSheets)
{
    const auto previews = CatSpriteSheet::load();
    const auto whole = CatSpriteSheet::load();
    ASSERT_TRUE(previews && whole) << "the application carries its cat sheet";
    const int drawnRows =
        std::min(firstMadeRow, CatSpriteSheet::bundleImage(QStringLiteral("cat-quorvane")).height() / 32);
    ASSERT_EQ(drawnRows, firstMadeRow) << "the cat sheet draws every row above the made ones";
    for (CatSkin skin : allCases<CatSkin>()) {
        if (isDragon(skin) || skin == CatSkin::ginger)
            continue;
        // A row made in code has the whole sheet made, and every frame cut from it.
        whole->image({firstMadeRow, 0}, skin, CatHat::none);
        ASSERT_TRUE(whole->holdsSheet(skin));
        for (CatHat hat : {CatHat::none, CatHat::witch}) {
            for (int row = 0; row < drawnRows; ++row) {
                for (int col = 0; col < 8; ++col) {
                    const QImage preview = previews->preview({row, col}, skin, hat);
                    ASSERT_FALSE(previews->holdsSheet(skin))
                        << caseName(skin) << " (" << row << "," << col << ")";
                    EXPECT_EQ(preview, whole->image({row, col}, skin, hat))
                        << caseName(skin) << " " << caseName(hat) << " (" << row << "," << col << ")";
                }
            }
        }
        ASSERT_TRUE(whole->holdsSheet(skin));
        whole->trim(CatSkin::ginger, CatHat::none);
    }
    for (CatSkin skin : allCases<CatSkin>())
        EXPECT_FALSE(previews->holdsSheet(skin)) << caseName(skin);

    // A row made in code comes from the coat's whole sheet, which later
    // previews then cut from.
    const QImage fly = whole->image({firstMadeRow + 1, 0}, CatSkin::hero, CatHat::crown);
    EXPECT_EQ(previews->preview({firstMadeRow + 1, 0}, CatSkin::hero, CatHat::crown), fly);
    EXPECT_TRUE(previews->holdsSheet(CatSkin::hero));
    EXPECT_EQ(previews->preview({3, 4}, CatSkin::hero, CatHat::bow),
              whole->image({3, 4}, CatSkin::hero, CatHat::bow));
}

// A dragon's preview reads its sheet only down to the frame's row: the
// sheets' tops decoded that way are Qt's whole decode, pixel for pixel, and
// every cell of the rows tried is the frame cut from the whole sheet, with no
// sheet held for it.
TEST(BundledSheets, DragonPreviewsAreTheWholeSheetsFramesWithoutTheSheets)
{
    const auto previews = CatSpriteSheet::load();
    const auto whole = CatSpriteSheet::load();
    ASSERT_TRUE(previews && whole) << "the application carries its cat sheet";
    for (const char* name : {"dragon-azure", "dragon-emerald", "dragon-ruby"}) {
        const QImage sheet = CatSpriteSheet::bundleImage(QString::fromLatin1(name));
        ASSERT_EQ(sheet.width(), 8 * 64) << name;
        const QByteArray file = QResource(QStringLiteral(":/sprites/%1.png").arg(QLatin1String(name))).uncompressedData();
        const QImage top = PngRows::top(file, sheet.height());
        ASSERT_FALSE(top.isNull()) << name << " is read in part, not whole";
        EXPECT_EQ(top.convertToFormat(QImage::Format_ARGB32), sheet.convertToFormat(QImage::Format_ARGB32)) << name;
        EXPECT_EQ(CatSpriteSheet::bundleImage(QString::fromLatin1(name), 64).height(), 64) << name;
    }
    const int rows = CatSpriteSheet::bundleImage(QStringLiteral("dragon-azure")).height() / 64;
    for (CatSkin skin : {CatSkin::dragonAzure, CatSkin::dragonEmerald, CatSkin::dragonRuby}) {
        for (int row : {0, 1, rows / 2, rows - 1}) {
            for (int col = 0; col < 8; ++col) {
                const QImage preview = previews->preview({row, col}, skin, CatHat::witch);
                EXPECT_EQ(preview, whole->image({row, col}, skin, CatHat::witch))
                    << caseName(skin) << " (" << row << "," << col << ")";
            }
        }
        EXPECT_FALSE(previews->holdsSheet(skin)) << caseName(skin);
        EXPECT_TRUE(previews->preview({rows, 0}, skin, CatHat::none).isNull()) << "below the sheet";
        whole->trim(CatSkin::ginger, CatHat::none);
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
