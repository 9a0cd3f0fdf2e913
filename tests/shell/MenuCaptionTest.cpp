#include "shell/Icons.h"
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

// A line of a menu that is read, not chosen: a heading, in the ink of the
// items round it and bold; a choice not open now (a trick not learnt yet),
// in a quieter ink that still reads (4.5:1) beside its lock. Neither is
// greyed, and neither is an item: the keyboard, the pointer and a click
// pass it by.
TEST(MenuCaption, ALineReadsAndIsPassedOver)
{
    struct Case {
        const char* what;
        MenuCaption::Look look;
        QString text;
        QIcon icon;
        bool bold;
        bool itemsInk;
    };
    const Case cases[]{
        {"heading", MenuCaption::Look::heading, QStringLiteral("Кот"), {}, true, true},
        {"locked", MenuCaption::Look::locked, QStringLiteral("Дай лапу — с 2 уровня"),
         Icons::menuSymbol(u"lock"), false, false},
    };
    for (const Case& c : cases) {
        QMenu menu;
        QAction* shelf = menu.addAction(QStringLiteral("Полка"));
        QAction* line = MenuModel::addCaption(menu, c.text, c.look, c.icon);
        QAction* home = menu.addAction(QStringLiteral("Позвать домой"));
        QSignalSpy chosen(&menu, &QMenu::triggered);
        menu.popup(QPoint(100, 100));
        ASSERT_TRUE(menu.isVisible()) << c.what;

        MenuCaption* caption = nullptr;
        for (QWidget* child : menu.findChildren<QWidget*>())
            if (auto* found = qobject_cast<MenuCaption*>(child))
                caption = found;
        ASSERT_NE(caption, nullptr) << c.what;
        EXPECT_EQ(line->text(), c.text) << c.what;
        const QColor items = drawnColor(menu, QStringLiteral("Полка"));
        ASSERT_TRUE(items.isValid()) << c.what;
        const std::vector<DrawnText> drawn = drawnTexts(*caption);
        ASSERT_EQ(drawn.size(), 1u) << c.what;
        EXPECT_EQ(drawn.front().color == items, c.itemsInk) << c.what;
        EXPECT_NE(drawn.front().color, menu.palette().color(QPalette::Disabled, QPalette::Text))
            << c.what << ": not the greyed items' ink";
        EXPECT_EQ(drawn.front().font.bold(), c.bold) << c.what;
        QImage shot(menu.size(), QImage::Format_RGB32);
        menu.render(&shot);
        EXPECT_GE(shownInk(shot, drawn.front(), caption->mapTo(&menu, QPoint())).contrast, 4.5) << c.what;
        EXPECT_EQ(caption->sizeHint().height(), menu.actionGeometry(shelf).height()) << c.what << ": as tall as an item";

        QTest::keyClick(&menu, Qt::Key_Down);
        EXPECT_EQ(menu.activeAction(), shelf) << c.what;
        QTest::keyClick(&menu, Qt::Key_Down);
        EXPECT_EQ(menu.activeAction(), home) << c.what << ": the keyboard steps over the line";

        QTest::mouseMove(&menu, menu.actionGeometry(line).center());
        EXPECT_NE(menu.activeAction(), line) << c.what;
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(line).center());
        EXPECT_TRUE(menu.isVisible()) << c.what << ": a click on the line closes nothing";
        EXPECT_EQ(chosen.count(), 0) << c.what;
        menu.close();
    }
}

} // namespace
