/*
 * Checks the arithmetic that places the notch panel: notchRect turns a screen into the housing's
 * rectangle or, without a usable housing, one 200 wide at the top centre, and panelRect lengthens
 * that downwards. A second group checks which screen homeScreen picks from an ordered list under
 * the debugNoNotch setting. Two suites run on tables of named cases, and plain tests cover the
 * rest. In these rectangles y grows upwards, so a notch ends at its screen's maxY.
 */
#include "shell/NotchGeometry.h"
#include "support/FakeScreens.h"
#include "support/ScopedDefaults.h"

#include <gtest/gtest.h>

namespace {

struct NotchCase {
    const char* name;
    ScreenInfo screen;
    Rect notch;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NotchCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const NotchCase& c, std::ostream* os) { *os << c.name; }

class NotchRect : public ::testing::TestWithParam<NotchCase> {};

TEST_P(NotchRect, IsTheHousingOrTheFakeNotch)
{
    EXPECT_EQ(NotchGeometry::notchRect(GetParam().screen), GetParam().notch);
}

const Rect laptop{0, 0, 1512, 982};
const Rect fullHd{0, 0, 1920, 1080};

// Without a housing x is the screen's middle less 100: 1920 / 2 - 100 = 860, and on the offset
// screen -1280 + 640 - 100 = -740. The height is the top panel's but at least 24, so 0 and 18 both
// give 24. The last case reads 37 from the free area, 982 - 945, not the housing's 32. Case names
// become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Screens, NotchRect,
    ::testing::Values(
        // 1512 wide, halves of 662 and 662, housing 32 high.
        NotchCase{"housing", FakeScreens::notched(QStringLiteral("a"), laptop, 32, 662, 662), {662, 950, 188, 32}},
        NotchCase{"topPanel24", FakeScreens::plain(QStringLiteral("a"), fullHd, 24), {860, 1056, 200, 24}},
        NotchCase{"topPanel37", FakeScreens::plain(QStringLiteral("a"), fullHd, 37), {860, 1043, 200, 37}},
        NotchCase{"noTopPanel", FakeScreens::plain(QStringLiteral("a"), fullHd, 0), {860, 1056, 200, 24}},
        NotchCase{"lowTopPanel", FakeScreens::plain(QStringLiteral("a"), fullHd, 18), {860, 1056, 200, 24}},
        // A second display left of and above the primary one keeps its own top centre.
        NotchCase{"offsetScreen", FakeScreens::plain(QStringLiteral("b"), Rect{-1280, 300, 1280, 1024}, 30),
                  {-740, 1294, 200, 30}},
        // A housing without both top-bar halves counts as no housing here.
        NotchCase{"housingWithoutHalves",
                  ScreenInfo{QStringLiteral("a"), laptop, {0, 0, 1512, 945}, 32, Rect{0, 950, 662, 32}, std::nullopt},
                  {656, 945, 200, 37}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NotchGeometry, ThePanelIsTheNotchWithTheStripBelowIt)
{
    const Rect notch = NotchGeometry::notchRect(FakeScreens::notched(QStringLiteral("a"), laptop, 32, 662, 662));
    const Rect panel = NotchGeometry::panelRect(notch);
    // The strip adds 38 below the notch and the top edge stays put: 950 - 38 = 912, and 32 + 38 =
    // 70.
    EXPECT_EQ(panel, (Rect{662, 912, 188, 70}));
    EXPECT_EQ(notch.minY() - panel.minY(), 38);
    EXPECT_EQ(panel.maxY(), notch.maxY());
}

struct HomeCase {
    const char* name;
    QList<ScreenInfo> screens;
    bool debugNoNotch;
    QString home;
};

void PrintTo(const HomeCase& c, std::ostream* os) { *os << c.name; }

class HomeScreen : public ::testing::TestWithParam<HomeCase> {};

TEST_P(HomeScreen, PrefersTheNotchUnlessToldOtherwise)
{
    ScopedDefaults defaults;
    if (GetParam().debugNoNotch)
        defaults->set(QStringLiteral("debugNoNotch"), true);
    FakeScreens screens;
    screens.set(GetParam().screens);
    const std::optional<ScreenInfo> home = NotchGeometry::homeScreen(screens);
    ASSERT_TRUE(home.has_value());
    EXPECT_EQ(home->name, GetParam().home);
}

const ScreenInfo external = FakeScreens::plain(QStringLiteral("external"), fullHd, 24);
const ScreenInfo builtIn = FakeScreens::notched(QStringLiteral("builtIn"), Rect{1920, 0, 1512, 982}, 32, 662, 662);
const ScreenInfo second = FakeScreens::plain(QStringLiteral("second"), Rect{-1920, 0, 1920, 1080}, 24);

// The order of the list matters: where no notch decides, the first screen wins. With debugNoNotch
// the first screen without a housing is taken, so builtIn is skipped although it leads the third
// list. If there is no such screen, the notched one still serves rather than none.
INSTANTIATE_TEST_SUITE_P(
    Screens, HomeScreen,
    ::testing::Values(HomeCase{"notchedSecond", {external, builtIn}, false, QStringLiteral("builtIn")},
                      HomeCase{"notchedSecondDebugNoNotch", {external, builtIn}, true, QStringLiteral("external")},
                      HomeCase{"debugNoNotchPicksTheFirstPlain", {builtIn, external, second}, true,
                               QStringLiteral("external")},
                      HomeCase{"noNotchAnywhere", {external, second}, false, QStringLiteral("external")},
                      HomeCase{"onlyNotchedDebugNoNotch", {builtIn}, true, QStringLiteral("builtIn")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NotchGeometry, NoScreenNoHome)
{
    ScopedDefaults defaults;
    FakeScreens screens;
    EXPECT_FALSE(NotchGeometry::homeScreen(screens).has_value());
}

TEST(NotchGeometry, DebugNoNotchOnANotchedScreenStillMeasuresTheRealHousing)
{
    ScopedDefaults defaults;
    defaults->set(QStringLiteral("debugNoNotch"), true);
    FakeScreens screens;
    screens.set({builtIn});
    // The setting steers only the choice of screen, not the measuring. The housing is still found,
    // and its x counts from the screen's own left edge: 1920 + 662 = 2582.
    EXPECT_EQ(NotchGeometry::notchRect(*NotchGeometry::homeScreen(screens)), (Rect{2582, 950, 188, 32}));
}

} // namespace
