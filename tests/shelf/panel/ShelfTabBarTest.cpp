/*
 * Checks the row of page cells by clicking it, by changing settings and by reading the pixels it
 * draws. The bar is built on a ShelfUI: a click sets the page there, and a page switched off in
 * the defaults makes the bar move ShelfUI back to the shelf. Timers reach it another way, through
 * the hasTimers callback, with timersChanged() to tell it that the answer is new. The bar is not
 * shown on screen; it is sized by hand and rendered into images.
 */
#include "shelf/panel/ShelfTabBar.h"
#include "shelf/panel/ShelfUI.h"
#include "support/ScopedDefaults.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ShelfTabBarTest : public ::testing::Test {
protected:
    // Declared first, so the scoped settings are in place before the bar is built; ui precedes bar
    // because the bar is constructed from it.
    ScopedDefaults defaults;
    ShelfUI ui;
    bool timers = false;
    ShelfTabBar bar{ui};

    ShelfTabBarTest()
    {
        bar.hasTimers = [this] { return timers; };
        bar.resize(bar.sizeHint());
    }

    QImage render()
    {
        QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so without the fill two renders could not be
        // compared.
        image.fill(Qt::black);
        bar.render(&image);
        return image;
    }
};

TEST_F(ShelfTabBarTest, AClickOnACellShowsItsPage)
{
    // Six cells 22 wide with a gap of 1 between neighbours: 132 + 5 = 137.
    EXPECT_EQ(bar.sizeHint(), QSize(6 * 22 + 5, 20));
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.cellRect(ShelfPage::timer).center());
    EXPECT_EQ(ui.tab(), ShelfPage::timer);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.cellRect(ShelfPage::shelf).topLeft() + QPoint(1, 1));
    EXPECT_EQ(ui.tab(), ShelfPage::shelf) << "the whole cell takes the click";
}

TEST_F(ShelfTabBarTest, SwitchingPagesOffFollowsTheSettingsAtOnce)
{
    ui.setTab(ShelfPage::notes);
    ASSERT_EQ(ui.metrics().extra, 70);
    // Nothing calls the bar here: it has to notice the changed setting by itself.
    defaults->set(QStringLiteral("tab.calendar"), false);
    EXPECT_EQ(bar.visibleTabs().size(), 5);
    EXPECT_EQ(ui.tab(), ShelfPage::notes);
    defaults->set(QStringLiteral("tab.notes"), false);
    EXPECT_EQ(ui.tab(), ShelfPage::shelf) << "the page shown went: the shelf comes";
    EXPECT_EQ(ui.metrics().extra, 0) << "and the panel's height follows";
    for (const char* key : {"tab.clipboard", "tab.timer", "tab.mac"})
        defaults->set(QString::fromLatin1(key), false);
    EXPECT_EQ(bar.visibleTabs(), (QList<ShelfPage>{ShelfPage::shelf}));
    EXPECT_EQ(bar.sizeHint(), QSize(22, 20));
}

TEST_F(ShelfTabBarTest, AnUnrelatedSettingChangesNothingVisible)
{
    const QImage before = render();
    QSignalSpy tab(&ui, &ShelfUI::tabChanged);
    defaults->set(QStringLiteral("setting.speech"), false);
    EXPECT_EQ(render(), before);
    EXPECT_EQ(tab.count(), 0);
}

TEST_F(ShelfTabBarTest, TheTimerCellWearsADotWhileTimersRunOnAnotherPage)
{
    ui.setTab(ShelfPage::calendar);
    EXPECT_FALSE(bar.showsTimerDot());
    const QImage plain = render();
    timers = true;
    bar.timersChanged();
    EXPECT_TRUE(bar.showsTimerDot());
    const QRect cell = bar.cellRect(ShelfPage::timer);
    // QRect::right() is the last column inside the cell, so in a cell 22 wide this is column 16,
    // row 4.
    const QColor dot = render().pixelColor(cell.right() - 5, cell.top() + 4);
    EXPECT_GT(dot.red(), 200);
    EXPECT_LT(dot.blue(), 60) << "orange in the top trailing corner";
    EXPECT_NE(render(), plain);
    ui.setTab(ShelfPage::timer);
    EXPECT_FALSE(bar.showsTimerDot()) << "not on the timer page";
}

// The pixels of a cell brighter than `floor`, the bar drawn on black.
QRect lit(ShelfTabBar& bar, const QRect& cell, int floor)
{
    QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    // DrawChildren alone leaves out the window background, which would otherwise cover the black
    // and lift pixels over the floor.
    bar.render(&image, {}, {}, QWidget::DrawChildren);
    QRect box;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (qGray(image.pixel(x, y)) > floor)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(ShelfTabBarTest, TheCurrentPagesSymbolIsSemiboldAt11Points)
{
    const QRect cell = bar.cellRect(ShelfPage::notes);
    ui.setTab(ShelfPage::shelf);
    const QRect other = lit(bar, cell, 40);
    EXPECT_LE(other.height(), 11) << "11 points, not 12";
    EXPECT_LE(other.width(), 11);
    ui.setTab(ShelfPage::notes);
    // Over the current cell's white back (0.16, 41 grey).
    const QRect current = lit(bar, cell, 41 + 40);
    EXPECT_GT(current.width(), other.width()) << "semibold: the strokes thicker";
}

} // namespace
