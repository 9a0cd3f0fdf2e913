/*
 * Follows stored records and medals through GameStats to the page's cards and totals, and a click
 * on a play button back to the kind it starts. The hub's card is the exception, worked out from
 * passed levels. A submitted score must reach the open page by itself. Single cards are tested for
 * hover growth, shadow and icon, with VirtualTime moved by hand so that no test has to wait.
 */
#include "games/kinds/GameStats.h"
#include "games/page/GameCard.h"
#include "games/page/GameCardArt.h"
#include "games/page/GamesPageModel.h"
#include "games/page/GamesTab.h"
#include "platform/storage/Defaults.h"
#include "shell/PlainButton.h"
#include "support/QtPrint.h"
#include "support/VirtualTime.h"

#include <QEnterEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The page over records and medals stored as the app stores them.
struct Page {
    // Destruction runs from the last member to the first, so the tab goes before the statistics
    // and the time it was given, and the statistics before their store.
    Defaults store;
    VirtualTime time;
    std::unique_ptr<GameStats> stats;
    std::unique_ptr<GamesTab> tab;
    QList<GameKind> played;

    explicit Page(const QStringList& records = {}, const QStringList& medals = {})
    {
        // Filled before the keeper is made, so that it starts from these tables.
        store.set(QStringLiteral("games.records"), records);
        store.set(QStringLiteral("games.medals"), medals);
        stats = std::make_unique<GameStats>(store);
        stats->onMedalCoins = [](int, const QString&) {};
        stats->onTraining = [](int) {};
        tab = std::make_unique<GamesTab>(*stats, time, time, [this](GameKind kind) { played << kind; });
        tab->resize(560, 700);
    }

    GameCard* card(GameKind kind) const
    {
        for (GameCard* card : tab->cards())
            if (card->kind() == kind)
                return card;
        return nullptr;
    }
};

// Kinds 0 to 6 are the menu's and the 28 after them are levels. Steps of 3 give kinds 7, 10, 13
// and so on, and i = 10 wraps round to 7 + 30 % 28 = 9. As 3 and 28 share no factor, no level
// repeats for passed up to 28.
QStringList levelRecords(int passed)
{
    QStringList entries;
    const auto kinds = allCases<GameKind>();
    for (int i = 0; i < passed; ++i) // every third level, round all four chapters
        entries << rawValue(kinds[std::size_t(7 + (i * 3) % 28)]) + QStringLiteral("=120");
    return entries;
}

} // namespace

TEST(GamesPage, NothingPlayedYet)
{
    Page page;
    // Seven menu kinds and 28 levels, with three medals each, make 105.
    EXPECT_EQ(page.tab->medalsLine(), QStringLiteral("0 из 105"));
    EXPECT_EQ(page.tab->coinsLine(), QStringLiteral("получено монет: 0"));
    ASSERT_EQ(page.tab->cards().size(), 7u);
    for (std::size_t i = 0; i < GameKinds::menuCases.size(); ++i) {
        const GameCard* card = page.tab->cards()[i];
        EXPECT_EQ(card->kind(), GameKinds::menuCases[i]);
        EXPECT_EQ(card->values().recordLine, QStringLiteral("Ещё не играл"));
        EXPECT_EQ(card->values().medals, 0);
        EXPECT_FALSE(card->values().locked);
        EXPECT_EQ(card->playButton()->text(), QStringLiteral("Играть"));
        EXPECT_TRUE(card->playButton()->isEnabled());
        EXPECT_TRUE(card->hasIconTile()) << caseName(card->kind());
    }
}

TEST(GamesPage, TheMapHubCountsPassedLevelsNotItsOwnStore)
{
    // The hub's own stored record and medals are not what its card shows.
    Page page(levelRecords(7) << QStringLiteral("murburg=30"), {QStringLiteral("murburg=3")});
    const GamesPageModel::Card hub = page.card(GameKind::murburg)->values();
    EXPECT_EQ(hub.record, 7);
    EXPECT_EQ(hub.recordLine, QStringLiteral("Пройдено 7 из 28"));
    EXPECT_EQ(hub.medals, 2); // bronze and silver
    // 21 levels bring gold, while six, in the next check, are one short of silver.
    EXPECT_EQ(GamesPageModel::card(GameKind::murburg, *Page(levelRecords(21)).stats).medals, 3);
    EXPECT_EQ(GamesPageModel::card(GameKind::murburg, *Page(levelRecords(6)).stats).medals, 1);
}

TEST(GamesPage, TotalsAddEveryKindsMedalsAndTheirCoins)
{
    // 45 in the runner's units; medals of a mini-game, a level and the hub;
    // counts edited by hand beyond 0 ... 3 are clamped.
    Page page({QStringLiteral("runner=45")},
              {QStringLiteral("runner=1"), QStringLiteral("pong=2"), QStringLiteral("dragon4=3"),
               QStringLiteral("murburg=1"), QStringLiteral("snake=7"), QStringLiteral("fish=-2")});
    // After clamping, 1 + 2 + 3 + 1 + 3 + 0 = 10. The counts come from the medals table and not
    // from the scores: a runner's 45 would have earned more than one medal.
    EXPECT_EQ(page.tab->medalsLine(), QStringLiteral("10 из 105"));
    // Coins follow from the medal counts, 5, 10 and 15 for the three steps: pong's two give 5 + 10
    // = 15, and the three of dragon4 and of snake give 30 each.
    EXPECT_EQ(page.tab->coinsLine(), QStringLiteral("получено монет: %1").arg(5 + 15 + 30 + 5 + 30 + 0));
    EXPECT_EQ(page.card(GameKind::runner)->values().recordLine, QStringLiteral("Рекорд: ") + unit(GameKind::runner, 45));
    EXPECT_EQ(page.card(GameKind::snake)->values().medals, 3);
    EXPECT_EQ(page.card(GameKind::fish)->values().medals, 0);
}

TEST(GamesPage, ARecordStoredWhileOpenShowsAtOnce)
{
    Page page;
    // 12 passes only the first step, so one medal is due. Nothing tells the page to reload; submit
    // alone has to bring the change.
    page.stats->submit(GameKind::typing, 12); // 10, 20 and 35 words
    EXPECT_EQ(page.card(GameKind::typing)->values().recordLine, QStringLiteral("Рекорд: ") + unit(GameKind::typing, 12));
    EXPECT_EQ(page.card(GameKind::typing)->values().medals, medalsReached(GameKind::typing, 12));
    EXPECT_EQ(page.tab->medalsLine(), QStringLiteral("%1 из 105").arg(medalsReached(GameKind::typing, 12)));
}

TEST(GamesPage, PlayHandsOnTheCardsKind)
{
    Page page;
    page.tab->show();
    QTest::mouseClick(page.card(GameKind::pong)->playButton(), Qt::LeftButton);
    QTest::mouseClick(page.card(GameKind::murburg)->playButton(), Qt::LeftButton);
    EXPECT_EQ(page.played, (QList<GameKind>{GameKind::pong, GameKind::murburg}));
}

TEST(GamesPage, TwoColumnsOfCardsAndTheHubAloneOnTheLeft)
{
    Page page;
    // Qt holds back a hidden widget's resize event until it is shown, and the layout may depend on
    // it.
    page.tab->show();
    const auto& cards = page.tab->cards();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // cardRect is in the card's own coordinates, and pos moves it into its parent's. i - i % 2
        // is the left card of the same row: 4 for both 4 and 5, and 6 for the hub, which is alone
        // in its row.
        const QRectF card = cards[i]->cardRect().translated(cards[i]->pos());
        const QRectF first = cards[i - i % 2]->cardRect().translated(cards[i - i % 2]->pos());
        EXPECT_NEAR(card.left(), i % 2 == 0 ? 6 : first.right() + 14, 1) << i;
        if (i >= 2) {
            const QRectF above = cards[i - 2]->cardRect().translated(cards[i - 2]->pos());
            EXPECT_GE(card.top(), above.bottom() + 13) << i;
        }
    }
}

TEST(GameCard, GrowsUnderThePointerWithinAQuarterOfASecond)
{
    Page page;
    page.tab->show();
    GameCard* card = page.card(GameKind::snake);
    QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
    QApplication::sendEvent(card, &enter);
    page.time.advance(0.05);
    EXPECT_GT(card->lift(), 0.3);
    EXPECT_LT(card->lift(), 1);
    // 0.05 + 0.11 = 0.16 seconds must finish the growth: lift is then exactly 1 and no task is
    // left waiting.
    page.time.advance(0.11);
    EXPECT_EQ(card->lift(), 1);
    EXPECT_EQ(page.time.pendingTasks(), 0);
    // The play button grows with the card.
    const QRect grown = card->playButton()->geometry();

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(card, &leave);
    page.time.advance(0.2);
    EXPECT_EQ(card->lift(), 0);
    EXPECT_GT(grown.width(), card->playButton()->geometry().width());
}

TEST(GameCard, ItsShadowLiesUnderTheCardAtTheSizeItHasWhenDrawn)
{
    VirtualTime time;
    GameCard card(GameKind::snake, QImage(), time, time);
    // The same card is drawn at both sizes, so a shadow kept from the first would not fit the
    // second.
    for (const QSize size : {QSize(260, 220), QSize(320, 300)}) {
        card.resize(size);
        QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        // Leaves out the window background, so that pixels the card does not paint keep alpha 0
        // and can be told from the shadow.
        card.render(&drawn, {}, {}, QWidget::DrawChildren);
        const QRectF face = card.cardRect();
        const int middle = int(face.center().x());
        // The resting shadow reaches 8 points below the face, offset 3 down.
        EXPECT_GT(qAlpha(drawn.pixel(middle, int(face.bottom()) + 3)), 0) << size.width();
        // 10 below is past the shadow's reach of 8, and above the face the downward offset makes
        // the reach shorter still.
        EXPECT_EQ(qAlpha(drawn.pixel(middle, int(face.bottom()) + 10)), 0) << size.width();
        EXPECT_EQ(qAlpha(drawn.pixel(middle, int(face.top()) - 7)), 0) << size.width();
    }
}

TEST(GameCard, AnIconThatCannotBeMadeLeavesItsTileOut)
{
    VirtualTime time;
    GameCard without(GameKind::fish, QImage(), time, time);
    EXPECT_FALSE(without.hasIconTile());
    // Every kind's icon and gradient.
    for (const GameKind kind : allCases<GameKind>()) {
        const GameCardArt::Icon art = GameCardArt::icon(kind);
        EXPECT_FALSE(PixelArt::image(art.rows, art.palette).isNull()) << caseName(kind);
        const auto colours = GameCardArt::colors(kind);
        // Two equal colours would make a flat fill instead of a gradient.
        EXPECT_NE(colours[0], colours[1]) << caseName(kind);
    }
    EXPECT_EQ(GameCardArt::colors(GameKind::witch3)[0], QColor::fromRgbF(0.52f, 0.30f, 0.72f));
    EXPECT_EQ(GameCardArt::colors(GameKind::dragon7)[1], QColor::fromRgbF(0.16f, 0.22f, 0.40f));
    EXPECT_EQ(GameCardArt::colors(GameKind::city)[0], GameCardArt::colors(GameKind::murburg)[0]);
}
