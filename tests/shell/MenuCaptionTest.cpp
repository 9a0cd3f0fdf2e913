#include "shell/MenuCaption.h"
#include "shell/MenuModel.h"
#include "support/TextProbe.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QColor drawnColor(QWidget& widget, const QString& text)
{
    for (const DrawnText& drawn : drawnTexts(widget))
        if (drawn.text == text)
            return drawn.color;
    return {};
}

// A heading of a menu is read: drawn in the ink of the items round it, not
// greyed; and it is no item: the keyboard, the pointer and a click pass it by.
TEST(MenuCaption, AHeadingReadsAsTheItemsDoAndIsPassedOver)
{
    QMenu menu;
    QAction* shelf = menu.addAction(QStringLiteral("Полка"));
    QAction* heading = MenuModel::addCaption(menu, QStringLiteral("Кот"), true);
    QAction* home = menu.addAction(QStringLiteral("Позвать домой"));
    QSignalSpy chosen(&menu, &QMenu::triggered);
    menu.popup(QPoint(100, 100));
    ASSERT_TRUE(menu.isVisible());

    MenuCaption* caption = nullptr;
    for (QWidget* child : menu.findChildren<QWidget*>())
        if (auto* found = dynamic_cast<MenuCaption*>(child))
            caption = found;
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(heading->text(), QStringLiteral("Кот"));
    const QColor items = drawnColor(menu, QStringLiteral("Полка"));
    ASSERT_TRUE(items.isValid());
    EXPECT_EQ(drawnColor(*caption, QStringLiteral("Кот")), items) << "not the greyed items' ink";
    EXPECT_NE(menu.palette().color(QPalette::Disabled, QPalette::Text), items);
    EXPECT_TRUE(drawnTexts(*caption).front().font.bold());
    EXPECT_EQ(caption->sizeHint().height(), menu.actionGeometry(shelf).height()) << "as tall as an item";

    QTest::keyClick(&menu, Qt::Key_Down);
    EXPECT_EQ(menu.activeAction(), shelf);
    QTest::keyClick(&menu, Qt::Key_Down);
    EXPECT_EQ(menu.activeAction(), home) << "the keyboard steps over the heading";

    QTest::mouseMove(&menu, menu.actionGeometry(heading).center());
    EXPECT_NE(menu.activeAction(), heading);
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(heading).center());
    EXPECT_TRUE(menu.isVisible()) << "a click on the heading closes nothing";
    EXPECT_EQ(chosen.count(), 0);
}

} // namespace
