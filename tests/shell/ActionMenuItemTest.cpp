/*
 * Triggers a menu item through its menu and checks that the handler given to its constructor runs
 * exactly once.
 */
#include "shell/ActionMenuItem.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace {

TEST(ActionMenuItem, ChoosingItRunsItsHandlerOnceWithoutAnyOtherTarget)
{
    int runs = 0;
    QMenu menu;
    auto* item = new ActionMenuItem(QStringLiteral("Открыть"), [&] { ++runs; }, &menu);
    menu.addAction(item);
    menu.actions().first()->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(item->text(), QStringLiteral("Открыть"));
}

} // namespace
