/*
 * Pins down the thin progress line by its pure arithmetic, by the state it reports and by its
 * rendered pixels. The fixture's engine and the strip share one virtual clock, so advancing it
 * moves the line by a known amount without waiting. What the strip shows depends on three inputs:
 * the engine's nearest timer, whether the tongue is collapsed, and whether a ring is on.
 */
#include "../TimerFixture.h"

#include "shell/TongueState.h"
#include "tabs/timers/views/TimerStripView.h"

#include <QImage>
#include <QSignalSpy>

namespace {

// The strip over an engine on virtual time, 180 × 4 points, the tongue tucked away.
class TimerStripTest : public TimerFixture {
protected:
    static constexpr int width = 180;
    TongueState tongue;
    // The strip is built from the tongue, so it has to be declared after it; the engine and the
    // clock come from the base class and already exist.
    TimerStripView strip{tongue, *engine, time, time};

    TimerStripTest()
    {
        tongue.setCollapsed(true);
        strip.resize(width, 4);
        strip.show();
    }

    QImage render()
    {
        QImage image(width, 4, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Without DrawWindowBackground, pixels the strip does not paint stay transparent, which
        // the alpha checks rely on.
        strip.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }

    // How far the line (the colour's green over the black band) reaches on
    // its middle row; its round ends are at least half covered.
    static int lineEnd(const QImage& image)
    {
        // The result is one past the last lit column: a line on columns 2 and 3 gives 4, and no
        // line gives 0.
        int end = 0;
        for (int x = 0; x < image.width(); ++x)
            if (qGreen(image.pixel(x, 2)) > 0x40)
                end = x + 1;
        return end;
    }
};

TEST_F(TimerStripTest, RedrawsTheLengthOverThreeHundredSixtyButNeverFasterThanOnceASecond)
{
    EXPECT_DOUBLE_EQ(TimerStripView::interval(300), 1);
    // 600 / 360 = 1.667 and 3600 / 360 = 10, while 300 / 360 = 0.83 is raised to 1.
    EXPECT_NEAR(TimerStripView::interval(600), 1.667, 0.001);
    EXPECT_DOUBLE_EQ(TimerStripView::interval(3600), 10);
    EXPECT_DOUBLE_EQ(TimerStripView::interval(0), 1);
}

TEST_F(TimerStripTest, TheLineIsTwoPointsAtTheStartAndLeavesTwoAtEachSideAtTheEnd)
{
    EXPECT_DOUBLE_EQ(TimerStripView::barWidth(width, 0), 2);
    // The line has 180 - 4 = 176 points to grow over, so half is 88. A result below 2, as at
    // progress 0 or width 0, becomes 2.
    EXPECT_DOUBLE_EQ(TimerStripView::barWidth(width, 0.5), 88);
    EXPECT_DOUBLE_EQ(TimerStripView::barWidth(width, 1), width - 4);
    EXPECT_DOUBLE_EQ(TimerStripView::barWidth(0, 1), 2);
}

TEST_F(TimerStripTest, DrawsTheNearestTimerOnlyWhileTheTongueIsTuckedAndNothingRings)
{
    QSignalSpy draws(&strip, &TimerStripView::drawsChanged);
    EXPECT_FALSE(strip.shown()) << "no timer";

    startTimer(str("Час"), 3600, 4);
    ASSERT_TRUE(strip.shown());
    EXPECT_EQ(strip.redrawInterval(), 10);

    tongue.setCollapsed(false);
    EXPECT_FALSE(strip.shown()) << "the tongue is out";
    EXPECT_EQ(strip.redrawInterval(), 0);
    tongue.setCollapsed(true);
    EXPECT_TRUE(strip.shown());

    startTimer(str("Чай"), 5, 2);
    EXPECT_EQ(strip.shown()->name, str("Чай")) << "the nearest";
    EXPECT_EQ(strip.redrawInterval(), 1);
    time.advance(5);
    ASSERT_TRUE(engine->ringColor());
    EXPECT_FALSE(strip.shown()) << "a ring clears it";
    engine->silence();
    EXPECT_EQ(strip.shown()->name, str("Час"));

    // The five changes are the first start, the tongue coming out, its going back, the ring and
    // the silencing. Starting the second timer only swaps which one is shown, so it does not
    // count.
    EXPECT_EQ(draws.count(), 5);
    EXPECT_EQ(draws.last().at(0).toBool(), true);
}

TEST_F(TimerStripTest, TheLineGrowsFromTheLeftInsideABlackBand)
{
    startTimer(str("Десять"), 600, 6); // green
    const QImage start = render();
    EXPECT_EQ(start.pixel(90, 0), 0xFF000000u) << "the band is black";
    EXPECT_LT(qAlpha(start.pixel(0, 3)), 0xFF) << "its lower corners are round";
    EXPECT_EQ(qAlpha(start.pixel(0, 0)), 0xFF) << "its upper corners meet the notch";
    EXPECT_NEAR(lineEnd(start), 4, 1) << "two points in, two points wide";
    EXPECT_GT(qGreen(start.pixel(3, 2)), 0x40);

    time.advance(300);
    EXPECT_NEAR(lineEnd(render()), 2 + 88, 1);
    time.advance(299);
    // 599 of 600 s gives 176 × 0.998 = 175.7 points, which from 2 points in ends near 178.
    EXPECT_NEAR(lineEnd(render()), width - 2, 1) << "never past the band's last two points";
    EXPECT_LT(qGreen(render().pixel(width - 1, 2)), 0x10);
}

TEST_F(TimerStripTest, APausedTimerKeepsItsLineAtFortyFivePerCentAndStill)
{
    const QUuid id = startTimer(str("Пауза"), 100, 0);
    time.advance(50);
    engine->pause(id);
    EXPECT_EQ(strip.redrawInterval(), 1) << "the pace follows the length only";
    const QImage paused = render();
    time.advance(100);
    EXPECT_EQ(render(), paused);
    // At 50 of 100 s the line covers about columns 2 to 90, so column 20 is well inside it. Over a
    // black band, 45 % opacity leaves 0.45 of each colour channel.
    const QRgb mid = paused.pixel(20, 2);
    EXPECT_NEAR(qRed(mid), 0.45 * CatTimer::color(0).red(), 1);
    EXPECT_NEAR(qGreen(mid), 0.45 * CatTimer::color(0).green(), 1);
}

TEST_F(TimerStripTest, AClearStripDrawsNothingAndTakesNoClicks)
{
    EXPECT_TRUE(strip.testAttribute(Qt::WA_TransparentForMouseEvents));
    startTimer(str("Чай"), 60);
    tongue.setCollapsed(false);
    const QImage image = render();
    for (int x = 0; x < width; ++x)
        ASSERT_EQ(qAlpha(image.pixel(x, 1)), 0);
}

} // namespace
