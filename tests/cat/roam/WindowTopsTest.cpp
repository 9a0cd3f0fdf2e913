/*
 * Checks where a cat can stand on top of other applications' windows, which window counts as the
 * front one, and which tops it can jump to. Window lists run front to back, and y grows upwards,
 * so a window's top edge is its maxY. The ground and hop tests first turn a list into a snapshot,
 * then query it by window id. Two tables feed parameterised tests, with many rows in pairs one
 * point apart, so that they pin the exact limit on both sides.
 */
#include "cat/roam/WindowTops.h"

#include "support/FakeWindowList.h"

#include <gtest/gtest.h>

namespace {

const Rect screen{0, 0, 1440, 900};
// The process id passed as the application's own. Windows carrying it are left out of a snapshot.
constexpr qint64 ours = 77;

DesktopWindow window(quint32 id, const Rect& frame)
{
    return FakeWindowList::window(id, frame);
}

// Takes the windows front first. The menu bar is passed as shown, and no window built here is
// given our own process id.
WindowTops::Snapshot shotOf(const QList<DesktopWindow>& windows)
{
    return WindowTops::snapshot(windows, true, ours);
}

// One row of the ground table. The stretch is in screen coordinates, while near is measured from
// the asked window's left edge, so a row has to subtract that edge: 604 on the screen is written
// 604 - 400.
struct GroundCase {
    const char* name;
    QList<DesktopWindow> windows;
    std::optional<Rect> home;
    std::optional<double> near;
    // The stretch on the screen; none for no ground.
    std::optional<std::pair<double, double>> stretch;
    // The window asked about: the last one unless given.
    std::optional<int> asked = std::nullopt;
};

class GroundTest : public ::testing::TestWithParam<GroundCase> {};

TEST_P(GroundTest, FindsTheOpenStretch)
{
    const GroundCase& c = GetParam();
    const WindowTops::Snapshot shot = shotOf(c.windows);
    // The last window is the rearmost, so the others in the list lie in front of it and may cut
    // its top. A row that needs a window behind the asked one has to give the index itself.
    const DesktopWindow& asked = c.asked ? c.windows.at(*c.asked) : c.windows.back();
    const std::optional<CatGround> g = WindowTops::ground(asked.id, shot, screen, c.home, c.near);
    // Stops the test on a mismatch, so that g and the expected stretch are both present once the
    // check for no ground below has passed.
    ASSERT_EQ(g.has_value(), c.stretch.has_value());
    if (!g)
        return;
    EXPECT_EQ(g->origin, (Point{asked.frame.minX(), asked.frame.maxY()}));
    // The ground's ends are relative to its origin, so the origin's x is added back: 100 + 30
    // gives 130 for the plain window.
    EXPECT_DOUBLE_EQ(g->origin.x + g->minX, c.stretch->first);
    EXPECT_DOUBLE_EQ(g->origin.x + g->maxX, c.stretch->second);
    // The depth reaches from the top edge down to the window's bottom or the screen's, whichever
    // is higher.
    EXPECT_DOUBLE_EQ(g->depth, asked.frame.maxY() - std::max(asked.frame.minY(), screen.minY()));
}

// The notch panel at the top centre, and a window whose top passes under it.
const Rect notchPanel{620, 824, 200, 76};
// Its top lies at 500 + 350 = 850, between the panel's 824 and 900, so the panel cuts it. Uncut,
// the stretch would be 430 to 1010.
const DesktopWindow underNotch = window(9, {400, 500, 640, 350});

// The numbers follow from a 30 point inset at both ends of the visible top. A 140 wide window
// leaves 80, the shortest accepted, and 139 leaves 79, which gives none. A top at 860 keeps 40
// points under the screen's 900 and passes, while 861 fails. A near of 604 is 10 points outside
// the left stretch and still picks it; 700 is over 100 from either stretch and finds no ground.
INSTANTIATE_TEST_SUITE_P(
    WindowTops, GroundTest,
    ::testing::Values(
        GroundCase{"plain", {window(1, {100, 300, 400, 300})}, {}, {}, {{130, 470}}},
        GroundCase{"partlyOffTheLeft", {window(1, {-100, 300, 400, 300})}, {}, {}, {{30, 270}}},
        GroundCase{"centreOffScreen", {window(1, {-300, 300, 400, 300})}, {}, {}, {}},
        GroundCase{"tooLow", {window(1, {100, 0, 400, 59})}, {}, {}, {}},
        GroundCase{"justHighEnough", {window(1, {100, 0, 400, 60})}, {}, {}, {{130, 470}}},
        GroundCase{"aboveTheScreen", {window(1, {100, 700, 400, 201})}, {}, {}, {}},
        // No top panel: a maximised window's top is the screen's, where the cat would show only its feet.
        GroundCase{"maximisedUnderNoPanel", {window(1, {0, 0, 1440, 900})}, {}, {}, {}},
        GroundCase{"tooNearTheScreensTop", {window(1, {100, 300, 400, 561})}, {}, {}, {}},
        GroundCase{"roomForTheCatAbove", {window(1, {100, 300, 400, 560})}, {}, {}, {{130, 470}}},
        GroundCase{"shortestStretch", {window(1, {100, 300, 140, 300})}, {}, {}, {{130, 210}}},
        GroundCase{"tooShort", {window(1, {100, 300, 139, 300})}, {}, {}, {}},
        // A window in front reaching from 2 points below the top upwards
        // cuts it, widened by 6: [294, 406] leaves [130, 294] and the longer [406, 670].
        GroundCase{"cutFromBelow",
                   {window(2, {300, 598, 100, 200}), window(1, {100, 300, 600, 300})},
                   {},
                   {},
                   {{406, 670}}},
        GroundCase{"lyingWhollyBelow",
                   {window(2, {300, 400, 100, 197}), window(1, {100, 300, 600, 300})},
                   {},
                   {},
                   {{130, 670}}},
        GroundCase{"startingThirtyAbove",
                   {window(2, {300, 630, 100, 100}), window(1, {100, 300, 600, 300})},
                   {},
                   {},
                   {{406, 670}}},
        GroundCase{"startingHigher",
                   {window(2, {300, 631, 100, 100}), window(1, {100, 300, 600, 300})},
                   {},
                   {},
                   {{130, 670}}},
        GroundCase{"behindDoesNotCut",
                   {window(1, {100, 300, 600, 300}), window(2, {300, 598, 100, 200})},
                   {},
                   {},
                   {{130, 670}},
                   0},
        // The notch panel grown by 20 and 6 cuts [594, 846]: two stretches of 164, the left one wins.
        GroundCase{"underTheNotch", {underNotch}, notchPanel, {}, {{430, 594}}},
        GroundCase{"nearTheRightOne", {underNotch}, notchPanel, 846 - 400 + 5, {{846, 1010}}},
        GroundCase{"nearJustOutside", {underNotch}, notchPanel, 604 - 400, {{430, 594}}},
        GroundCase{"nearInTheCut", {underNotch}, notchPanel, 700 - 400, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Opacity of 0.1 drops a window and 0.11 keeps it. The kept ids stay in list order, and the menu
// bar flag is handed through.
TEST(WindowTops, SnapshotKeepsOrdinaryVisibleWindowsOfOthers)
{
    DesktopWindow faint = window(2, {0, 0, 300, 300});
    faint.alpha = 0.1;
    DesktopWindow seen = window(3, {0, 0, 300, 300});
    seen.alpha = 0.11;
    DesktopWindow mine = window(4, {0, 0, 300, 300});
    mine.pid = ours;
    DesktopWindow palette = window(5, {0, 0, 300, 300});
    palette.type = WindowType::utility;
    // Small on purpose: a snapshot does not filter by size, so a 20 by 20 dialog stays, unlike the
    // utility window.
    DesktopWindow dialog = window(6, {0, 0, 20, 20});
    dialog.type = WindowType::dialog;
    DesktopWindow ownerless = window(7, {0, 0, 300, 300});
    // A window without a process id is kept, since only a match with our own id excludes it.
    ownerless.pid.reset();
    const WindowTops::Snapshot shot =
        WindowTops::snapshot({window(1, {0, 0, 300, 300}), faint, seen, mine, palette, dialog, ownerless}, false, ours);
    std::vector<quint32> ids;
    for (const WindowTops::Win& w : shot.windows)
        ids.push_back(w.id);
    EXPECT_EQ(ids, (std::vector<quint32>{1, 3, 6, 7}));
    EXPECT_FALSE(shot.menuBarShown);
}

// The three windows ahead of the expected one each fail for a different reason: another process, a
// width of 139, and an opacity of 0.05. The match is 140 by 80, so it also shows that this size is
// enough.
TEST(WindowTops, FrontWindowIsTheFrontmostProcessFirstBigWindow)
{
    DesktopWindow other = window(1, {0, 0, 800, 600});
    other.pid = 5;
    DesktopWindow narrow = window(2, {0, 0, 139, 600});
    DesktopWindow faint = window(3, {0, 0, 800, 600});
    faint.alpha = 0.05;
    DesktopWindow front = window(4, {10, 20, 140, 80});
    front.fullScreen = true;
    const QList<DesktopWindow> list{other, narrow, faint, front};

    const std::optional<WindowTops::FrontWindow> found = WindowTops::frontWindow(list, 4242, ours);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, 4u);
    EXPECT_EQ(found->frame, (Rect{10, 20, 140, 80}));
    EXPECT_TRUE(found->fullScreen);

    // No result comes back without a frontmost process, for our own process, for one with no
    // window in the list, or when its windows are all too narrow or too faint.
    EXPECT_FALSE(WindowTops::frontWindow(list, std::nullopt, ours));
    EXPECT_FALSE(WindowTops::frontWindow(list, ours, ours));
    EXPECT_FALSE(WindowTops::frontWindow(list, 9, ours));
    EXPECT_FALSE(WindowTops::frontWindow({narrow, faint}, 4242, ours));
}

// One row of the hop table: the frame of the other window, and whether it can be reached from
// window 1.
struct HopCase {
    const char* name;
    Rect other;
    bool hops;
};

class HopsTest : public ::testing::TestWithParam<HopCase> {};

// The cat stands at x 300 on window 1's top at 600, its stretch 130…500.
TEST_P(HopsTest, HopsWithinReach)
{
    const HopCase& c = GetParam();
    const WindowTops::Snapshot shot = shotOf({window(2, c.other), window(1, {100, 300, 600, 300})});
    // Built by hand instead of asked from the snapshot, so the take-off end stays at 100 + 400 =
    // 500 however the other window overlaps window 1. The last value is the depth.
    const CatGround from{{100, 600}, 30, 400, 300};
    const std::vector<WindowTops::Hop> list = WindowTops::hops(shot, screen, std::nullopt, 1, from, 300);
    // Window 1 is the one being left, so window 2 is the only possible target.
    ASSERT_EQ(list.size(), c.hops ? 1u : 0u);
    if (!c.hops)
        return;
    const WindowTops::Hop& hop = list.front();
    EXPECT_EQ(hop.id, 2u);
    // Landing 10 points inside the other stretch, taking off from the end of this one.
    EXPECT_DOUBLE_EQ(hop.landing, c.other.minX() + 40);
    EXPECT_DOUBLE_EQ(hop.takeOff, 500);
}

// Distance across runs from take-off to landing: a left edge at 760 lands at 800, exactly 300 from
// 500, and 761 is too far. With the edge at 480 the landing is only 20 away, which is refused at
// equal height or 7 points higher but accepted at 8. Downwards, a top at 300 is 300 below and
// passes, while 299 does not. A 139 wide window has no stretch long enough to land on.
INSTANTIATE_TEST_SUITE_P(WindowTops, HopsTest,
                         ::testing::Values(HopCase{"sameHeightFarEnough", {600, 300, 400, 300}, true},
                                           HopCase{"sameHeightTooClose", {480, 300, 400, 300}, false},
                                           HopCase{"eightHigher", {480, 308, 400, 300}, true},
                                           HopCase{"sevenHigher", {480, 307, 400, 300}, false},
                                           HopCase{"threeHundredAcross", {760, 300, 400, 300}, true},
                                           HopCase{"tooFarAcross", {761, 300, 400, 300}, false},
                                           HopCase{"threeHundredDown", {600, 100, 400, 200}, true},
                                           HopCase{"tooFarDown", {600, 99, 400, 200}, false},
                                           HopCase{"tooSmall", {600, 300, 139, 300}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
