/*
 * Checks the system tab with its colour swatches and four live tiles, using fake counters, a fake
 * clipboard and a virtual clock. The static chart and number helpers are tested without a widget.
 * The other tests build the view on shared services, then show it, click it or change those
 * services and read back its texts. Showing the view is what starts sampling, so counters meant as
 * the baseline must be set before `show()`.
 */
#include "system/views/MacTabView.h"

#include "shell/PlainButton.h"
#include "system/color/ColorPick.h"
#include "system/stats/SystemStats.h"
#include "system/views/ColorSwatches.h"
#include "support/FakePasteboard.h"
#include "support/FakeSystemCounters.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMimeData>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// The view holds on to the services declared above it and therefore comes last, so that it is
// destroyed first. The sampler factory returns null: no test here picks a colour from the screen,
// and colours enter through the history instead.
class MacTabViewTest : public ::testing::Test {
protected:
    // An empty clipboard has no contents object, which is reported as an empty string.
    QString clipboard() const { return pasteboard.contents() ? pasteboard.contents()->text() : QString(); }

    ScopedDefaults defaults;
    VirtualTime time;
    FakePasteboard pasteboard;
    FakeSystemCounters counters;
    SystemStats stats{counters, time, time};
    ColorPick pick{{defaults.store(), time, pasteboard, [] { return std::unique_ptr<ColorSampler>(); }}};
    std::unique_ptr<MacTabView> view = std::make_unique<MacTabView>(MacTabView::Services{pick, stats, time, pasteboard});
};

TEST(MacTabChart, PointsScaleAndPercent)
{
    // The width is chosen for round numbers. Sixty samples span 59 gaps, so 118 / 59 gives a step
    // of 2, and a height of 40 puts a half-full sample at y = 20.
    const QSizeF area(118, 40);
    EXPECT_TRUE(MacTabView::chartPoints({0.5}, 1, area).isEmpty()) << "one sample draws nothing";
    const QList<QPointF> two = MacTabView::chartPoints({0.5, 2.0}, 1, area);
    ASSERT_EQ(two.size(), 2);
    // Points are laid out from the right edge, newest last, so with two samples the older one sits
    // one step in, at 116.
    EXPECT_DOUBLE_EQ(two[0].x(), 118 - 118 / 59.0);
    EXPECT_DOUBLE_EQ(two[1].x(), 118);
    EXPECT_DOUBLE_EQ(two[0].y(), 20);
    EXPECT_DOUBLE_EQ(two[1].y(), 0) << "above the maximum stays at the top";
    const QList<QPointF> full = MacTabView::chartPoints(QList<double>(60, 0.0), 1, area);
    EXPECT_DOUBLE_EQ(full.front().x(), 0) << "a full minute spans the width";
    EXPECT_DOUBLE_EQ(full.front().y(), 40);

    EXPECT_EQ(MacTabView::scaleMaximum({}, {}), 1024) << "never zooms in below 1 КБ/с";
    // One scale serves both series: the largest value of either, but at least 1024. Here 500 is
    // below that floor, and in the next check 5000 from the second series beats 3000 from the
    // first.
    EXPECT_EQ(MacTabView::scaleMaximum({10, 300}, {500}), 1024);
    EXPECT_EQ(MacTabView::scaleMaximum({10, 3000}, {5000}), 5000);

    EXPECT_EQ(MacTabView::pct(std::nullopt), "—");
    EXPECT_EQ(MacTabView::pct(0.374), "37 %");
    EXPECT_EQ(MacTabView::pct(0.375), "38 %");
}

TEST_F(MacTabViewTest, TilesReadDashAndZeroBeforeTheFirstRates)
{
    const QList<MacTabView::TileText> texts = view->tileTexts();
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0].title, "Процессор");
    EXPECT_EQ(texts[0].value, "—");
    EXPECT_EQ(texts[1].value, "0 Б");
    EXPECT_EQ(texts[2].title, "Сеть ↓ 0 Б/с");
    EXPECT_EQ(texts[2].value, "↑ 0 Б/с");
    EXPECT_EQ(texts[3].title, "Диск ↓ 0 Б/с");
    EXPECT_EQ(texts[3].value, "↑ 0 Б/с");

    // Sets the baseline that the first sample takes when the view is shown. Rates need two
    // samples, so these numbers alone would still read as a dash.
    counters.work(300, 700);
    counters.mem = SystemCounters::Memory{4096.0 * 1024 * 1024, 1536.0 * 1024 * 1024};
    counters.net = SystemCounters::ByteTotals{0, 0};
    view->show();
    // In the second that follows, 600 of 1000 units of work are busy, giving 60 %, and 1536 bytes
    // arrive, giving 1536 / 1024 = 1,5 КБ/с. The baseline's 300 of 700 must not be mixed in.
    counters.work(600, 400);
    counters.net = SystemCounters::ByteTotals{1536, 0};
    time.advance(1);
    const QList<MacTabView::TileText> live = view->tileTexts();
    EXPECT_EQ(live[0].value, "60 %");
    EXPECT_EQ(live[1].value, "1,5 ГБ");
    EXPECT_EQ(live[2].title, "Сеть ↓ 1,5 КБ/с");
}

// The network's and the disk's arrows are named where the pointer rests;
// the other tiles say what they are in their titles.
TEST_F(MacTabViewTest, ThePointerRestingOnATileNamesItsArrows)
{
    const QStringList tips{QString(), QString(), QStringLiteral("↓ приходит из сети, ↑ уходит в сеть"),
                           QStringLiteral("↓ читается с диска, ↑ пишется на диск")};
    const QList<MacTabView::TileText> texts = view->tileTexts();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(texts[i].toolTip, tips[i]) << texts[i].title.toStdString();

    view->resize(472, MacTabView::height);
    view->show();
    // The points depend on the layout: the bottom right corner belongs to the disk tile, and the
    // spot just right of the colour picker to the network tile.
    const struct {
        QPoint at;
        QString tip;
    } cases[]{
        {{472 - 20, MacTabView::height - 20}, tips[3]},
        {{MacTabView::pickerWidth + 40, MacTabView::height - 20}, tips[2]},
    };
    for (const auto& c : cases) {
        // The help event is sent directly, which avoids waiting for the pointer's hover delay.
        QHelpEvent help(QEvent::ToolTip, c.at, view->mapToGlobal(c.at));
        QApplication::sendEvent(view.get(), &help);
        EXPECT_TRUE(QToolTip::isVisible()) << c.tip.toStdString();
        EXPECT_EQ(QToolTip::text(), c.tip);
    }
    // The tooltip is shared by the whole application, so it is put away before another test looks
    // at it.
    QToolTip::hideText();
}

TEST_F(MacTabViewTest, SamplesOnlyWhileShown)
{
    EXPECT_FALSE(stats.sampling());
    view->show();
    EXPECT_TRUE(stats.sampling());
    view->hide();
    EXPECT_FALSE(stats.sampling());
    view->show();
    // Destroyed without a `hide()` first: the view has to release its hold on the sampling on this
    // path as well.
    view.reset();
    EXPECT_FALSE(stats.sampling()) << "a page taken down while shown lets go too";
}

TEST_F(MacTabViewTest, HintWhileEmptyAndTheCopyMarkLastsFromTheFirstClick)
{
    view->resize(600, MacTabView::height);
    view->show();
    EXPECT_EQ(view->swatches().line(), "Ctrl+Alt+C — пипетка из любого места. Цвет сразу в буфере.");

    // The history runs newest first, so swatch 0 is 0x1A2B3C, that is 26, 43, 60, and swatch 1 is
    // the red clicked below.
    pick.setHistory({0x1A2B3C, 0xFF0000});
    pick.setFormat(ColorFormat::rgb);
    ColorSwatches& swatches = view->swatches();
    EXPECT_EQ(swatches.line(), "rgb(26, 43, 60)") << "the newest colour";
    const QPoint second = swatches.swatchRect(1).center();
    QTest::mouseClick(&swatches, Qt::LeftButton, {}, second);
    EXPECT_EQ(clipboard(), "rgb(255, 0, 0)");
    EXPECT_EQ(swatches.line(), "rgb(255, 0, 0)") << "the copied colour while marked";
    time.advance(0.6);
    // A second click on a colour already marked must not extend the mark. It still ends by 1.2 s
    // after the first click, although just 0.6 s have passed since this one.
    QTest::mouseClick(&swatches, Qt::LeftButton, {}, second);
    time.advance(0.6);
    EXPECT_FALSE(swatches.copied()) << "1.2 s after the first click";
    EXPECT_EQ(pick.history(), (QList<quint32>{0x1A2B3C, 0xFF0000})) << "a copy leaves the history alone";

    // Here the second copy is a different colour and so gets a mark of its own. At 1.3 s the first
    // copy's reset is already due and must not clear the red; at 2.3 s the red's own time has run
    // out.
    swatches.copy(0x1A2B3C);
    time.advance(1.0);
    // A format passed with the copy wins over the chosen one, which is still rgb.
    swatches.copy(0xFF0000, ColorFormat::hex);
    EXPECT_EQ(clipboard(), "#FF0000");
    time.advance(0.3);
    EXPECT_EQ(swatches.copied(), 0xFF0000u) << "the first copy's reset leaves the second mark";
    time.advance(1.0);
    EXPECT_FALSE(swatches.copied());
}

TEST_F(MacTabViewTest, HoverMarksTheColourTheDeleteKeyRemoves)
{
    view->resize(600, MacTabView::height);
    view->show();
    pick.setHistory({0x1A2B3C, 0xFF0000});
    ColorSwatches& swatches = view->swatches();
    QTest::mouseMove(&swatches, swatches.swatchRect(1).center());
    EXPECT_EQ(pick.hovered, 0xFF0000u);
    // The top right corner lies outside the swatches, so moving there must clear the hovered
    // colour; otherwise it would go on naming one the pointer has left.
    QTest::mouseMove(&swatches, QPoint(swatches.width() - 1, 0));
    EXPECT_FALSE(pick.hovered);
}

TEST_F(MacTabViewTest, FormatButtonFollowsTheFormat)
{
    EXPECT_EQ(view->formatButton().text(), "HEX");
    // The change is made on the shared picker, not through the button, so the label has to follow
    // the picker's state.
    pick.setFormat(ColorFormat::swiftui);
    EXPECT_EQ(view->formatButton().text(), "SwiftUI");
}

} // namespace
