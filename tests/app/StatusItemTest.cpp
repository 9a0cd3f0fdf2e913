#include "app/StatusItem.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"
#include "tabs/timers/CatTimer.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class StatusItemTest : public ::testing::Test {
protected:
    LogCapture log;
    ScopedDefaults defaults;
    VirtualTime time;
    CatTimer timers{time, time, defaults.store()};
    StatusItem item{{}, {}, timers, time, time, new QMenu(QStringLiteral("Мини-игры"))};
};

TEST_F(StatusItemTest, ItsMenuEndsWithQuitAndEveryItemWithoutAHubDoesNothing)
{
    ASSERT_FALSE(item.menu().actions().isEmpty());
    EXPECT_EQ(item.menu().actions().last(), &item.quitAction());
    EXPECT_EQ(item.trayIcon().contextMenu(), &item.menu());
    EXPECT_EQ(item.trayIcon().toolTip(), QStringLiteral("Кот"));
    EXPECT_FALSE(item.trayIcon().icon().isNull());
    EXPECT_EQ(item.catItem().text(), QStringLiteral("Кот"));
    for (QAction* action : item.menu().actions())
        if (action != &item.quitAction() && !action->menu())
            action->trigger();
}

// A left click (or a StatusNotifierItem host's "Activate") opens the menu
// once however often it comes; the right click is the tray's own, which
// opens the context menu by itself, so the item adds nothing to it.
TEST_F(StatusItemTest, ALeftClickOpensTheMenuOnceAndTheRightClickIsLeftToTheTray)
{
    int openings = 0;
    QObject::connect(&item.menu(), &QMenu::aboutToShow, [&openings] { ++openings; });
    Q_EMIT item.trayIcon().activated(QSystemTrayIcon::Context);
    Q_EMIT item.trayIcon().activated(QSystemTrayIcon::MiddleClick);
    EXPECT_FALSE(item.menu().isVisible());
    EXPECT_EQ(openings, 0);

    Q_EMIT item.trayIcon().activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(item.menu().isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), &item.menu()) << "it holds the keyboard as a menu does";
    EXPECT_EQ(item.catItem().text(), QStringLiteral("Кот")) << "read as it opened";
    Q_EMIT item.trayIcon().activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(openings, 1);
    item.menu().close();
}

// The menu opens against the icon: under it from a top panel, over it from
// a bottom one, from its left edge but never off the screen.
TEST(StatusMenuPlace, TheMenuOpensBesideTheIconInsideTheScreen)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize menu(260, 500);
    const struct {
        const char* name;
        QRect icon;
        QRect onScreen;
        QPoint place;
    } cases[]{
        {"top panel", QRect(1500, 0, 24, 24), screen, QPoint(1500, 24)},
        {"bottom panel", QRect(1500, 1056, 24, 24), screen, QPoint(1500, 556)},
        {"bottom right corner", QRect(1896, 1056, 24, 24), screen, QPoint(1660, 556)},
        {"left edge, second screen", QRect(1920, 1056, 24, 24), QRect(1920, 0, 1280, 1080), QPoint(1920, 556)},
        {"taller than the room either side", QRect(10, 300, 24, 24), QRect(0, 0, 800, 600), QPoint(10, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StatusItem::menuPlace(c.icon, menu, c.onScreen), c.place) << c.name;
    }
}

// The cat window's pages the status item asked for.
class StatusItemKeys : public ::testing::Test {
protected:
    StatusActions showing()
    {
        StatusActions actions;
        actions.showCat = [this](CatPage page) { shown.append(page); };
        return actions;
    }

    LogCapture log;
    ScopedDefaults defaults;
    VirtualTime time;
    CatTimer timers{time, time, defaults.store()};
    QList<CatPage> shown;
    StatusItem item{showing(), {}, timers, time, time, new QMenu(QStringLiteral("Мини-игры"))};
};

// The keys the menu shows beside "Настройки…" and "Выйти" do what they say
// while the menu is open and in a window given to `bindKeys`, once each
// however often the window is given.
TEST_F(StatusItemKeys, SettingsKeysWorkInTheOpenMenuAndInABoundWindow)
{
    item.openMenu();
    ASSERT_EQ(QApplication::activePopupWidget(), &item.menu());
    QTest::keyClick(&item.menu(), Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(shown, QList<CatPage>{CatPage::character});
    EXPECT_FALSE(item.menu().isVisible()) << "the menu goes as for a chosen item";

    QWidget window;
    item.bindKeys(window);
    item.bindKeys(window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(shown, (QList<CatPage>{CatPage::character, CatPage::character}));

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QTest::keyClick(&other, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(shown.size(), 2) << "a window not given has no keys of the menu";
}

// With a submenu open the keys go to the submenu, a window of its own: the
// settings key works there too, and the menu goes whole, submenu and all.
TEST_F(StatusItemKeys, TheSettingsKeyWorksWithASubmenuOpen)
{
    for (const QString& title : {QStringLiteral("Таймер"), QStringLiteral("Трюки"), QStringLiteral("Мини-игры")}) {
        shown.clear();
        item.openMenu();
        QMenu* sub = nullptr;
        for (QAction* action : item.menu().actions())
            if (action->menu() && action->text() == title)
                sub = action->menu();
        ASSERT_NE(sub, nullptr) << title.toStdString();
        sub->popup(item.menu().geometry().topRight());
        ASSERT_EQ(QApplication::activePopupWidget(), sub) << title.toStdString();
        QTest::keyClick(sub, Qt::Key_Comma, Qt::ControlModifier);
        EXPECT_EQ(shown, QList<CatPage>{CatPage::character}) << title.toStdString();
        EXPECT_FALSE(sub->isVisible()) << title.toStdString();
        EXPECT_FALSE(item.menu().isVisible()) << title.toStdString();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << title.toStdString();
        item.menu().close();
    }
}

TEST_F(StatusItemTest, CtrlQInABoundWindowEndsTheApplication)
{
    QWidget window;
    item.bindKeys(window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTimer::singleShot(0, &window, [&window] { QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier); });
    QTimer::singleShot(10'000, qApp, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
}

TEST_F(StatusItemTest, QuitEndsTheApplication)
{
    QTimer::singleShot(0, &item.quitAction(), &QAction::trigger);
    // A safety net only: a quit that fails ends the loop with another status.
    QTimer::singleShot(10'000, qApp, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
}

} // namespace
