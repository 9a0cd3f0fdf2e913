/*
 * Pins down the wardrobe rules: which hats a date allows, which coats dictate a hat, which items
 * carry overlay pixels and palettes, what the bed shop offers, and how worn items combine. The
 * tests share no state and call the functions directly, so they can run in any order. Loops over
 * allCases compute the expected value from an explicit comparison, so a newly added enum case is
 * held to the default answer until that comparison names it.
 */
#include "cat/sprites/CatWear.h"
#include "cat/sprites/Wardrobe.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(Wardrobe, SeasonalHatsOnlyInTheirSeason)
{
    // Each season is pinned by the days on both sides of its edges: pumpkin from 15 October
    // through 10 November, santa from 20 December through 10 January. The santa season crosses the
    // New Year, so both 31 December and 1 January must pass. A null date belongs to no season.
    const struct {
        CatHat hat;
        QDate date;
        bool available;
    } cases[] = {
        {CatHat::pumpkin, {2024, 10, 14}, false},
        {CatHat::pumpkin, {2024, 10, 15}, true},
        {CatHat::pumpkin, {2024, 10, 31}, true},
        {CatHat::pumpkin, {2024, 11, 10}, true},
        {CatHat::pumpkin, {2024, 11, 11}, false},
        {CatHat::pumpkin, {2024, 12, 25}, false},
        {CatHat::santa, {2024, 12, 19}, false},
        {CatHat::santa, {2024, 12, 20}, true},
        {CatHat::santa, {2024, 12, 31}, true},
        {CatHat::santa, {2025, 1, 1}, true},
        {CatHat::santa, {2025, 1, 10}, true},
        {CatHat::santa, {2025, 1, 11}, false},
        {CatHat::santa, {2025, 11, 1}, false},
        {CatHat::pumpkin, QDate(), false},
        {CatHat::santa, QDate(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << caseName(c.hat) << " on " << c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(isAvailable(c.hat, c.date), c.available);
    }
}

TEST(Wardrobe, OtherHatsOnEveryDate)
{
    // Hats without a season ignore the date entirely, so even the null date that rules out a
    // seasonal hat is accepted.
    for (CatHat hat : {CatHat::none, CatHat::witch, CatHat::beanie, CatHat::bow, CatHat::crown}) {
        for (const QDate& date : {QDate(2024, 10, 20), QDate(2024, 12, 25), QDate(2025, 7, 1), QDate()})
            EXPECT_TRUE(isAvailable(hat, date)) << caseName(hat);
    }
}

TEST(Wardrobe, CoatsImposeHatsAndDragonsHaveTheirOwnSheets)
{
    for (CatSkin skin : allCases<CatSkin>()) {
        SCOPED_TRACE(caseName(skin));
        const bool dragon = skin == CatSkin::dragonAzure || skin == CatSkin::dragonEmerald ||
                            skin == CatSkin::dragonRuby;
        EXPECT_EQ(isDragon(skin), dragon);
        // A dragon is forced to CatHat::none, meaning no hat at all, while nullopt means the coat
        // leaves the choice open.
        const std::optional<CatHat> forced = dragon                   ? std::optional(CatHat::none)
                                             : skin == CatSkin::witch ? std::optional(CatHat::witch)
                                                                      : std::nullopt;
        EXPECT_EQ(forcedHat(skin), forced);
        EXPECT_FALSE(title(skin).isEmpty());
    }
    EXPECT_EQ(title(CatSkin::ginger), QStringLiteral("Рыжий"));
    EXPECT_EQ(title(CatSkin::grayWhite), QStringLiteral("Серый с белым"));
    EXPECT_EQ(title(CatSkin::guardian), QStringLiteral("Ночной страж"));
    EXPECT_EQ(title(CatSkin::dragonRuby), QStringLiteral("Рубиновый дракон"));
    // Raw values are matched with case, so a lowercase r gives no value.
    EXPECT_EQ(fromRawValue<CatSkin>(u"dragonRuby"), CatSkin::dragonRuby);
    EXPECT_EQ(fromRawValue<CatSkin>(u"dragonruby"), std::nullopt);
}

TEST(Wardrobe, OnlySomeItemsHaveTablesOrErase)
{
    for (int key = 0; key < 57 * 8; ++key) {
        EXPECT_TRUE(pixels(CatHat::none, key).empty());
        EXPECT_TRUE(pixels(CatNeck::none, key).empty());
        for (CatHat hat : {CatHat::none, CatHat::bow, CatHat::crown})
            EXPECT_TRUE(erase(hat, key).empty()) << caseName(hat) << " key " << key;
    }
    EXPECT_FALSE(pixels(CatHat::crown, 0).empty());
    EXPECT_FALSE(pixels(CatNeck::glasses, 0).empty());
    EXPECT_TRUE(palette(CatHat::none).empty());
    EXPECT_EQ(palette(CatHat::pumpkin).size(), 7u);
    EXPECT_EQ(palette(CatHat::bow).size(), 4u);
    for (CatNeck neck : allCases<CatNeck>())
        EXPECT_EQ(palette(neck).size(), 9u);
    for (CatHat hat : allCases<CatHat>()) {
        // The palette of CatHat::none is empty, so reading index 1 of it would run past the end.
        if (hat != CatHat::none) {
            EXPECT_EQ(palette(hat)[1], 0x222034u) << "outline of " << caseName(hat);
        }
    }
}

TEST(Wardrobe, OnlyCollarAndBowTieSitOnTheNeck)
{
    // Comparing two booleans checks both directions: the two items are on the neck and the others
    // are not.
    for (CatNeck neck : allCases<CatNeck>())
        EXPECT_EQ(onNeck(neck), neck == CatNeck::collar || neck == CatNeck::bowtie) << caseName(neck);
}

TEST(Wardrobe, TheShopSellsEveryBedButTheHoard)
{
    EXPECT_EQ(catBedShop.size(), 4u);
    EXPECT_EQ(std::count(catBedShop.begin(), catBedShop.end(), CatBed::hoard), 0);
    EXPECT_EQ(catBedShop.front(), CatBed::none);
}

TEST(CatWear, IsASetOfBits)
{
    // The value 3 has the two lowest bits set, and it must equal the union of scarf and rain.
    const CatWear both{3};
    EXPECT_TRUE(both.contains(CatWear::scarf));
    EXPECT_TRUE(both.contains(CatWear::rain));
    EXPECT_EQ(CatWear::scarf | CatWear::rain, both);
    EXPECT_EQ(both.subtracting(CatWear::scarf), CatWear::rain);
    EXPECT_TRUE(CatWear{}.isEmpty());
    EXPECT_FALSE(CatWear::rain.contains(CatWear::scarf));
    // Subtracting a bit the left side lacks has no effect: rain without both leaves nothing.
    EXPECT_TRUE(CatWear::rain.subtracting(both).isEmpty());
}

} // namespace
