/*
 * Checks the web that is shot into a top corner of the screen, from the flying thread to the
 * fade-out. CornerWeb drives two windows: one shows the thread on its way, the other appears when
 * the thread arrives and stays until clear(). The fixture's tests move a virtual clock by ticks or
 * seconds, so nothing waits in real time. The remaining tests draw the web view into pictures and
 * paths, and compare the blended web with the one left when a window can only be cut to a shape.
 */
#include "expression/effects/CornerWeb.h"

#include "EffectTicks.h"
#include "cat/views/WebLineView.h"
#include "expression/effects/CornerWebView.h"
#include "platform/x11/OverlayWindow.h"
#include "shell/AlphaOutline.h"
#include "shell/NotchPanel.h"
#include "support/FakeCompositor.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vector>

namespace {

// Screen points count y upwards, so the top edge is at y = 944 and the right-hand web hangs from
// (1511, 943).
const Rect visible{0, 0, 1512, 944};

struct CornerWebTest : ::testing::Test {
    VirtualTime time;
    FakeCompositor compositor;
    // Declared last on purpose: it is built from the clock and the compositor, and members are
    // destroyed in reverse order, so both outlive it.
    CornerWeb web{time, time, compositor};

    NotchPanel& panel() { return web.panel(); }
    NotchPanel& thread() { return web.shotPanel(); }
    // The view keeps the thread's end relative to its window, and the window's origin is added to
    // get a screen point. With the window at (696, 896), an end at (815, 47) is the corner (1511,
    // 943).
    Point threadEnd()
    {
        const Point to = web.shotView().to();
        return {thread().frame().x + to.x, thread().frame().y + to.y};
    }
};

TEST_F(CornerWebTest, AShotReachesTheCornerInEightTicksHangsTheWebThereAndLetsClicksThrough)
{
    EXPECT_EQ(panel().level(), WindowLevel::lowered);
    EXPECT_EQ(thread().level(), WindowLevel::notch);
    EXPECT_TRUE(panel().ignoresMouseEvents());
    EXPECT_TRUE(thread().ignoresMouseEvents());

    web.shoot({700, 900}, true, visible);
    // runTicks() advances a hair beyond the fourth tick, so that rounding in 4 / 30.0 cannot hold
    // that tick back, yet far less than a whole tick.
    runTicks(time, 4);
    EXPECT_TRUE(thread().isVisible());
    EXPECT_FALSE(panel().isVisible());
    // The way from (700, 900) to (1511, 943) is 811 across and 43 up. Four of eight ticks cover
    // half of each.
    EXPECT_EQ(threadEnd(), (Point{700 + 811 / 2.0, 900 + 43 / 2.0})) << "half way at tick 4";

    runTicks(time, 4);
    EXPECT_EQ(threadEnd(), (Point{1511, 943})) << "the corner is one point inside the visible frame";
    // The box around both ends with 4 points to spare on every side: 700 - 4, 900 - 4, 811 + 8 and
    // 43 + 8.
    EXPECT_EQ(thread().frame(), (Rect{696, 896, 819, 51}));
    ASSERT_TRUE(panel().isVisible());
    // The web's top right corner lies on the thread's end: 1511 - 200 = 1311 and 943 - 200 = 743.
    EXPECT_EQ(panel().frame(), (Rect{1311, 743, 200, 200}));
    EXPECT_EQ(web.view().stage(), 14);
    EXPECT_TRUE(web.view().right());
    EXPECT_EQ(web.generation(), 1);

    // Ticks 9 to 15 leave the thread up. Tick 16 hides it and ends the timer, which is why no task
    // is pending afterwards.
    runTicks(time, 7);
    EXPECT_TRUE(thread().isVisible()) << "the thread stays drawn for eight more ticks";
    runTicks(time, 1);
    EXPECT_FALSE(thread().isVisible());
    EXPECT_EQ(time.pendingTasks(), 0);
    EXPECT_TRUE(panel().isVisible()) << "the web stays until it is cleared";
}

TEST_F(CornerWebTest, AShotToTheLeftHangsTheWebInTheTopLeftCorner)
{
    // A screen to the left of the main one, with negative x. Its top is at 100 + 800 = 900, so the
    // corner is (-1439, 899) and the web's lower edge 899 - 200 = 699.
    web.shoot({700, 900}, false, Rect{-1440, 100, 1440, 800});
    runTicks(time, 8);
    EXPECT_EQ(panel().frame(), (Rect{-1439, 699, 200, 200}));
    EXPECT_FALSE(web.view().right());
}

TEST_F(CornerWebTest, AThreadFromTheCornerItselfIsEightPointsSquare)
{
    // Start and end coincide, so the box has no extent of its own and only the margin of 4 points
    // on each side is left.
    web.shoot({1511, 943}, true, visible);
    runTicks(time, 1);
    EXPECT_EQ(thread().frame(), (Rect{1507, 939, 8, 8}));
}

TEST_F(CornerWebTest, AnotherShotHidesTheWebAtOnceAndHangsItAgainAtTheNewCorner)
{
    web.shoot({700, 900}, true, visible);
    // At tick 10 the web hangs but the first thread is still drawn. The second shot must therefore
    // restart the tick count, and its web needs the full eight ticks again.
    runTicks(time, 10);
    web.shoot({700, 900}, false, visible);
    EXPECT_FALSE(panel().isVisible());
    runTicks(time, 7);
    EXPECT_FALSE(panel().isVisible());
    runTicks(time, 1);
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().frame(), (Rect{1, 743, 200, 200}));
    EXPECT_EQ(web.generation(), 2);
}

TEST_F(CornerWebTest, ClearingStopsAShotAndFadesTheWebOut)
{
    web.shoot({700, 900}, true, visible);
    runTicks(time, 3);
    web.clear();
    EXPECT_FALSE(thread().isVisible());
    EXPECT_EQ(time.pendingTasks(), 0) << "nothing shown: no fade";
    // The generation counts webs that were hung, not shots: this one was stopped at tick 3, before
    // it arrived.
    EXPECT_EQ(web.generation(), 0);

    web.shoot({700, 900}, true, visible);
    // Sixteen ticks take the shot to its very end, so that only the fade is left to observe.
    runTicks(time, 16);
    web.clear();
    time.advance(0.4);
    EXPECT_TRUE(panel().isVisible());
    // The tolerance allows for a fade that moves in steps. It is about half done after 0.4 s and
    // over by 0.85 s.
    EXPECT_NEAR(panel().windowOpacity(), 0.5, 0.05);
    time.advance(0.45);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(panel().windowOpacity(), 1) << "ready for the next web";
}

TEST_F(CornerWebTest, AWebShownAgainDuringItsFadeOutStaysWhole)
{
    web.shoot({700, 900}, true, visible);
    runTicks(time, 16);
    web.clear();
    // The new web hangs 8 / 30 s later, about 0.57 s after clear(). The old fade would still be
    // running then, so it has to be cancelled and not merely outlasted.
    time.advance(0.3);
    web.shoot({700, 900}, true, visible);
    runTicks(time, 8);
    ASSERT_TRUE(panel().isVisible());
    EXPECT_EQ(web.generation(), 2);
    time.advance(2);
    EXPECT_TRUE(panel().isVisible()) << "the old fade's end does not hide the new web";
    EXPECT_EQ(panel().windowOpacity(), 1) << "and its steps no longer dim it";
}

TEST_F(CornerWebTest, TheWebIsDrawnForTheDesktopAsTheCompositorFindsIt)
{
    EXPECT_TRUE(web.view().composited());
    compositor.setRunning(false);
    EXPECT_FALSE(web.view().composited());
    FakeCompositor none;
    none.setRunning(false);
    // The state has to be read on construction as well, since no change is announced to a web made
    // later. `none` is declared first so that it outlives `later`.
    CornerWeb later{time, time, none};
    EXPECT_FALSE(later.view().composited()) << "a web made while none runs";
    none.setRunning(true);
    EXPECT_TRUE(later.view().composited());
}

// What a web view draws, on a clear picture.
QImage drawn(bool composited)
{
    CornerWebView view;
    view.resize(200, 200);
    view.setWeb(14, true);
    view.setComposited(composited);
    QImage picture(view.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the widget's background out of the picture,
    // so pixels the web does not touch stay transparent.
    view.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

// Comparing the two pixel counts shows how much the window's shape cuts away; the clusters show
// whether the rest still hangs together.
struct Outline {
    // Pixels drawn at all, and those the window's shape keeps.
    int drawn = 0;
    int kept = 0;
    // Clusters of kept pixels, each touching along an edge or at a corner.
    int clusters = 0;
};

// The web as a window without a compositor shows it: the outline of its
// drawing, as the shaped window gets it.
Outline outlineOf(const QImage& picture)
{
    AlphaOutline outline;
    outline.update(picture, picture.rect());
    const int w = picture.width(), h = picture.height();
    // One cell per pixel, row by row: 0 is outside the shape, 1 is kept, 2 is kept and already
    // assigned to a cluster.
    std::vector<char> kept(std::size_t(w * h), 0);
    // QRect's bottom() and right() are the last row and column inside it, hence <= in the loops.
    for (const QRect& rect : outline.region())
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                kept[std::size_t(y * w + x)] = 1;
    Outline result;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            result.drawn += picture.pixelColor(x, y).alpha() > 0;
            // Has to be summed before the clusters are searched, as the search turns the ones into
            // twos.
            result.kept += kept[std::size_t(y * w + x)];
        }
    // A flood fill with its own stack instead of recursion, which could go thousands of calls deep
    // on a connected web.
    std::vector<int> todo;
    for (int start = 0; start < w * h; ++start) {
        if (kept[std::size_t(start)] != 1)
            continue;
        ++result.clusters;
        // Marked when pushed, not when popped, so no pixel gets onto the stack twice.
        kept[std::size_t(start)] = 2;
        todo.push_back(start);
        while (!todo.empty()) {
            const int at = todo.back();
            todo.pop_back();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = at % w + dx, y = at / w + dy;
                    // The bounds come first because they guard the index. Without the check on x,
                    // the left neighbour of a pixel in column 0 would be the last pixel of the row
                    // above.
                    if (x < 0 || y < 0 || x >= w || y >= h || kept[std::size_t(y * w + x)] != 1)
                        continue;
                    kept[std::size_t(y * w + x)] = 2;
                    todo.push_back(y * w + x);
                }
        }
    }
    return result;
}

TEST(CornerWebViewTest, WithoutACompositorTheShapedWindowKeepsTheWholeWeb)
{
    const Outline shaped = outlineOf(drawn(false));
    EXPECT_EQ(shaped.clusters, 1) << "one web, not scattered threads";
    EXPECT_EQ(shaped.kept, shaped.drawn) << "every pixel drawn is solid";
    EXPECT_GT(shaped.kept, 4000) << "threads three pixels wide";

    // The blended web keeps its soft threads, which a shape would break up.
    const Outline blended = outlineOf(drawn(true));
    EXPECT_GT(blended.clusters, 20);
    EXPECT_LT(blended.kept, blended.drawn / 2);
}

TEST(CornerWebViewTest, TheStageSaysHowManySpokesAndRingsAreDrawn)
{
    // QPainterPath stores a cubic curve as one CurveToElement followed by two data elements, so
    // counting by type counts each curve once.
    const auto count = [](const QPainterPath& path, QPainterPath::ElementType type) {
        int n = 0;
        for (int i = 0; i < path.elementCount(); ++i)
            n += path.elementAt(i).type == type;
        return n;
    };
    const QSizeF size(200, 200);
    EXPECT_TRUE(CornerWebView::path(size, 0, true).isEmpty());
    const QPainterPath spokes = CornerWebView::path(size, 7, true);
    EXPECT_EQ(count(spokes, QPainterPath::MoveToElement), 7);
    EXPECT_EQ(count(spokes, QPainterPath::CurveToElement), 0);
    const QPainterPath whole = CornerWebView::path(size, 14, true);
    EXPECT_EQ(count(whole, QPainterPath::MoveToElement), 14);
    // Stages 8 to 14 add seven rings. Each ring starts with one move, giving 7 + 7 moves, and
    // bridges the six gaps between seven spokes with a curve each.
    EXPECT_EQ(count(whole, QPainterPath::CurveToElement), 7 * 6);

    // Spoke 0 runs along the top edge from the corner, spoke 6 straight down the side.
    const QPainterPath::Element first = spokes.elementAt(1);
    // Each spoke is a move and a line, so spoke k ends at element 2k + 1: element 1 for spoke 0
    // and element 13 for spoke 6.
    const QPainterPath::Element last = spokes.elementAt(13);
    EXPECT_EQ(spokes.elementAt(0).x, 200);
    EXPECT_NEAR(first.y, 0, 1e-9);
    // A spoke is at least 194 * 0.82 = 159.08 long, so this one ends left of x = 40.92.
    EXPECT_LT(first.x, 200 - 194 * 0.82 + 1e-9);
    EXPECT_NEAR(last.x, 200, 1e-9);
    EXPECT_GE(last.y, 194 * 0.82);
    // A web in the left corner is the mirror image.
    const QPainterPath left = CornerWebView::path(size, 14, false);
    for (int i = 0; i < whole.elementCount(); ++i)
        EXPECT_NEAR(left.elementAt(i).x, 200 - whole.elementAt(i).x, 1e-9);
}

} // namespace
