/*
 * Checks the mini-games menu without opening it, by triggering its actions and emitting its signal
 * by hand. Each item carries its place as a tag, which kindForTag turns back into a kind. The
 * chosen kind goes to the first callback, and an optional second one decides which items are
 * enabled.
 */
#include "games/GamesMenu.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

TEST(GamesMenu, OneItemPerMenuKindStartingItsGame)
{
    std::vector<GameKind> played;
    // The menu comes as a bare pointer, so the test takes ownership of it.
    const std::unique_ptr<QMenu> menu(GamesMenu::make([&](GameKind kind) { played.push_back(kind); }));
    EXPECT_EQ(menu->title(), QStringLiteral("Мини-игры"));
    const QList<QAction*> items = menu->actions();
    QStringList titles;
    for (QAction* item : items)
        titles << item->text();
    EXPECT_EQ(titles, (QStringList{"Догонялки", "Кот-бегун", "Поймай рыбку", "Клубок-понг", "Печатная гонка",
                                   "Змейка", "Мурбург"}));
    items[1]->trigger();
    items[6]->trigger();
    EXPECT_EQ(played, (std::vector<GameKind>{GameKind::runner, GameKind::murburg}));
    EXPECT_EQ(items[6]->data().toInt(), 6);

    EXPECT_EQ(GamesMenu::kindForTag(0), GameKind::chase);
    // Tags run from 0 to 6; one past the end or below zero gives no kind.
    EXPECT_EQ(GamesMenu::kindForTag(7), std::nullopt);
    EXPECT_EQ(GamesMenu::kindForTag(-1), std::nullopt);
}

// Asking may make the game: only as the menu first opens, and once.
TEST(GamesMenu, AKindWithoutAGameIsGreyedOutButKeepsItsPlaceAndTag)
{
    int asked = 0;
    const std::unique_ptr<QMenu> menu(GamesMenu::make([](GameKind) {}, [&](GameKind kind) {
        ++asked;
        return kind == GameKind::snake;
    }));
    EXPECT_EQ(asked, 0);
    Q_EMIT menu->aboutToShow();
    Q_EMIT menu->aboutToShow();
    // One question for each of the seven kinds; asking again at the second opening would make 14.
    EXPECT_EQ(asked, 7);
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 7);
    for (QAction* item : items)
        EXPECT_EQ(item->isEnabled(), item->text() == QStringLiteral("Змейка")) << item->text().toStdString();
    EXPECT_EQ(items[5]->data().toInt(), 5);
}
