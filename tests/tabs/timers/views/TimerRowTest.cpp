/*
 * Shows one timer record in a list row and checks what the row displays and what its clicks do.
 * Data flows one way: a record and a moment are handed to the row, which derives time left,
 * progress and the look of the pause button from them. Clicks go the other way, from the buttons
 * to the engine and from the rest of the row to the select callback. The row must therefore be
 * given the record again after the engine has changed.
 */
#include "../TimerFixture.h"

#include "shell/PlainButton.h"
#include "tabs/timers/views/TimerRow.h"

#include <QImage>
#include <QTest>

namespace {

// A row of the list, 264 points wide as in the panel, showing the first timer.
class TimerRowTest : public TimerFixture {
protected:
    // The engine belongs to the base class, so it exists before the row and is destroyed after it.
    TimerRow row{*engine};
    int selected = 0;

    TimerRowTest()
    {
        row.onSelect = [this] { ++selected; };
        row.resize(264, int(TimerRow::rowHeight));
        row.show();
    }

    // Needs at least one timer in the engine, since the first is read without a check.
    void showFirst() { row.setTimer(timer(0), time.now()); }
};

TEST_F(TimerRowTest, TimeLeftAndProgressComeFromTheRecordAndTheTabsMomentOnly)
{
    struct Case {
        const char* what;
        RunningTimer t;
        double left;
        double progress;
    };
    const QDateTime now = time.now();
    const auto record = [](double total, std::optional<QDateTime> end, double left) {
        RunningTimer t;
        t.total = total;
        t.end = end;
        t.left = left;
        return t;
    };
    // Progress is 1 minus time left over total, kept between 0 and 1: 50 of 200 gives 0.75, and
    // 130 of 100 would give -0.3 and becomes 0. A total of 0 skips the division.
    const Case cases[] = {
        {"running", record(200, now.addSecs(50), 0), 50, 0.75},
        {"past its end, not finished yet", record(200, now.addSecs(-5), 0), 0, 1},
        {"paused", record(200, std::nullopt, 150), 150, 0.25},
        {"without length", record(0, now.addSecs(10), 0), 10, 0},
        {"lengthened beyond its total", record(100, now.addSecs(130), 0), 130, 0},
    };
    for (const Case& c : cases) {
        row.setTimer(c.t, now);
        EXPECT_DOUBLE_EQ(row.timeLeft(), c.left) << c.what;
        EXPECT_DOUBLE_EQ(row.progress(), c.progress) << c.what;
    }
}

TEST_F(TimerRowTest, ThePauseButtonFollowsTheRecordAndEachButtonActsAlone)
{
    startTimer(str("Чай"), 300);
    showFirst();
    EXPECT_EQ(row.pauseButton()->symbol(), str("pause.fill"));
    EXPECT_EQ(row.pauseButton()->toolTip(), str("Пауза"));

    // The middle of a button 22 points square.
    QTest::mouseClick(row.pauseButton(), Qt::LeftButton, {}, QPoint(11, 11));
    EXPECT_TRUE(timer(0).paused());
    showFirst();
    EXPECT_EQ(row.pauseButton()->symbol(), str("play.fill"));
    EXPECT_EQ(row.pauseButton()->toolTip(), str("Продолжить"));
    QTest::mouseClick(row.pauseButton(), Qt::LeftButton, {}, QPoint(11, 11));
    EXPECT_FALSE(timer(0).paused());

    QTest::mouseClick(row.resetButton(), Qt::LeftButton, {}, QPoint(11, 11));
    EXPECT_TRUE(engine->timers().isEmpty()) << "reset removes at once";
    EXPECT_EQ(selected, 0) << "a button's click does not select the row";
}

TEST_F(TimerRowTest, AClickOnTheRowAnywhereElseSelectsIt)
{
    startTimer(str("Чай"), 300);
    showFirst();
    // Both points lie left of the buttons, the first of which begins at x = 207.
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(10, 17));
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(150, 3));
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(row.toolTip(), str("Показать крупно"));
}

TEST_F(TimerRowTest, AVeryLongNameStaysOnOneLineAndTheButtonsKeepTheirPlace)
{
    startTimer(QString(200, QLatin1Char('W')), 300);
    showFirst();
    // Places count from the right edge: a margin of 6, a button of 22, a gap of 7 and the second
    // button. The name must not push them.
    EXPECT_EQ(row.resetButton()->geometry(), QRect(264 - 6 - 22, 6, 22, 22));
    EXPECT_EQ(row.pauseButton()->geometry(), QRect(264 - 6 - 22 - 7 - 22, 6, 22, 22));
    QImage image(264, int(TimerRow::rowHeight), QImage::Format_ARGB32);
    image.fill(Qt::black);
    // Draws the row without its window background, so the black fill stays wherever nothing is
    // painted and stray text shows up as bright pixels.
    row.render(&image, {}, {}, QWidget::DrawChildren);
    // No text reaches into the gap before the buttons.
    const int gapLeft = row.pauseButton()->x() - 7;
    // Checks the 7 columns from 200 to 206 over the full height. The limit leaves room for faint
    // tints but not for strokes of text.
    for (int y = 0; y < image.height(); ++y)
        for (int x = gapLeft; x < row.pauseButton()->x(); ++x)
            ASSERT_LT(qRed(image.pixel(x, y)), 0x30) << x << "," << y;
}

} // namespace
