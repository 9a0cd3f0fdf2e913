/*
 * Tests CatSpriteSheet on small made-up sheets, so that the pixels going in and the number of
 * requests for a sheet are known. Bundle keeps the pictures and counts requests by name,
 * fixtureBundle() fills it with a cat and a dragon sheet, and EraseLists supplies the pixels that
 * hats hide. The tests load a sheet from a bundle's source, ask for frames by cell, coat and hat,
 * and then look at pixels, at cacheKey() to tell a kept frame from one made again, and at
 * holdsSheet() and heldBytes() to see what stays in memory. Bundle and lists must outlive the
 * sheet, which calls back into them.
 */
#include "cat/sprites/CatSpriteSheet.h"
#include "SheetFixture.h"
#include "cat/sprites/PaintedFrames.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using fixture::Pixel;

constexpr std::uint32_t coat = 0xCF651D, marker = 0x123456;

// The application's sheets as a test hands them in, counting what was asked.
struct Bundle {
    std::map<QString, QImage> images;
    // Requests by sheet name, found or not.
    std::map<QString, int> asked;

    CatSpriteSheet::ImageSource source()
    {
        // The lambda keeps a pointer to this bundle, so the bundle must neither move nor die while
        // a sheet can still ask. In return, pictures added or erased later are seen at the next
        // request.
        return [this](const QString& name, int) {
            // Counted before the lookup, so that a request for an absent sheet counts too;
            // MissingSheets relies on it.
            ++asked[name];
            const auto found = images.find(name);
            return found == images.end() ? QImage() : found->second;
        };
    }
};

// An opaque cat sheet in the coat colour with a marker in cell (3, 5), and an
// azure dragon sheet of three rows of 64-pixel cells.
Bundle fixtureBundle()
{
    QImage cat = fixture::sheet();
    cat.fill(QColor::fromRgb(coat));
    fixture::set(cat, 3, 5, 1, 1, marker);
    // 512 pixels across make eight columns of 64.
    QImage dragon(512, 3 * 64, QImage::Format_ARGB32);
    dragon.fill(QColor::fromRgb(0x2060C0));
    // Pixel (1, 1) of cell (2, 1), which is (65, 129) in the sheet.
    dragon.setPixelColor(64 * 1 + 1, 64 * 2 + 1, QColor::fromRgb(marker));
    return {{{QStringLiteral("cat-quorvane"), cat}, {QStringLiteral("dragon-azure"), dragon}}, {}};
}

// Erase lists of a test's own: the pumpkin hides pixels of keys 0, 3, 57 and
// 208, the witch hat one pixel of key 3.
struct EraseLists {
    // A key is row * 8 + column: 3 is cell (0, 3), 57 is (7, 1) and 208 is (26, 0).
    fixture::Table pumpkin{{
        {3, {OverlayPixel::at(5, 1), OverlayPixel::at(6, 10), OverlayPixel::at(7, 3)}},
        {57, {OverlayPixel::at(4, 4)}},
        {208, {OverlayPixel::at(10, 10), OverlayPixel::at(11, 12)}},
    }};
    fixture::Table witch{{{3, {OverlayPixel::at(20, 20)}}}};

    SpriteTables tables() const
    {
        SpriteTables tables;
        // Captures this, so the lists must live as long as the sheet that was given the tables.
        // Hats other than these two get an empty span and clear nothing.
        tables.erase = [this](CatHat hat, int key) {
            return hat == CatHat::pumpkin ? pumpkin.get()->pixels(key)
                   : hat == CatHat::witch ? witch.get()->pixels(key)
                                          : std::span<const OverlayPixel>{};
        };
        return tables;
    }
};

TEST(CatSpriteSheet, FramesAreTheirCellsWithWhatTheHatHidesCleared)
{
    // grayFur is what the coat colour of the fixture becomes in the gray skin.
    constexpr Pixel clear{0, 0}, fur{coat, 255}, grayFur{0x848692, 255}, dragon{0x2060C0, 255};
    const struct {
        const char* name;
        SpriteFrame frame;
        CatSkin skin;
        CatHat hat;
        int size; // 0: no image
        // Sample points in the frame's own pixels. For the broom, cell (54, 3) takes the list of
        // key 3 three rows up: (6, 10) clears (6, 7), (7, 3) clears (7, 0), and (5, 1) would land
        // on row -2 and is dropped, so the old places keep their fur. For the dragon, grid pixel
        // (5, 1) would cover image pixels (10, 2) to (11, 3), so both scales are sampled.
        std::vector<std::pair<QPoint, Pixel>> pixels;
    } cases[] = {
        {"a cell is cut where it lies",
         {3, 5},
         CatSkin::ginger,
         CatHat::none,
         32,
         {{{1, 1}, {marker, 255}}, {{0, 0}, fur}, {{31, 31}, fur}}},
        {"the hat clears its pixels",
         {0, 3},
         CatSkin::gray,
         CatHat::pumpkin,
         32,
         {{{5, 1}, clear}, {{6, 10}, clear}, {{7, 3}, clear}, {{20, 20}, grayFur}}},
        {"each hat its own", {0, 3}, CatSkin::ginger, CatHat::witch, 32, {{{20, 20}, clear}, {{5, 1}, fur}}},
        {"no hat clears nothing",
         {0, 3},
         CatSkin::ginger,
         CatHat::none,
         32,
         {{{5, 1}, fur}, {{20, 20}, fur}}},
        {"a row far below every sheet is no cached frame",
         {1 << 22, 3},
         CatSkin::ginger,
         CatHat::none,
         0,
         {}},
        {"broom: row 0's pixels moved 3 up, those leaving the top dropped",
         {54, 3},
         CatSkin::ginger,
         CatHat::pumpkin,
         32,
         {{{6, 7}, clear}, {{7, 0}, clear}, {{5, 1}, fur}, {{6, 10}, fur}, {{7, 3}, fur}}},
        {"glide: row 7's pixels", {55, 1}, CatSkin::ginger, CatHat::pumpkin, 32, {{{4, 4}, clear}}},
        {"cover, first column: cell (26, 0)'s pixels",
         {56, 0},
         CatSkin::ginger,
         CatHat::pumpkin,
         32,
         {{{10, 10}, clear}, {{11, 12}, clear}, {{10, 11}, fur}}},
        {"cover, last column too",
         {56, 3},
         CatSkin::ginger,
         CatHat::pumpkin,
         32,
         {{{10, 10}, clear}, {{11, 12}, clear}}},
        {"hanging: no table holds its keys", {51, 3}, CatSkin::ginger, CatHat::pumpkin, 32, {{{5, 30}, fur}}},
        {"a dragon cell is 64 pixels and wears no hat",
         {2, 1},
         CatSkin::dragonAzure,
         CatHat::pumpkin,
         64,
         {{{1, 1}, {marker, 255}}, {{0, 0}, dragon}, {{63, 63}, dragon}}},
        {"dragon keys are not erased",
         {0, 3},
         CatSkin::dragonAzure,
         CatHat::pumpkin,
         64,
         {{{5, 1}, dragon}, {{10, 2}, dragon}, {{11, 3}, dragon}}},
        {"below the made rows", {57, 0}, CatSkin::ginger, CatHat::none, 0, {}},
        {"right of the sheet", {0, 8}, CatSkin::gray, CatHat::none, 0, {}},
        {"above the sheet", {-1, 0}, CatSkin::ginger, CatHat::none, 0, {}},
        {"left of the sheet", {0, -1}, CatSkin::ginger, CatHat::none, 0, {}},
        {"below a dragon's sheet", {3, 0}, CatSkin::dragonAzure, CatHat::none, 0, {}},
        {"a dragon without its sheet", {0, 0}, CatSkin::dragonRuby, CatHat::none, 0, {}},
    };
    Bundle bundle = fixtureBundle();
    const EraseLists erase;
    const auto sheet = CatSpriteSheet::load(bundle.source(), erase.tables());
    ASSERT_TRUE(sheet);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = sheet->image(c.frame, c.skin, c.hat);
        if (c.size == 0) {
            EXPECT_TRUE(image.isNull());
            continue;
        }
        // The size has to hold before the points are read, or they could lie outside the image.
        ASSERT_EQ(image.size(), QSize(c.size, c.size));
        for (const auto& [at, pixel] : c.pixels)
            EXPECT_EQ(fixture::at(image, at.x(), at.y()), pixel) << "at (" << at.x() << ", " << at.y() << ")";
    }
}

TEST(CatSpriteSheet, AFrameIsMadeOnceAndShared)
{
    Bundle bundle = fixtureBundle();
    const auto sheet = CatSpriteSheet::load(bundle.source());
    ASSERT_TRUE(sheet);
    for (CatSkin skin : {CatSkin::ginger, CatSkin::witch, CatSkin::dragonAzure}) {
        SCOPED_TRACE(caseName(skin));
        // Keeping the image in a variable is harmless to the comparison: copies of a QImage share
        // its data and its cacheKey().
        const QImage first = sheet->image({1, 2}, skin, CatHat::crown);
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(sheet->image({1, 2}, skin, CatHat::crown).cacheKey(), first.cacheKey());
        // The hat is part of what a frame is kept under, even for a dragon, where the two images
        // differ in key but not in content.
        const QImage otherHat = sheet->image({1, 2}, skin, CatHat::bow);
        EXPECT_NE(otherHat.cacheKey(), first.cacheKey());
        if (isDragon(skin)) {
            EXPECT_EQ(otherHat, first) << "a dragon looks the same in any hat";
        }
    }
}

TEST(CatSpriteSheet, TrimKeepsOneCoatAndHat)
{
    Bundle bundle = fixtureBundle();
    const auto sheet = CatSpriteSheet::load(bundle.source());
    ASSERT_TRUE(sheet);
    // The first is a cell of the cat sheet itself, the second one of the rows made in code; they
    // need different amounts of sheet in memory.
    const SpriteFrame frame{4, 2}, made{firstMadeRow + 1, 0};
    // Three frames of the same cell, so that after the trim one shares neither coat nor hat with
    // the kept pair, one shares both, and one shares the coat alone.
    const QImage gingerCrown = sheet->image(frame, CatSkin::ginger, CatHat::crown);
    const QImage gray = sheet->image(frame, CatSkin::gray, CatHat::none);
    const QImage grayCrown = sheet->image(frame, CatSkin::gray, CatHat::crown);
    for (CatSkin skin : {CatSkin::ginger, CatSkin::gray})
        EXPECT_FALSE(sheet->holdsSheet(skin))
            << caseName(skin) << ": a drawn frame needs only its row of cells";
    for (CatSkin skin : {CatSkin::ginger, CatSkin::gray, CatSkin::hero}) {
        sheet->image(made, skin, CatHat::none);
        EXPECT_TRUE(sheet->holdsSheet(skin))
            << caseName(skin) << ": a row made in code needs the whole sheet";
    }
    sheet->image(frame, CatSkin::dragonAzure, CatHat::none);
    EXPECT_TRUE(sheet->holdsSheet(CatSkin::dragonAzure));

    // From here the gray frame without a hat may stay; the variables above keep the dropped images
    // alive for comparison.
    sheet->trim(CatSkin::gray, CatHat::none);

    // Ginger's sheet survives although gray was asked for, because once it is made whole the cat
    // sheet reads its pixels from it. Hero and dragon go.
    for (CatSkin skin : allCases<CatSkin>())
        EXPECT_EQ(sheet->holdsSheet(skin), skin == CatSkin::ginger || skin == CatSkin::gray)
            << caseName(skin);
    EXPECT_EQ(sheet->image(frame, CatSkin::gray, CatHat::none).cacheKey(), gray.cacheKey());
    const QImage gingerAgain = sheet->image(frame, CatSkin::ginger, CatHat::crown);
    // A new key with equal pixels shows that the frame was dropped and then drawn again the same
    // way.
    EXPECT_NE(gingerAgain.cacheKey(), gingerCrown.cacheKey()) << "made again";
    EXPECT_EQ(gingerAgain, gingerCrown);
    // The right coat is not enough: a frame in another hat is dropped as well.
    EXPECT_NE(sheet->image(frame, CatSkin::gray, CatHat::crown).cacheKey(), grayCrown.cacheKey());
    EXPECT_EQ(sheet->image(made, CatSkin::hero, CatHat::crown).isNull(), false);
    EXPECT_TRUE(sheet->holdsSheet(CatSkin::hero)) << "a dropped sheet is made again on demand";
}

TEST(CatSpriteSheet, LetGoKeepsTheMadeFramesAndReadsTheSheetAgainForTheNextNewOne)
{
    Bundle bundle = fixtureBundle();
    const auto sheet = CatSpriteSheet::load(bundle.source());
    ASSERT_TRUE(sheet);
    // Made before letGo(), so that these two can be told from frames that need the sheet
    // afterwards.
    const QImage made = sheet->image({3, 5}, CatSkin::ginger, CatHat::none);
    const QImage gray = sheet->image({3, 5}, CatSkin::gray, CatHat::none);

    sheet->letGo();

    for (CatSkin skin : allCases<CatSkin>())
        EXPECT_FALSE(sheet->holdsSheet(skin)) << caseName(skin);
    EXPECT_EQ(sheet->image({3, 5}, CatSkin::ginger, CatHat::none).cacheKey(), made.cacheKey());
    EXPECT_EQ(sheet->image({3, 5}, CatSkin::gray, CatHat::none).cacheKey(), gray.cacheKey());
    // The one request is that of load(); the two frames just fetched came from those already made.
    EXPECT_EQ(bundle.asked[QStringLiteral("cat-quorvane")], 1) << "a made frame needs no sheet";

    // The crown makes this a new frame, which forces the second reading of the cat sheet.
    const QImage next = sheet->image({3, 5}, CatSkin::ginger, CatHat::crown);
    EXPECT_EQ(bundle.asked[QStringLiteral("cat-quorvane")], 2);
    EXPECT_EQ(fixture::at(next, 1, 1), (Pixel{marker, 255})) << "the same cell, read again";
    // Ginger's sheet made from the cat sheet read again, which then reads
    // ginger's pixels: a frame made after that still finds them.
    EXPECT_FALSE(sheet->image({firstMadeRow + 2, 0}, CatSkin::ginger, CatHat::none).isNull());
    EXPECT_TRUE(sheet->holdsSheet(CatSkin::ginger));
    // Another coat is made from the cat sheet read again, which must still be
    // there (it once pointed into a ginger sheet already replaced).
    const QImage grayCrowned = sheet->image({3, 5}, CatSkin::gray, CatHat::crown);
    // The marker pixel must be recoloured exactly as it was before the sheets were let go.
    EXPECT_EQ(fixture::at(grayCrowned, 1, 1), fixture::at(gray, 1, 1));
}

TEST(CatSpriteSheet, PreparedItIsReadAgainOnAThreadOfItsOwn)
{
    Bundle bundle = fixtureBundle();
    // The source may run on the thread that prepare() starts, so the list of readers is guarded.
    // Mutex, list and source are declared before the sheet and therefore destroyed after it, which
    // keeps the references in the lambda valid for as long as the sheet lives.
    std::mutex mutex;
    std::vector<std::thread::id> readers;
    const CatSpriteSheet::ImageSource counted = bundle.source();
    const auto sheet = CatSpriteSheet::load([&](const QString& name, int rows) {
        std::lock_guard lock(mutex);
        // The thread is noted to tell a reading by prepare() from one by the caller.
        readers.push_back(std::this_thread::get_id());
        return counted(name, rows);
    });
    ASSERT_TRUE(sheet);
    sheet->prepare();
    EXPECT_EQ(readers.size(), 1u) << "nothing to read while the sheet is held";

    sheet->letGo();
    sheet->prepare();
    // A second call while the first reading is under way or done must not start another.
    sheet->prepare();
    // Asked for straight away, the frame has to use the reading already begun: a reading of its
    // own would make three entries in the list.
    const QImage frame = sheet->image({3, 5}, CatSkin::ginger, CatHat::none);

    std::lock_guard lock(mutex);
    ASSERT_EQ(readers.size(), 2u) << "read once more, by the thread prepare() began";
    // Entry 0 is the reading by load(), entry 1 the one after letGo().
    EXPECT_NE(readers[1], std::this_thread::get_id());
    EXPECT_EQ(fixture::at(frame, 1, 1), (Pixel{marker, 255}));
}

// Sheets are held a byte a pixel, the cat sheet once: a drawn frame needs
// only its row of cells (ginger's, as the cat sheet has it; another coat's,
// recoloured), and once ginger's whole sheet is made for a row made in code
// the cat sheet reads its top.
TEST(CatSpriteSheet, SheetsAreHeldAByteAPixel)
{
    Bundle bundle = fixtureBundle();
    const auto sheet = CatSpriteSheet::load(bundle.source());
    ASSERT_TRUE(sheet);
    // Eight columns of 32 pixels make 256 across. The cat sheet has 51 rows of cells, 417,792
    // bytes; a whole coat sheet adds the six rows made in code, 466,944 bytes; the dragon's three
    // rows of 64 take 98,304.
    constexpr qsizetype catSheet = 256 * 51 * 32, coatSheet = 256 * 57 * 32, dragonSheet = 512 * 3 * 64;
    // Ginger's row stays at a byte a pixel, 8,192 bytes, while a recoloured one takes four,
    // 32,768.
    constexpr qsizetype gingerRow = 256 * 32, recolouredRow = 4 * 256 * 32;
    const SpriteFrame drawn{3, 5}, made{firstMadeRow + 1, 0};
    EXPECT_EQ(sheet->heldBytes(), catSheet);
    sheet->image(drawn, CatSkin::ginger, CatHat::none);
    EXPECT_EQ(sheet->heldBytes(), catSheet + gingerRow);
    sheet->image(made, CatSkin::ginger, CatHat::none);
    // The total grows by less than a sheet, from 425,984 to 466,944: the separate cat sheet and
    // the single row both give way to the whole ginger sheet.
    EXPECT_EQ(sheet->heldBytes(), coatSheet) << "the cat sheet reads ginger's top";
    sheet->image(drawn, CatSkin::gray, CatHat::none);
    EXPECT_EQ(sheet->heldBytes(), coatSheet + recolouredRow);
    sheet->image(made, CatSkin::gray, CatHat::none);
    // Gray's single row is gone too, replaced by its whole sheet.
    EXPECT_EQ(sheet->heldBytes(), 2 * coatSheet);
    sheet->image({0, 0}, CatSkin::dragonAzure, CatHat::none);
    EXPECT_EQ(sheet->heldBytes(), 2 * coatSheet + dragonSheet);
    sheet->letGo();
    // The count covers sheets and rows, not finished frames, which outlast letGo().
    EXPECT_EQ(sheet->heldBytes(), 0);
}

TEST(CatSpriteSheet, MissingSheets)
{
    Bundle bundle = fixtureBundle();
    // Taken out before the erase so that the same picture can be put back later.
    const QImage dragon = bundle.images.at(QStringLiteral("dragon-azure"));
    bundle.images.erase(QStringLiteral("dragon-azure"));
    const auto sheet = CatSpriteSheet::load(bundle.source());
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->image({0, 0}, CatSkin::dragonAzure, CatHat::none).isNull());
    EXPECT_TRUE(sheet->image({0, 0}, CatSkin::dragonAzure, CatHat::none).isNull());
    // A failed request is not remembered, which lets a sheet that turns up later be found.
    EXPECT_EQ(bundle.asked[QStringLiteral("dragon-azure")], 2) << "asked again on each request";

    bundle.images[QStringLiteral("dragon-azure")] = dragon;
    EXPECT_EQ(sheet->image({0, 0}, CatSkin::dragonAzure, CatHat::none).size(), QSize(64, 64));
    // Another cell of the same dragon, so the frame is new but the sheet is not asked for again.
    EXPECT_FALSE(sheet->image({0, 1}, CatSkin::dragonAzure, CatHat::none).isNull());
    EXPECT_EQ(bundle.asked[QStringLiteral("dragon-azure")], 3) << "kept once found";
    EXPECT_EQ(bundle.asked[QStringLiteral("cat-quorvane")], 1);

    Bundle empty;
    EXPECT_FALSE(CatSpriteSheet::load(empty.source())) << "no cat sheet, no frames";
    // An image of no size is a null image: a sheet found under its name but empty fails like an
    // absent one.
    Bundle broken{{{QStringLiteral("cat-quorvane"), QImage(0, 0, QImage::Format_ARGB32)}}, {}};
    EXPECT_FALSE(CatSpriteSheet::load(broken.source()));
}

TEST(CatSpriteSheet, CostumesComeAlongIntoTheMadeRows)
{
    Bundle bundle = fixtureBundle();
    const auto sheet = CatSpriteSheet::load(bundle.source());
    ASSERT_TRUE(sheet);
    // The hero's boots on the two bottom rows of the opaque cell (0, 0) hang
    // at the top of its upside-down copy, and its arms are in the suit's red.
    const QImage hang = sheet->image({51, 0}, CatSkin::hero, CatHat::none);
    // Upside down, row y of the cell lands on row 31 - y, so the boots on rows 30 and 31 come out
    // on rows 1 and 0.
    EXPECT_EQ(fixture::at(hang, 5, 0), (Pixel{0x9EA0AC, 255}));
    // Row 2 was row 29, just above the boots.
    EXPECT_EQ(fixture::at(hang, 5, 2), (Pixel{0x7A1E2E, 255}));
    const QImage fly = sheet->image({52, 0}, CatSkin::hero, CatHat::none);
    // The flying frame has to show the same two costume colours, red and the grey of the boots.
    EXPECT_EQ(fixture::at(fly, 24, 25), (Pixel{0x7A1E2E, 255}));
    EXPECT_EQ(fixture::at(fly, 28, 21), (Pixel{0x9EA0AC, 255}));
}

TEST(CatSpriteSheet, ShiftMovesOverlayPixelsWithinTheCell)
{
    const struct {
        OverlayPixel pixel;
        int dy;
        // Empty when the pixel leaves the cell: from y = 1 by -3 it would reach -2, and from 31 by
        // 1 it would reach 32. Column and index never change.
        std::optional<OverlayPixel> moved;
    } cases[] = {
        {OverlayPixel::at(4, 1, 3), -3, std::nullopt},
        {OverlayPixel::at(4, 1, 3), -1, OverlayPixel::at(4, 0, 3)},
        {OverlayPixel::at(31, 20, 63), 0, OverlayPixel::at(31, 20, 63)},
        {OverlayPixel::at(31, 20, 63), -20, OverlayPixel::at(31, 0, 63)},
        {OverlayPixel::at(0, 30, 1), 1, OverlayPixel::at(0, 31, 1)},
        {OverlayPixel::at(0, 31, 1), 1, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto moved = CatSpriteSheet::shift(std::span(&c.pixel, 1), c.dy);
        EXPECT_EQ(moved, c.moved ? std::vector{*c.moved} : std::vector<OverlayPixel>{})
            << c.pixel.x() << "," << c.pixel.y() << " by " << c.dy;
    }
    // Moved by -2, the rows 2, 0 and 9 become 0, -2 and 7, so the middle pixel drops out and the
    // outer two close up.
    const std::vector<OverlayPixel> list{OverlayPixel::at(1, 2, 1), OverlayPixel::at(3, 0, 2),
                                         OverlayPixel::at(5, 9, 3)};
    EXPECT_EQ(CatSpriteSheet::shift(list, -2),
              (std::vector<OverlayPixel>{OverlayPixel::at(1, 0, 1), OverlayPixel::at(5, 7, 3)}))
        << "in order";
}

} // namespace
