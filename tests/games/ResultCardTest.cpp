/*
 * Checks the card shown after a mini-game in two steps. First the plain data that ResultCard::make
 * derives from the kind of game, its result and the cup: title, score and record lines, medal rows
 * and buttons. Then the widget that lays such a card out and turns clicks into callbacks. The cup
 * is handed in separately from the result, so a test can combine the two freely.
 */
#include "games/art/GameArt.h"
#include "games/engine/GameBase.h"
#include "games/overlay/ResultCard.h"
#include "games/overlay/ResultCardView.h"
#include "shell/PlainButton.h"
#include "support/QtPrint.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

QStringList labels(const ResultCard& card)
{
    QStringList out;
    for (const ResultCard::Button& button : card.buttons)
        out << button.label;
    return out;
}

ResultCard cardFor(GameKind kind, GameSession::Result result, int cup, QStringList summary = {})
{
    // The game is gone once this returns, so whatever the tests read from the card has to be held
    // by the card itself.
    GameBase game;
    game.summary = std::move(summary);
    return ResultCard::make(kind, game, result, cup);
}

} // namespace

TEST(ResultCard, AGameWithNoGoalReached)
{
    // The result lists the score, the record, whether that record is new, and the medals just won.
    const ResultCard card = cardFor(GameKind::snake, {3, 12, false, {}}, 0);
    EXPECT_EQ(card.cup, 0);
    EXPECT_TRUE(card.cupName.isEmpty());
    EXPECT_EQ(card.title, QStringLiteral("Игра окончена"));
    EXPECT_EQ(card.score, unit(GameKind::snake, 3));
    EXPECT_EQ(card.recordLine, QStringLiteral("Рекорд: ") + unit(GameKind::snake, 12));
    EXPECT_FALSE(card.newRecord);
    EXPECT_TRUE(card.medals.empty());
    EXPECT_EQ(labels(card), (QStringList{"Ещё раз  ⎵", "Выйти  esc"}));
    EXPECT_EQ(card.buttons[0].minimumWidth, 110);
    EXPECT_EQ(card.buttons[1].minimumWidth, 90);
    EXPECT_TRUE(card.buttons[0].isDefault);
    EXPECT_FALSE(card.buttons[1].isDefault);
    EXPECT_EQ(card.buttonSpacing, 12);
}

TEST(ResultCard, CupsRecordsAndNewMedals)
{
    struct Case {
        int cup;
        QString name;
        std::uint32_t colour;
    };
    // Cups count from 1, with 0 for none, while medals count from 0: silver is cup 2 but medal 1
    // in the rows below.
    const std::vector<Case> cases{{1, "Бронзовый кубок", 0xCD8040}, {2, "Серебряный кубок", 0xC8CCD4},
                                  {3, "Золотой кубок", 0xFAC832}};
    for (const Case& c : cases) {
        const ResultCard card = cardFor(GameKind::runner, {60, 60, true, {1, 2}}, c.cup, {"Огурцов: 4"});
        EXPECT_EQ(card.cup, c.cup);
        EXPECT_EQ(card.cupName, c.name);
        // The table's colours carry no alpha byte; QColor ignores alpha when built from a QRgb, so
        // the expected colour is opaque.
        EXPECT_EQ(card.cupColor, QColor(QRgb(c.colour)));
        EXPECT_EQ(card.title, QStringLiteral("Отличная игра!"));
        EXPECT_EQ(card.summary, QStringList{"Огурцов: 4"});
        EXPECT_EQ(card.recordLine, QStringLiteral("Новый рекорд!"));
        EXPECT_TRUE(card.newRecord);
        ASSERT_EQ(card.medals.size(), 2u);
        EXPECT_EQ(card.medals[0], (ResultCard::MedalRow{1, "Серебро: " + goalLabel(GameKind::runner, 1), "+10 монет"}));
        EXPECT_EQ(card.medals[1], (ResultCard::MedalRow{2, "Золото: " + goalLabel(GameKind::runner, 2), "+15 монет"}));
    }
    // The cup's picture: 11 × 12 pixels, none outside the three metals.
    EXPECT_EQ(GameArt::cup(3).size(), QSize(11, 12));
    // Numbers on either side of 1 to 3 give a null image.
    EXPECT_TRUE(GameArt::cup(0).isNull());
    EXPECT_TRUE(GameArt::cup(4).isNull());
}

TEST(ResultCard, PongNamesTheWinner)
{
    // The results follow Pong's own scoring: a lost match scores 0, a won one the lives left, here
    // 2.
    EXPECT_EQ(cardFor(GameKind::pong, {0, 2, false, {}}, 0).title, QStringLiteral("Кот победил"));
    EXPECT_EQ(cardFor(GameKind::pong, {2, 2, true, {0, 1}}, 2).title, QStringLiteral("Победа!"));
}

TEST(ResultCard, LevelsGoOnToTheNextOrBackToTheMap)
{
    const ResultCard level = cardFor(GameKind::city3, {500, 500, true, {}}, 1);
    // finishTitle() is dereferenced, so it must have a title for this kind.
    EXPECT_EQ(level.title, *finishTitle(GameKind::city3));
    EXPECT_EQ(labels(level), (QStringList{"Дальше  ⎵", "Карта", "Ещё раз", "Выйти  esc"}));
    EXPECT_EQ(level.buttonSpacing, 10);
    // Widths and actions are listed in the order of the labels above, and only the first button is
    // the default.
    const std::vector<double> widths{100, 70, 70, 80};
    const std::vector<ResultCard::Action> actions{ResultCard::Action::next, ResultCard::Action::map,
                                                  ResultCard::Action::again, ResultCard::Action::exit};
    for (std::size_t i = 0; i < level.buttons.size(); ++i) {
        EXPECT_EQ(level.buttons[i].minimumWidth, widths[i]);
        EXPECT_EQ(level.buttons[i].action, actions[i]);
        EXPECT_EQ(level.buttons[i].isDefault, i == 0);
    }
    // A chapter's last level has no next one: back to the map, no "Карта".
    for (const GameKind last : {GameKind::city7, GameKind::witch7, GameKind::dragon7})
        EXPECT_EQ(labels(cardFor(last, {1, 1, false, {}}, 0)), (QStringList{"К карте  ⎵", "Ещё раз", "Выйти  esc"}))
            << caseName(last);
}

TEST(ResultCardView, EachButtonCallsItsActionAndNoneTakesTheKeyboard)
{
    // Declared before the view because the callbacks hold a reference to it; it is destroyed after
    // the view.
    QStringList called;
    ResultCardView view({.onAgain = [&] { called << "again"; },
                         .onNext = [&] { called << "next"; },
                         .onMap = [&] { called << "map"; },
                         .onExit = [&] { called << "exit"; }});
    view.setCard(cardFor(GameKind::city3, {500, 500, true, {0}}, 1));
    // Shown first, so that the buttons are laid out before their geometry is compared and they are
    // clicked.
    view.show();
    ASSERT_EQ(view.buttons().size(), 4);
    for (PlainButton* button : view.buttons()) {
        // With this policy neither a click nor Tab moves the keyboard focus to a button, so key
        // presses keep going where they went before.
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(view.cardRect().contains(QRectF(button->geometry())));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The buttons are clicked in the card's order, so this list proves both the order and that
    // each click calls one callback once.
    EXPECT_EQ(called, (QStringList{"next", "map", "again", "exit"}));
    EXPECT_GE(view.cardRect().width(), 320);

    // A new card replaces the buttons.
    called.clear();
    view.setCard(cardFor(GameKind::typing, {5, 9, false, {}}, 0));
    // The buttons are asked for again after setCard(), since those of the former card have been
    // replaced.
    ASSERT_EQ(view.buttons().size(), 2);
    EXPECT_EQ(view.buttons()[0]->text(), QStringLiteral("Ещё раз  ⎵"));
    for (PlainButton* button : view.buttons())
        QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(called, (QStringList{"again", "exit"}));
}
