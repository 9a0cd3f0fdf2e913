#include "HubFixture.h"

#include "app/NotchTongueView.h"
#include "platform/storage/AppPaths.h"
#include "shelf/panel/ShelfController.h"
#include "shelf/store/ShelfStore.h"
#include "shell/CatHostingView.h"
#include "shell/NotchPanel.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>

namespace {

TEST_F(AppDelegateTest, WhatIsDroppedOnTheTongueGoesOntoTheShelf)
{
    QDir(AppPaths::dataFolder()).removeRecursively();
    screens.set({external});
    hub->launch();
    ASSERT_NE(hub->shelf(), nullptr);
    auto* view = qobject_cast<NotchTongueView*>(qobject_cast<CatHostingView*>(hub->panel()->contentView())->rootView());
    ASSERT_NE(view, nullptr);

    QMimeData text;
    text.setText(QStringLiteral(" купить корм "));
    QDragEnterEvent enter(QPoint(100, 30), Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(view, &enter);
    QDropEvent drop(QPointF(100, 30), Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(view, &drop);

    EXPECT_TRUE(drop.isAccepted());
    ASSERT_EQ(hub->shelf()->store().items().size(), 1);
    EXPECT_EQ(hub->shelf()->store().items().first().text, QStringLiteral("купить корм"));
    EXPECT_FALSE(log.contains(QStringLiteral("tongue"), QStringLiteral("бросок не принят: полки пока нет")));
}

} // namespace
