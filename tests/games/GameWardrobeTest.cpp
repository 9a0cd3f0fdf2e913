/*
 * Checks which skin, hat and neckwear come out of the stored settings on a given day, first as
 * chosen and then as worn in a game. One table drives both calls: a skin may force or hide a hat,
 * a hat may be out of season, and a dragon skin gives way to ginger in games.
 */
#include "support/QtPrint.h"

#include "games/engine/GameWardrobe.h"
#include "support/ScopedDefaults.h"

#include <gtest/gtest.h>

TEST(GameWardrobe, ImposedHatsSeasonsAndDragons)
{
    struct Case {
        const char* skin;
        const char* hat;
        QDate today;
        GameWardrobe chosen;
        // In these rows only the skin differs in a game, so the hat is compared with chosen both
        // times.
        CatSkin gameSkin;
    };
    const QDate july(2026, 7, 1), christmas(2026, 12, 25);
    const std::vector<Case> cases{
        {nullptr, nullptr, july, {CatSkin::ginger, CatHat::none, CatNeck::glasses}, CatSkin::ginger},
        {"gray", "crown", july, {CatSkin::gray, CatHat::crown, CatNeck::glasses}, CatSkin::gray},
        {"witch", "crown", july, {CatSkin::witch, CatHat::witch, CatNeck::glasses}, CatSkin::witch},
        {"dragonRuby", "crown", july, {CatSkin::dragonRuby, CatHat::none, CatNeck::glasses}, CatSkin::ginger},
        {"cream", "santa", july, {CatSkin::cream, CatHat::none, CatNeck::glasses}, CatSkin::cream},
        {"cream", "santa", christmas, {CatSkin::cream, CatHat::santa, CatNeck::glasses}, CatSkin::cream},
    };
    for (const Case& c : cases) {
        // Each row has settings of its own. A null skin or hat leaves its key unset, so the first
        // row tests the defaults: ginger and no hat.
        ScopedDefaults defaults;
        if (c.skin)
            defaults->set(QStringLiteral("setting.skin"), QString::fromLatin1(c.skin));
        if (c.hat)
            defaults->set(QStringLiteral("setting.hat"), QString::fromLatin1(c.hat));
        defaults->set(QStringLiteral("setting.neck"), QStringLiteral("glasses"));
        const GameWardrobe chosen = GameWardrobe::chosen(c.today);
        EXPECT_EQ(chosen.skin, c.chosen.skin) << c.skin;
        EXPECT_EQ(chosen.hat, c.chosen.hat) << c.skin << " " << c.hat;
        EXPECT_EQ(chosen.neck, c.chosen.neck);
        const GameWardrobe game = GameWardrobe::forGame(c.today);
        EXPECT_EQ(game.skin, c.gameSkin) << c.skin;
        EXPECT_EQ(game.hat, c.chosen.hat) << c.skin;
    }
}
