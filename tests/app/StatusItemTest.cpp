#include "app/StatusItem.h"
#include "support/LogCapture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(StatusItem, ItsMenuEndsWithQuit)
{
    LogCapture log;
    StatusItem item;
    ASSERT_FALSE(item.menu().actions().isEmpty());
    QAction* last = item.menu().actions().last();
    EXPECT_EQ(last, &item.quitAction());
    EXPECT_EQ(last->text(), QStringLiteral("Выйти"));
    EXPECT_EQ(last->shortcut(), QKeySequence(QKeySequence::Quit));
    EXPECT_EQ(item.trayIcon().contextMenu(), &item.menu());
    EXPECT_EQ(item.trayIcon().toolTip(), QStringLiteral("Кот"));
    EXPECT_FALSE(item.trayIcon().icon().isNull());
}

TEST(StatusItem, QuitEndsTheApplication)
{
    LogCapture log;
    StatusItem item;
    QTimer::singleShot(0, &item.quitAction(), &QAction::trigger);
    // A safety net only: a quit that fails ends the loop with another status.
    QTimer::singleShot(10'000, qApp, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
}

} // namespace
