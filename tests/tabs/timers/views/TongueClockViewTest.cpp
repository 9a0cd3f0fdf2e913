/*
 * Covers the pixel-art clock from the inside out: the squares its hand takes, the picture drawn
 * from them, and the view that turns the engine's state into a face. A face bundles the text,
 * progress, colour and dimming for one moment, so most cases check it without painting. The view's
 * look follows the engine from none to running, paused or ringing, and sets how often it redraws.
 * Virtual time makes the countdown and the shake repeatable.
 */
#include "../TimerFixture.h"

#include "tabs/timers/views/ClockArt.h"
#include "tabs/timers/views/TongueClockView.h"
#include "shell/UiFont.h"
#include "support/TextProbe.h"

#include <QImage>
#include <QPainter>

namespace {

using Look = TongueClockView::Look;

TEST(ClockArt, TheHandStartsAtTwelveAndTurnsClockwiseOnceOverTheTimer)
{
    using Hand = std::array<QPoint, 3>;
    struct Case {
        double progress;
        Hand hand;
    };
    // The hand's squares lie 1, 2 and 3 away from the centre (5, 5), with y growing downwards. A
    // quarter turn therefore gives x = 6, 7, 8 at y = 5, and a full turn lands on the same squares
    // as none.
    const Case cases[] = {
        {0, {QPoint(5, 4), QPoint(5, 3), QPoint(5, 2)}},
        // sin and cos of 45° times 1 round to 1, times 2 to 1 (1.41), times 3 to 2.
        {0.125, {QPoint(6, 4), QPoint(6, 4), QPoint(7, 3)}},
        {0.25, {QPoint(6, 5), QPoint(7, 5), QPoint(8, 5)}},
        {0.5, {QPoint(5, 6), QPoint(5, 7), QPoint(5, 8)}},
        {0.75, {QPoint(4, 5), QPoint(3, 5), QPoint(2, 5)}},
        {1, {QPoint(5, 4), QPoint(5, 3), QPoint(5, 2)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClockArt::hand(c.progress), c.hand) << c.progress;
}

TEST(ClockArt, ThePictureAndItsHandFillTheCanvasSquareBySquare)
{
    const QColor hand(0x40, 0xC8, 0xE0);
    QImage canvas(22, 20, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    ClockArt::draw(painter, {0, 0}, 0.125, hand);
    painter.end();

    const std::array<QPoint, 3> squares = ClockArt::hand(0.125);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 22; ++x) {
            // One square covers 2 × 2 pixels, so the 22 × 20 canvas is 11 × 10 squares; pixel (13,
            // 9) belongs to square (6, 4), which the hand covers here.
            const QPoint square(x / 2, y / 2);
            const char symbol = ClockArt::rows[std::size_t(square.y())][std::size_t(square.x())];
            // A symbol that is in no palette entry leaves its square fully clear. The hand is
            // looked up before the picture, because it is drawn over it.
            QRgb expected = 0;
            if (std::find(squares.begin(), squares.end(), square) != squares.end())
                expected = hand.rgba();
            else
                for (const PixelInk& ink : ClockArt::palette)
                    if (ink.symbol == symbol)
                        expected = 0xFF000000u | ink.rgb;
            ASSERT_EQ(canvas.pixel(x, y), expected) << "at " << x << "," << y;
        }
    }
}

// The clock over an engine on virtual time, shown in a tongue-sized space.
class TongueClockTest : public TimerFixture {
protected:
    TongueClockView view{*engine, time, time};

    TongueClockTest()
    {
        view.resize(200, 62);
        view.show();
    }

    // With nothing to show this yields a default Face, so cases about absence ask view.face()
    // directly.
    TongueClockView::Face face() const { return view.face(time.now()).value_or(TongueClockView::Face{}); }
};

TEST_F(TongueClockTest, HasFourLooksEachWithItsRedrawPace)
{
    EXPECT_EQ(view.look(), Look::none);
    EXPECT_FALSE(view.face(time.now()));
    EXPECT_EQ(view.redrawInterval(), 0);

    const QUuid tea = startTimer(str("Чай"), 120, 3);
    EXPECT_EQ(view.look(), Look::running);
    EXPECT_EQ(view.redrawInterval(), 1);

    engine->pause(tea);
    EXPECT_EQ(view.look(), Look::paused);
    EXPECT_EQ(view.redrawInterval(), 0) << "a paused clock stands still";

    engine->resume(tea);
    // No virtual time passed during the pause, so the full 120 s are still to run.
    time.advance(120);
    EXPECT_EQ(view.look(), Look::ringing);
    EXPECT_EQ(view.redrawInterval(), TongueClockView::ringingFrame);

    engine->silence();
    EXPECT_EQ(view.look(), Look::none);
    EXPECT_EQ(view.redrawInterval(), 0);
}

TEST_F(TongueClockTest, TheRunningFaceCountsDownAndTheHandFollowsTheElapsedShare)
{
    startTimer(str("Чай"), 120, 9);
    // 30 of 120 s is a quarter of the turn, and the 90 s left read 1:30.
    time.advance(30);
    TongueClockView::Face f = face();
    EXPECT_EQ(f.text, str("1:30"));
    EXPECT_DOUBLE_EQ(f.progress, 0.25);
    EXPECT_EQ(CatTimer::color(f.color), CatTimer::color(1)) << "a colour outside 0…7 is drawn as i & 7";
    EXPECT_FALSE(f.dim);
    EXPECT_EQ(f.shake, 0);
}

TEST_F(TongueClockTest, APausedNearestTimerShowsItsStoredTimeDimmedAndARunningOneWins)
{
    const QUuid first = startTimer(str("Паста"), 600, 1);
    time.advance(200);
    engine->pause(first);
    // The pause lasts longer than the whole timer, yet the face stays at 600 - 200 = 400 s, or
    // 6:40, and at 200 / 600 of the turn.
    time.advance(1000);
    TongueClockView::Face f = face();
    EXPECT_EQ(f.text, str("6:40"));
    EXPECT_NEAR(f.progress, 1.0 / 3, 1e-9);
    EXPECT_TRUE(f.dim);

    startTimer(str("Чай"), 60, 2);
    f = face();
    EXPECT_EQ(f.text, str("1:00"));
    EXPECT_FALSE(f.dim);
}

TEST_F(TongueClockTest, ATimerPastItsEndShowsZeroAndTheHandBackAtTwelve)
{
    startTimer(str("Поздно"), 60);
    // The wall clock jumps past the end before the engine's end timer looks.
    time.setWallTime(time.now().addSecs(90));
    // The timer must still be in the engine here, or the face would be gone or ringing instead of
    // overdue.
    ASSERT_EQ(engine->timers().size(), 1);
    const TongueClockView::Face f = face();
    // 30 s past the end, neither value overshoots: the time left stays at zero and the progress at
    // 1 rather than 90 / 60 = 1.5.
    EXPECT_EQ(f.text, str("0:00"));
    EXPECT_EQ(f.progress, 1);
    EXPECT_EQ(ClockArt::hand(f.progress), ClockArt::hand(0));
}

using SavedTimerClock = TimerFixture;

// The state is stored first and read by restart(), so the view is made last, on the engine that
// holds the restored timer.
TEST_F(SavedTimerClock, AZeroLengthTimerDrawsTheHandAtTwelve)
{
    CatTimer::Saved state;
    // With a total of 0 the elapsed share would be 0 / 0, so the face has to settle on progress 0.
    // The empty optional leaves the timer paused, which is why the face is dim.
    state.timers = {RunningTimer{QUuid::createUuid(), str("Ноль"), 3, 0, 0, std::nullopt, 0}};
    defaults.set(QStringLiteral("timer.state"), state.toJson());
    restart();
    ASSERT_EQ(engine->timers().size(), 1);
    TongueClockView view(*engine, time, time);
    const TongueClockView::Face f = view.face(time.now()).value();
    EXPECT_EQ(f.progress, 0);
    EXPECT_EQ(f.text, str("0:00"));
    EXPECT_TRUE(f.dim);
}

TEST_F(TongueClockTest, ARingShakesAndReadsStopInTheRingingColourWhateverIsNearest)
{
    startTimer(str("Чай"), 10, 5);
    startTimer(str("Паста"), 600, 2);
    time.advance(10);
    ASSERT_EQ(engine->ringColor(), 5);
    // "Паста" still runs with 590 s left, so a nearest timer exists and the ring has to win over
    // it, colour included.
    ASSERT_TRUE(engine->nearest());
    const TongueClockView::Face f = face();
    EXPECT_EQ(f.text, str("стоп"));
    EXPECT_EQ(f.color, 5);
    EXPECT_EQ(f.progress, 0);
    EXPECT_FALSE(f.dim);
    EXPECT_NE(TongueClockView::shake(time.now()), TongueClockView::shake(time.now().addMSecs(80)));
}

TEST_F(TongueClockTest, TheReadingIsInTheRoundedFaceAndStopInTheSystemOne)
{
    // The rounded face's Cyrillic "т" reads as an "m": «стоп» read "cmon".
    startTimer(str("Чай"), 10, 5);
    // Gives the family of the first text the view draws, or an empty string when it draws none, so
    // a blank view fails the comparison instead of crashing. Only families are compared, so the
    // size 9 does not matter.
    const auto drawnFamily = [this] {
        const std::vector<DrawnText> texts = drawnTexts(view);
        return texts.empty() ? QString() : texts.front().font.family();
    };
    EXPECT_EQ(drawnFamily(), UiFont::rounded(9).family()) << "a reading";
    time.advance(10);
    ASSERT_EQ(face().text, str("стоп"));
    EXPECT_EQ(drawnFamily(), UiFont::system(9).family());
    EXPECT_NE(UiFont::system(9).family(), UiFont::rounded(9).family());
}

TEST_F(TongueClockTest, TheShakeAlternatesEveryEightHundredthsFromTheReferenceDate)
{
    // Frames last 80 ms: 40 ms falls in frame 0, 120 ms in frame 1 and 200 ms in frame 2. The
    // moments sit in the middle of their frames, away from any rounding at the edges.
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(TongueClockView::shake(reference.addMSecs(40)), -1) << "frame 0 is even";
    EXPECT_EQ(TongueClockView::shake(reference.addMSecs(120)), 1);
    EXPECT_EQ(TongueClockView::shake(reference.addMSecs(200)), -1);
}

TEST_F(TongueClockTest, AHiddenClockKeepsNoRedrawSchedule)
{
    startTimer(str("Чай"), 120);
    view.hide();
    EXPECT_EQ(view.redrawInterval(), 0);
    view.show();
    EXPECT_EQ(view.redrawInterval(), 1);
}

TEST_F(TongueClockTest, TheFaceIsDrawnInTheBottomLeftCornerAndNothingWithoutTimers)
{
    QImage image(200, 62, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    view.render(&image, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(image, [] {
        QImage clear(200, 62, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        return clear;
    }());

    startTimer(str("Чай"), 120, 12); // drawn as 12 & 7 = 4
    // The image is still clear from the first render, so it can be drawn into again without
    // another fill.
    view.render(&image, {}, {}, QWidget::DrawChildren);
    // The picture's left bell starts one square in, 6 points from the left;
    // its feet stand 3 points above the bottom.
    EXPECT_EQ(image.pixel(6 + 2, 62 - 3 - 20), 0xFFE8B64Au) << "a bell";
    // The picture is 20 points high, so its top is at 62 - 3 - 20 = 39. The hand's pixel below, 10
    // right and 6 down from the picture's corner, is square (5, 3), the middle one of a hand at
    // twelve.
    EXPECT_EQ(image.pixel(6 + 4, 62 - 3 - 1), 0xFF7E848Cu) << "a foot";
    EXPECT_EQ(image.pixel(6 + 10, 62 - 3 - 20 + 6), CatTimer::color(4).rgba()) << "the hand, straight up";
    EXPECT_EQ(qAlpha(image.pixel(40, 20)), 0) << "nothing beyond the corner";
}

} // namespace
