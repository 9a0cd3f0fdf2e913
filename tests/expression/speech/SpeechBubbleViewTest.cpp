/*
 * Checks the speech bubble in three ways: the geometry it computes, the pixels it paints and the
 * clicks it takes. The text, style, tail position and buttons are set on a shared SpeechUI, which
 * both the static layOut() and a view read. Tests can therefore compute a layout for a size and
 * use its rectangles to find the matching pixels or click points in a view of that size. Colours
 * are compared exactly, at points chosen to lie fully inside or fully outside a shape.
 */
#include "expression/speech/SpeechBubbleView.h"

#include "expression/speech/SpeechUI.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The model starts with the defaults: normal style, tail at 0, no text and no buttons.
struct SpeechBubbleViewTest : ::testing::Test {
    SpeechUI ui;

    // Paints a fresh view of the current model into an image of the same size, so layout
    // coordinates can be used as pixel coordinates.
    QImage render(QSize size)
    {
        SpeechBubbleView view(ui);
        view.resize(size);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared before painting.
        image.fill(Qt::transparent);
        // Leaving out DrawWindowBackground keeps the widget's background from being painted, so
        // pixels outside the outline stay transparent.
        view.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }
};

TEST_F(SpeechBubbleViewTest, TheModelNotifiesOnlyRealChanges)
{
    QSignalSpy changed(&ui, &SpeechUI::changed);
    ui.setText(QStringLiteral("мяу"));
    ui.setText(QStringLiteral("мяу"));
    // These three set what the model already holds, so the only signal comes from the first
    // setText.
    ui.setStyle(BubbleStyle::normal);
    ui.setTailX(0);
    ui.setButtons({});
    EXPECT_EQ(changed.count(), 1);
    ui.onButton = [](int) {};
    EXPECT_EQ(changed.count(), 1) << "the button handler is not observed";
}

TEST_F(SpeechBubbleViewTest, TheBodyLeavesRoomForTheTailAndTheTipStaysClearOfTheCorners)
{
    struct Row {
        BubbleStyle style;
        QSizeF size;
        double tailX;
        QRectF body;
        double tip;
    };
    // The tip follows the tail but keeps 14 points from either side of the body. A normal body
    // from 0 to 100 allows 14 to 86, so 3 becomes 14 and 95 becomes 86. The happy body is inset to
    // 6 to 94, which allows 20 to 80. At a width of 20 the limits cross, 14 on the left and 6 on
    // the right, and the result is 6.
    const Row rows[] = {
        {BubbleStyle::normal, {100, 38}, 50, {0, 6, 100, 32}, 50},
        {BubbleStyle::normal, {100, 38}, 3, {0, 6, 100, 32}, 14},
        {BubbleStyle::normal, {100, 38}, 95, {0, 6, 100, 32}, 86},
        {BubbleStyle::shout, {120, 46}, 60, {0, 0, 120, 46}, 60},
        {BubbleStyle::think, {90, 42}, -20, {0, 12, 90, 30}, 14},
        {BubbleStyle::happy, {100, 50}, 0, {6, 12, 88, 32}, 20},
        {BubbleStyle::happy, {100, 50}, 200, {6, 12, 88, 32}, 80},
        // Too narrow for both margins: the right end wins.
        {BubbleStyle::normal, {20, 38}, 10, {0, 6, 20, 32}, 6},
    };
    for (const Row& row : rows) {
        ui.setStyle(row.style);
        ui.setTailX(row.tailX);
        const SpeechBubbleView::Layout layout = SpeechBubbleView::layOut(ui, row.size);
        EXPECT_EQ(layout.body, row.body) << caseName(row.style) << " " << row.tailX;
        EXPECT_EQ(layout.tip, row.tip) << caseName(row.style) << " " << row.tailX;
        const BubbleLook& l = look(row.style);
        // Ties the style table to the layout: the panel height without the tail's room and both
        // insets is the body's height. For the normal style that is 38 - 6 - 0 = 32.
        EXPECT_EQ(l.panelHeight - l.tailRoom - 2 * l.inset, row.body.height()) << caseName(row.style);
    }
}

TEST_F(SpeechBubbleViewTest, ALoneLineIsCentredAndButtonsFormACentredRowBelowIt)
{
    ui.setText(QStringLiteral("Уронил «заметка»"));
    SpeechBubbleView::Layout plain = SpeechBubbleView::layOut(ui, {200, 38});
    EXPECT_TRUE(plain.buttons.isEmpty());
    EXPECT_DOUBLE_EQ(plain.text.center().y(), plain.body.center().y());
    EXPECT_EQ(plain.text.width(), plain.body.width() - look(BubbleStyle::normal).widthAllowance + 2)
        << "clear of the rounded ends, a point to spare each side";

    ui.setButtons({QStringLiteral("Верни!"), QStringLiteral("Пусть лежит")});
    const SpeechBubbleView::Layout offer = SpeechBubbleView::layOut(ui, {240, 72});
    ASSERT_EQ(offer.buttons.size(), 2);
    const QRectF& first = offer.buttons[0];
    const QRectF& second = offer.buttons[1];
    EXPECT_EQ(first.height(), 22);
    EXPECT_EQ(second.left() - first.right(), 8);
    // Text and button row are laid out as one block with 8 points between them, and it is the
    // whole block that is centred in the body, not the text alone.
    EXPECT_EQ(first.top(), offer.text.bottom() + 8);
    EXPECT_NEAR((first.left() + second.right()) / 2, offer.body.center().x(), 1e-9);
    EXPECT_NEAR((offer.text.top() + second.bottom()) / 2, offer.body.center().y(), 1e-9);
    EXPECT_GT(second.width(), first.width()) << "each button is as wide as its title plus padding";
}

TEST_F(SpeechBubbleViewTest, AShoutBurstHasOneSpikePerFourteenPointsAndAtLeastFourteen)
{
    // The width is divided by 14 and rounded down, with 14 as the least. 70 would give 5 and is
    // raised to 14, 209 gives 14, 210 gives 15 and 340 gives 24.
    EXPECT_EQ(SpeechBubbleView::spikes(70), 14);
    EXPECT_EQ(SpeechBubbleView::spikes(209), 14);
    EXPECT_EQ(SpeechBubbleView::spikes(210), 15);
    EXPECT_EQ(SpeechBubbleView::spikes(340), 24);

    QPainterPath path;
    const QRectF rect(1, 1, 98, 44);
    SpeechBubbleView::burst(path, rect, 14);
    // Each spike adds a tip and a notch, so 14 spikes make 28 vertices. Even indices are tips and
    // odd ones notches.
    ASSERT_EQ(path.elementCount(), 28 + 1) << "28 vertices and the closing line";
    const QPointF centre = rect.center();
    const auto at = [&](int k) { return QPointF(path.elementAt(k).x, path.elementAt(k).y); };
    EXPECT_NEAR(at(0).x(), centre.x(), 1e-9);
    EXPECT_NEAR(at(0).y(), rect.top(), 1e-9) << "the first tip is straight above the centre";
    EXPECT_GT(at(1).x(), centre.x()) << "then clockwise on screen";
    // Tips on the ellipse, notches at 0.8 and 0.84 of it.
    const auto radius = [&](int k) {
        // Each axis is divided by its own half-length, so 1 means on the ellipse whatever the
        // rectangle's proportions.
        const QPointF d = at(k) - centre;
        return std::hypot(d.x() / (rect.width() / 2), d.y() / (rect.height() / 2));
    };
    EXPECT_NEAR(radius(2), 1.0, 1e-9);
    // Notch depths alternate: 0.8 at index 1, 0.84 at index 3, then 0.8 again at index 5.
    EXPECT_NEAR(radius(1), 0.8, 1e-9);
    EXPECT_NEAR(radius(3), 0.84, 1e-9);
    EXPECT_NEAR(radius(5), 0.8, 1e-9);
}

TEST_F(SpeechBubbleViewTest, OnlyTheHappyStyleSparklesOutOfItsCorners)
{
    const QRectF body(6, 12, 88, 32);
    const QList<QRectF> squares = SpeechBubbleView::sparkles(body);
    // Each diamond is made of 2-point squares in rows of 1, 3, 5, 3 and 1, which makes 13.
    ASSERT_EQ(squares.size(), 2 * 13);
    // The first diamond's box starts at (88, 8), above the body's top right corner, and its top
    // square sits 4 points in, at (92, 8).
    EXPECT_EQ(squares.front(), QRectF(body.right() - 6 + 4, body.top() - 4, 2, 2))
        << "top of the first diamond";
    // The second box starts at (2, 38) by the bottom left corner. Its last row is 8 points down,
    // so the foot is at (6, 46).
    EXPECT_EQ(squares.back(), QRectF(body.left() - 4 + 4, body.bottom() - 6 + 8, 2, 2))
        << "foot of the second";

    const QRgb gold = QColor::fromRgbF(1.0f, 0.82f, 0.25f).rgba();
    // Keeps the tail in the middle, away from the pixel sampled near the right corner.
    ui.setTailX(50);
    for (BubbleStyle style : allCases<BubbleStyle>()) {
        ui.setStyle(style);
        const QImage image = render({100, 50});
        // The centre of the first sparkle, outside every outline's body.
        const QRgb pixel = image.pixel(int(body.right() - 6 + 5), int(body.top() - 4 + 5));
        // Checked in both directions: gold must be there for the happy style and absent for every
        // other.
        EXPECT_EQ(pixel == gold, style == BubbleStyle::happy) << caseName(style);
    }
}

TEST_F(SpeechBubbleViewTest, EachStyleFillsItsOutlineAndTheTailPointsAtTheCat)
{
    ui.setTailX(30);
    struct Row {
        BubbleStyle style;
        QPoint inside;
        QPoint outside;
    };
    const Row rows[] = {
        {BubbleStyle::normal, {30, 2}, {10, 2}}, // the tail's tip, and beside it
        {BubbleStyle::think, {30, 8}, {40, 8}},  // the larger dot, and beside it
        {BubbleStyle::happy, {30, 8}, {2, 2}},   // the tail, and the clear inset
        {BubbleStyle::shout, {60, 3}, {3, 3}},   // the top spike, and the corner
    };
    for (const Row& row : rows) {
        ui.setStyle(row.style);
        // Uses the style's own panel height, because the sample points are only right for a body
        // and tail laid out at that height.
        const QImage image = render({120, int(look(row.style).panelHeight)});
        EXPECT_EQ(image.pixel(row.inside), look(row.style).fill.rgba()) << caseName(row.style);
        // Alpha must be exactly 0, so not even a softened edge may reach these points.
        EXPECT_EQ(qAlpha(image.pixel(row.outside)), 0) << caseName(row.style);
    }
}

TEST_F(SpeechBubbleViewTest, TheFirstButtonIsHighlightedAndEachPressGivesItsIndex)
{
    ui.setText(QStringLiteral("Удалить установщик?"));
    ui.setButtons({QStringLiteral("Нет"), QStringLiteral("Да")});
    const QSize size(240, 72);
    const SpeechBubbleView::Layout layout = SpeechBubbleView::layOut(ui, size);
    const QImage image = render(size);
    const auto capsuleEdge = [&](const QRectF& button) {
        // Buttons are 22 high, so their rounded ends reach 11 points in. A point 12 in and 1 down
        // is inside the capsule but above its title.
        return image.pixelColor(int(button.left() + 12), int(button.top() + 1));
    };
    EXPECT_EQ(capsuleEdge(layout.buttons[0]), QColor(Qt::white))
        << "the first capsule is white whatever its title";
    const QColor second = capsuleEdge(layout.buttons[1]);
    EXPECT_LT(second.red(), 80) << "the others are a faint white over the black body";

    SpeechBubbleView view(ui);
    view.resize(size);
    QList<int> pressed;
    ui.onButton = [&](int index) { pressed.append(index); };
    // Pressed in reverse, so that reporting the order of the presses instead of the button's index
    // would fail.
    for (int i : {1, 0}) {
        const QPoint centre = layout.buttons[i].center().toPoint();
        QTest::mouseClick(&view, Qt::LeftButton, {}, centre);
    }
    // A press that ends off its button does nothing; nor does a click beside the buttons.
    QTest::mousePress(&view, Qt::LeftButton, {}, layout.buttons[0].center().toPoint());
    // Pressed on the first button but released on the second: neither may report a press.
    QTest::mouseRelease(&view, Qt::LeftButton, {}, layout.buttons[1].center().toPoint());
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(2, 40));
    // Still just the two full clicks, in the order they were made.
    EXPECT_EQ(pressed, (QList<int>{1, 0}));
}

} // namespace
