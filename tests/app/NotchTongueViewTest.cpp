/*
 * Drives a real tongue widget and checks where clicks and drops go, what is drawn, what is logged
 * and which parts are repainted. TongueParts supplies a cat brain, a tongue state and timers on a
 * clock that moves only when a test advances it. The first fixture turns clicks into recorded cat
 * events or a click count and judges pictures rendered into an image. The second adds the cat
 * sheet and watches paint events, so that a change's repainted region can be held against the
 * pixels it altered. In both, the widget is sized and shown before a test body runs.
 */
#include "app/NotchTongueView.h"
#include "cat/brain/CatBrain.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "cat/views/HomeCatLayer.h"
#include "shell/TongueState.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaults.h"
#include "support/ScriptedRandom.h"
#include "support/VirtualTime.h"
#include "tabs/timers/CatTimer.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// What a tongue view stands on: the settings, the log, time, the cat and its timers.
struct TongueParts {
    // Members are built in this order, and the brain and the timers take the ones above them, so
    // those must stay first. As a base class of the fixtures, the struct is built before their
    // view and destroyed after it.
    ScopedDefaults defaults;
    LogCapture log;
    VirtualTime time;
    ScriptedRandom random;
    CatBrain brain{time, time, random};
    TongueState tongue;
    CatTimer timers{time, time, defaults.store()};
};

// The open tongue of a fake notch: 200 × 62, the cat in the middle at x 100.
class NotchTongueViewTest : public ::testing::Test, protected TongueParts {
protected:
    // The null is the sprite sheet: tests that need the cat's frames load one and build their own
    // view.
    NotchTongueView view{brain, tongue, nullptr, NotchTongueView::Timers{timers, time, time}};
    std::vector<CatEventKind> events;
    int clicks = 0;

    NotchTongueViewTest()
    {
        // Only the kind of each event is kept, in order of arrival, so a test can tell a poke from
        // play and see which came first.
        brain.onEvent = [this](CatEvent e) { events.push_back(e.kind); };
        view.onClick = [this] { ++clicks; };
        view.resize(200, 62);
        view.show();
    }

    void click(int x, int y) { QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(x, y)); }

    // Paints the widget synchronously into a clear image. DrawChildren alone leaves out the window
    // background, so a pixel the tongue does not paint keeps alpha 0, which the corner and lift
    // tests rely on.
    QImage render()
    {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        view.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }

    // Whether anything but the black tongue is drawn.
    static bool colourful(const QImage& image)
    {
        // The mask drops the alpha byte, so a clear pixel and an opaque black one both count as no
        // colour. A test that needs the black tongue to be there has to check alpha as well.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0)
                    return true;
        return false;
    }
};

TEST_F(NotchTongueViewTest, ShowingItGivesTheCatAStripAsWideAsTheTongue)
{
    // The strip leaves 30 points at either side: 200 - 30 = 170 here, and 188 - 30 = 158 after the
    // resize, which must reach the brain at once.
    EXPECT_EQ(brain.x(), 100);
    EXPECT_EQ(brain.home().minX, 30);
    EXPECT_EQ(brain.home().maxX, 170);

    view.resize(188, 62);
    EXPECT_EQ(brain.home().maxX, 158);
}

TEST_F(NotchTongueViewTest, TheTimerClockKeepsTheCatOutOfItsCorner)
{
    timers.start({QStringLiteral("Чай"), 300, 0});
    ASSERT_TRUE(timers.showsClock());
    EXPECT_EQ(brain.home().minX, 58) << "28 points for the clock, then the strip's own 30";
    // Stopping the only timer takes the clock away, and its 28 points go back to the cat without a
    // resize or a new show.
    timers.stop(timers.timers().first().id);
    EXPECT_EQ(brain.home().minX, 30);
}

TEST_F(NotchTongueViewTest, AClickPlaysWithTheBallPokesTheCatOrGoesOn)
{
    brain.setPickedYarn(true);
    // The points in the table are worked out from a ball at 42 and a cat at 100, so this stops the
    // test if the ball lies elsewhere.
    ASSERT_EQ(brain.ballX(), 42);
    struct Case {
        const char* where;
        QPoint point;
        std::optional<CatEventKind> event; // none: onClick
    };
    // The ball: within 10 points of it and in the bottom 22 (y >= 40); the
    // cat: within 20 points of it and in the bottom 34 (y >= 28).
    const Case cases[] = {
        {"on the ball", {42, 50}, CatEventKind::play}, {"at the ball's reach", {52, 40}, CatEventKind::play},
        {"beside the ball", {53, 50}, std::nullopt},   {"above the ball", {42, 39}, std::nullopt},
        {"on the cat", {100, 30}, CatEventKind::poke}, {"at the cat's reach", {80, 28}, CatEventKind::poke},
        {"beside the cat", {121, 50}, std::nullopt},   {"above the cat", {100, 27}, std::nullopt},
    };
    // The points sit on either side of each limit. The ball at 42 reaches x 52 but not 53, and y
    // 40 (62 - 22) but not 39; the cat at 100 reaches x 80 but not 121, and y 28 (62 - 34) but not
    // 27.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        events.clear();
        clicks = 0;
        // Settled before every click, so that what the last case set off does not carry over into
        // this one.
        brain.settle();
        click(c.point.x(), c.point.y());
        if (c.event) {
            ASSERT_FALSE(events.empty());
            EXPECT_EQ(events.front(), *c.event) << "an awake cat's meow at a poke may follow";
            EXPECT_EQ(clicks, 0);
        } else {
            EXPECT_TRUE(events.empty());
            EXPECT_EQ(clicks, 1);
        }
    }
}

TEST_F(NotchTongueViewTest, TheBallWinsOverTheCatBesideIt)
{
    brain.setPickedYarn(true);
    brain.run({{.anim = CatAnim::walk, .moveTo = 50, .speed = 5}}, Activity::idle);
    // The walk from 100 to 50 has to be over within this second; the assertion below guards the
    // distances the click depends on.
    time.advance(1);
    ASSERT_EQ(brain.x(), 50);
    // x 45 is 3 points from the ball at 42 and 5 from the cat at 50, so both are in reach, and
    // exactly one play event must come.
    click(45, 50);
    EXPECT_EQ(events, std::vector<CatEventKind>{CatEventKind::play});
}

TEST_F(NotchTongueViewTest, ARingingTimerIsSilencedByAnyClickAndNothingElse)
{
    timers.start({QStringLiteral("Чай"), 5, 2});
    time.advance(5);
    ASSERT_EQ(timers.ringColor(), 2);
    // This point lies on the cat and would normally poke it. No event and no onClick show that
    // silencing the ring uses the click up.
    click(100, 50);
    EXPECT_EQ(timers.ringColor(), std::nullopt);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(clicks, 0);
}

TEST_F(NotchTongueViewTest, TheClockStandsInTheBottomLeftCornerOverTheBallAndUnderTheCat)
{
    timers.start({QStringLiteral("Чай"), 300, 0});
    // A bell's square: 6 points in, one square right, the picture's top 23 points over the bottom.
    EXPECT_EQ(render().pixel(8, 62 - 23), 0xFFE8B64Au);
    tongue.setCollapsed(true);
    // Opaque black rather than clear: the clock goes but the tongue behind it is still painted.
    EXPECT_EQ(render().pixel(8, 62 - 23), 0xFF000000u) << "gone while tucked away";
    tongue.setCollapsed(false);
    // No ball is picked here and the cat is 88 points away, so only the clock could have held this
    // click back.
    click(12, 50);
    EXPECT_EQ(clicks, 1) << "the clock lets the click through";
}

TEST_F(NotchTongueViewTest, TuckedAwayItDrawsOnlyTheTongueAndEveryClickGoesOn)
{
    brain.setPickedBed(CatBed::box);
    brain.setPickedYarn(true);
    timers.start({QStringLiteral("Чай"), 300, 0});
    // Shows that there is colour to lose; without it the black picture below would prove nothing.
    EXPECT_TRUE(colourful(render())) << "the bed, the ball and the clock";

    tongue.setCollapsed(true);
    const QImage image = render();
    EXPECT_FALSE(colourful(image));
    // Needed beside the colour check, which an entirely clear picture would pass too.
    EXPECT_EQ(qAlpha(image.pixel(100, 2)), 255) << "the black tongue itself";
    // These two points poke the cat and play with the ball while the tongue is out; tucked away,
    // both must reach onClick instead.
    click(100, 50);
    click(42, 50);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(clicks, 2);
}

TEST(NotchTongueViewSheet, TuckingLetsTheCatSheetGoAndComingOutReadsItAgain)
{
    ScopedDefaults defaults;
    VirtualTime time;
    ScriptedRandom random;
    CatBrain brain{time, time, random};
    TongueState tongue;
    // Declared before the view, which gets a bare pointer to it, so the sheet is destroyed after
    // the view.
    std::unique_ptr<CatSpriteSheet> sheet = CatSpriteSheet::load();
    ASSERT_TRUE(sheet);
    NotchTongueView view{brain, tongue, sheet.get(), std::nullopt};
    view.resize(200, 62);
    view.show();
    // Asking for the frame here makes it while the sheet is held. Its cache key is compared after
    // tucking: an equal key means the same image data, not a frame cut anew.
    const QImage sitting = sheet->image(brain.currentFrame(), brain.skin(), brain.hat());
    ASSERT_GT(sheet->heldBytes(), 0);

    tongue.setCollapsed(true);
    EXPECT_EQ(sheet->heldBytes(), 0) << "tucked, the tongue shows no cat";
    EXPECT_EQ(sheet->image(brain.currentFrame(), brain.skin(), brain.hat()).cacheKey(), sitting.cacheKey())
        << "the frames made stay";

    tongue.setCollapsed(false);
    // A frame and hat this test has not asked for before, so the answer has to come from the sheet
    // and not from the sitting frame made earlier.
    const QImage other = sheet->image({2, 1}, brain.skin(), CatHat::crown);
    EXPECT_FALSE(other.isNull()) << "the sheet is there again as the tongue comes out";
    EXPECT_GT(sheet->heldBytes(), 0);
}

TEST_F(NotchTongueViewTest, TheContentSlidesUpByTheLift)
{
    brain.setPickedBed(CatBed::box);
    tongue.setLift(62);
    tongue.setUp(true);
    // Half of a lift of 62 is 31 points, so 62 - 31 = 31 rows remain: row 30 is the last opaque
    // one and row 31 the first clear one.
    tongue.setRaised(0.5);
    QImage image = render();
    EXPECT_EQ(qAlpha(image.pixel(100, 30)), 255);
    EXPECT_EQ(qAlpha(image.pixel(100, 31)), 0) << "raised by 31 points, the lower half is clear";

    // Fully raised, the whole height of 62 is gone. The bed was picked so that content left behind
    // by the slide would show up as colour.
    tongue.setRaised(1);
    image = render();
    EXPECT_EQ(qAlpha(image.pixel(100, 1)), 0);
    EXPECT_FALSE(colourful(image));
}

TEST_F(NotchTongueViewTest, TheTongueHasSquareTopAndRoundedBottomCorners)
{
    const QImage image = render();
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(image.pixel(199, 0)), 255);
    EXPECT_EQ(qAlpha(image.pixel(0, 61)), 0);
    EXPECT_EQ(qAlpha(image.pixel(199, 61)), 0);
    // This point and the one below bound the rounding: 10 points in along the bottom row, and 10
    // rows above it at the left edge, the tongue is solid again.
    EXPECT_EQ(qAlpha(image.pixel(10, 61)), 255);
    EXPECT_EQ(qAlpha(image.pixel(0, 51)), 255);
}

// The start-up benchmark times the app up to this line: it comes with the
// first paint, only once, and carries the time and the processor time the
// start took. What waits for the first paint is told once, after the line:
// its work is not counted in the start's figures.
TEST_F(NotchTongueViewTest, TheFirstPaintIsLoggedOnceWithTheStartsFiguresThenTold)
{
    QList<int> linesWhenTold;
    // Set before the first render, as a paint that had already happened would leave the list
    // empty. Storing the line count at each call checks two things at once: a single entry means
    // one call, and its value 1 means the line was already logged.
    view.onFirstPaint = [&] { linesWhenTold << log.lines(QStringLiteral("tongue")).size(); };
    render();
    render();
    EXPECT_EQ(linesWhenTold, QList<int>{1});
    const QStringList lines = log.lines(QStringLiteral("tongue"));
    ASSERT_EQ(lines.size(), 1);
    // Anchored at both ends, so the whole line is fixed but for the two figures, each of which
    // needs a decimal point and is captured to be checked as above zero.
    const QRegularExpression figures(
        QStringLiteral("^на экране: с запуска (\\d+\\.\\d+) с, процессор (\\d+\\.\\d+) с$"));
    const QRegularExpressionMatch match = figures.match(lines[0]);
    ASSERT_TRUE(match.hasMatch()) << lines[0].toStdString();
    EXPECT_GT(match.captured(1).toDouble(), 0);
    EXPECT_GT(match.captured(2).toDouble(), 0);
}

TEST_F(NotchTongueViewTest, WithoutAShelfADropIsRefusedWhereTheUserSeesIt)
{
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/note.txt"))});
    // Also brings on the first paint, whose log line would otherwise stand beside the refusal's.
    const QImage before = render();
    log.clear(); // the first paint's own line

    QDragEnterEvent enter(QPoint(100, 30), Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(&view, &enter);
    QDragMoveEvent move(QPoint(100, 30), Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(&view, &move);
    EXPECT_FALSE(move.isAccepted()) << "the drag cursor shows the refusal";
    // An enter and a move were both sent, yet the refusal is logged once.
    EXPECT_EQ(log.lines(QStringLiteral("tongue")),
              QStringList{QStringLiteral("бросок не принят: полки пока нет")});
    EXPECT_EQ(qRed(render().pixel(100, 61)), 0xE0) << "a red rim while the drag stays";
    EXPECT_NE(render(), before);

    // Leaving must undo the rim completely: the picture has to equal the one from before the drag,
    // pixel for pixel.
    QDragLeaveEvent leave;
    QApplication::sendEvent(&view, &leave);
    EXPECT_EQ(render(), before);
}

TEST_F(NotchTongueViewTest, WithAShelfADropIsHandedOverAndItsAnswerKept)
{
    int drops = 0;
    bool taken = true;
    // Having a handler is what makes the view take drags. It captures by reference, so the loop
    // below changes its answer through `taken`.
    view.onDrop = [&](const QMimeData& data) {
        ++drops;
        EXPECT_EQ(data.text(), QStringLiteral("привет"));
        return taken;
    };
    QMimeData text;
    text.setText(QStringLiteral("привет"));
    for (const bool answer : {true, false}) {
        taken = answer;
        QDragEnterEvent enter(QPoint(100, 30), Qt::CopyAction, &text, Qt::LeftButton, {});
        QApplication::sendEvent(&view, &enter);
        QDragMoveEvent move(QPoint(100, 30), Qt::CopyAction, &text, Qt::LeftButton, {});
        QApplication::sendEvent(&view, &move);
        // Accepted in both rounds, even the one that ends in a refusal, as the handler gives its
        // answer only at the drop.
        EXPECT_TRUE(move.isAccepted());
        QDropEvent drop(QPointF(100, 30), Qt::CopyAction, &text, Qt::LeftButton, {});
        QApplication::sendEvent(&view, &drop);
        EXPECT_EQ(drop.isAccepted(), answer);
    }
    EXPECT_EQ(drops, 2);
    // A drop the handler turns down is not logged as a missing shelf. Nothing is rendered in this
    // test, so no first-paint line is expected either.
    EXPECT_TRUE(log.lines(QStringLiteral("tongue")).isEmpty());

    // What the shelf does not keep is not taken at all.
    QMimeData colour;
    // Holds a colour and neither text nor files, so the drag is refused on entering although a
    // handler is set.
    colour.setColorData(QColor(Qt::red));
    QDragEnterEvent enter(QPoint(100, 30), Qt::CopyAction, &colour, Qt::LeftButton, {});
    QApplication::sendEvent(&view, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(NotchTongueViewTest, TheTrickMenuOffersTheUnlockedTricksAndNamesTheLevelOfTheOthers)
{
    EXPECT_EQ(view.trickMenu(), nullptr) << "no training level yet";

    std::vector<Trick> picked;
    view.onTrick = [&picked](Trick trick) { picked.push_back(trick); };
    view.trainingLevel = [] { return 2; };
    const std::unique_ptr<QMenu> menu = view.trickMenu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    // One heading and nine tricks. The heading is a separator that carries text, so trick row i is
    // action i + 1.
    ASSERT_EQ(actions.size(), 10);
    EXPECT_TRUE(actions[0]->isSeparator());
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Трюки — уровень 2"));
    const QStringList rows = {
        QStringLiteral("Сидеть"),
        QStringLiteral("Лежать"),
        QStringLiteral("Дай лапу"),
        QStringLiteral("Служить — с 3 уровня"),
        QStringLiteral("Прыжок — с 4 уровня"),
        QStringLiteral("Поймай хвост — с 5 уровня"),
        QStringLiteral("Притворись мёртвым — с 6 уровня"),
        QStringLiteral("Поклон — с 7 уровня"),
        QStringLiteral("Ищи клад — с 8 уровня"),
    };
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(actions[i + 1]->text(), rows[i]);
        EXPECT_EQ(actions[i + 1]->isEnabled(), i < 3) << rows[i].toStdString();
        EXPECT_EQ(actions[i + 1]->icon().isNull(), i >= 3) << "the trick's symbol: " << rows[i].toStdString();
    }
    // Action 3 is the third trick, open at level 2; action 4 is the first locked one. Triggering a
    // disabled action does nothing, so only the paw is recorded.
    actions[3]->trigger();
    actions[4]->trigger();
    EXPECT_EQ(picked, std::vector<Trick>{Trick::paw}) << "a locked row has no action";
}

} // namespace

TEST_F(NotchTongueViewTest, TheClickThatEndsAGrabOfTheCatDoesNothing)
{
    bool letGo = true;
    view.justLetGo = [&] { return letGo; };
    click(100, 50);
    EXPECT_EQ(clicks, 0);
    // The view asks justLetGo again at the next click, so changing the captured flag is enough.
    // The new point is 60 points from the cat, out of its reach, and so goes on to onClick.
    letGo = false;
    // Far from the first, so the two make no double click.
    click(160, 50);
    EXPECT_EQ(clicks, 1);
}

namespace {

// Where the tongue's widgets were painted, in the tongue's coordinates.
class PaintSpy : public QObject {
public:
    // Filters the whole application, because child widgets get paint events of their own that a
    // filter on the root would not see. The spy collects only while it lives, and the root must
    // outlive it.
    explicit PaintSpy(QWidget& root) : root_(root) { qApp->installEventFilter(this); }
    ~PaintSpy() override { qApp->removeEventFilter(this); }

    QRegion painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Each paint region is in its own widget's coordinates, so it is moved into the root's
        // before being added; the sum is a union, and painting one spot twice changes nothing.
        if (event->type() == QEvent::Paint && widget && (widget == &root_ || root_.isAncestorOf(widget)))
            painted += static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(&root_, QPoint()));
        // Lets the paint go on to its widget; returning true would swallow it.
        return false;
    }

private:
    QWidget& root_;
};

// The shown tongue with the real cat sheet and a timer engine that has no timer.
class TongueRepaintTest : public ::testing::Test, protected TongueParts {
protected:
    // Must stand before the view, which takes its pointer. Loading can fail, so the tests assert
    // that the sheet is there before they rely on it.
    std::unique_ptr<CatSpriteSheet> sheet = CatSpriteSheet::load();
    NotchTongueView view{brain, tongue, sheet.get(), NotchTongueView::Timers{timers, time, time}};

    TongueRepaintTest()
    {
        view.resize(200, 62);
        view.show();
        // Gets the first full paint out of the way, so that it is not counted as part of a test's
        // change.
        settle();
    }

    // Lets the posted repaints run.
    static void settle()
    {
        // Several rounds, as handling one batch of events can post another.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    QImage render()
    {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        view.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }

    // What `change` repainted once its paints ran.
    QRegion repainted(const std::function<void()>& change)
    {
        // The spy covers just the change and the paints it posts. Keep render() out of `change`:
        // it sends paint events too, and the spy would count them as repaints.
        PaintSpy spy(view);
        change();
        settle();
        return spy.painted;
    }

    // Pixels that differ between the two pictures.
    static QRegion changed(const QImage& before, const QImage& after)
    {
        // Both pictures must have the same size, as the first one's bounds are used to read the
        // second.
        QRegion region;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x)
                if (before.pixel(x, y) != after.pixel(x, y))
                    region += QRect(x, y, 1, 1);
        return region;
    }
};

// The cat at x 100 stands in a 64-point box whose bottom is 3 points above
// the tongue's; a point of margin round it.
const QRect catBox(100 - 33, 62 - 3 - 64 - 1, 66, 66);

TEST_F(TongueRepaintTest, ACatFrameRepaintsTheCatsBoxAndAChangeNothingDrawsRepaintsNothing)
{
    ASSERT_NE(sheet, nullptr);
    brain.run({{.anim = CatAnim::sitTail, .loops = 100}}, Activity::idle);
    // Starting the animation may repaint as well; letting that run first leaves only the frame
    // step to be measured.
    settle();
    const QRegion frame = repainted([&] { time.advance(CatBrain::frameInterval); });
    EXPECT_FALSE(frame.isEmpty());
    // The box covers x 67 to 132 and y -6 to 59, its top reaching past the tongue's edge.
    // Subtracting it leaves whatever was painted outside, which must be nothing.
    EXPECT_TRUE((frame - catBox).isEmpty()) << "not the whole tongue: " << frame.boundingRect().x() << ","
                                            << frame.boundingRect().width();
    EXPECT_TRUE(repainted([&] { brain.setWear(CatWear::rain); }).isEmpty()) << "the rain wear is never drawn";
}

TEST_F(TongueRepaintTest, EveryPixelAChangeAltersLiesInWhatItRepaints)
{
    ASSERT_NE(sheet, nullptr);
    brain.setPickedBed(CatBed::box);
    brain.setPickedYarn(true);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The order matters: each change starts from the state the one before it left, so "its next
    // frame" needs the tail wag and "two steps of it" needs the walk.
    const Case cases[] = {
        {"a tail wag's second frame", [&] {
             brain.run({{.anim = CatAnim::sitTail, .loops = 9}}, Activity::idle);
             time.advance(CatBrain::frameInterval);
         }},
        {"its next frame", [&] { time.advance(CatBrain::frameInterval); }},
        {"a walk to the left", [&] { brain.run({{.anim = CatAnim::walk, .moveTo = 60, .speed = 1}}, Activity::idle); }},
        {"two steps of it", [&] { time.advance(2 * CatBrain::frameInterval); }},
        {"a hat", [&] { brain.setPickedHat(CatHat::santa); }},
        {"a scarf", [&] { brain.setWear(CatWear::scarf); }},
        {"another coat", [&] { brain.setSkin(CatSkin::gray); }},
        {"purring", [&] { brain.run({{.anim = CatAnim::sit, .loops = 100, .mood = CatMood::purring}}, Activity::purr); }},
        {"its hearts rising", [&] { time.advance(3 * CatBrain::frameInterval); }},
        {"the music's beat to a calm cat", [&] {
             brain.settle();
             view.homeLayer()->setMusic(true);
         }},
        {"the music gone", [&] { view.homeLayer()->setMusic(std::nullopt); }},
        {"the ball kicked", [&] { brain.run({{.anim = CatAnim::swipe, .kickBall = 150}}, Activity::idle); }},
        {"the ball rolling", [&] { time.advance(3 * CatBrain::frameInterval); }},
        {"lying down in the bed", [&] { brain.run({{.anim = CatAnim::walk, .moveTo = 162, .speed = 10}, {.anim = CatAnim::lieDown, .ends = Posture::lie}}, Activity::idle); time.advance(2); }},
        {"asleep", [&] { brain.run({{.anim = CatAnim::sleep, .ends = Posture::sleep, .mood = CatMood::asleep}}, Activity::idle); }},
        {"a dragon's coat", [&] { brain.setSkin(CatSkin::dragonRuby); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage before = render();
        const QRegion region = repainted(c.change);
        // A render paints the current state whatever was marked for repainting, so the difference
        // is what really changed. With altered columns 60 to 70 and a repaint of 60 to 65, columns
        // 66 to 70 would remain and fail the case.
        const QRegion altered = changed(before, render());
        // A change that alters no pixel would pass the check below without testing anything.
        EXPECT_FALSE(altered.isEmpty()) << "the case shows a change";
        EXPECT_TRUE((altered - region).isEmpty())
            << "left stale around " << (altered - region).boundingRect().x() << ","
            << (altered - region).boundingRect().y();
    }
}

} // namespace
