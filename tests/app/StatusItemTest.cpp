#include "app/StatusItem.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"
#include "tabs/timers/CatTimer.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class StatusItemTest : public ::testing::Test {
protected:
    LogCapture log;
    ScopedDefaults defaults;
    VirtualTime time;
    CatTimer timers{time, time, defaults.store()};
    StatusItem item{{}, {}, timers, new QMenu(QStringLiteral("Мини-игры"))};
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

TEST_F(StatusItemTest, QuitEndsTheApplication)
{
    QTimer::singleShot(0, &item.quitAction(), &QAction::trigger);
    // A safety net only: a quit that fails ends the loop with another status.
    QTimer::singleShot(10'000, qApp, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
}

} // namespace
