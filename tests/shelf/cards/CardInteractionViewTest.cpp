/*
 * Sends mouse and context-menu events to a card's view and checks which callbacks it runs and what
 * a drag would carry. The fixture's callbacks write into one list, so the tests compare the order
 * of calls and not just their number. The view's hooks for starting a drag and running a menu are
 * replaced, so nothing waits for a real pointer. The picture under the pointer and the dragged
 * data are checked by their pixels and by their URLs and text.
 */
#include "shelf/cards/CardInteractionView.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A card-sized view recording what it calls; drags are caught, not run.
class CardInteractionViewTest : public ::testing::Test {
protected:
    CardInteractionView view;
    QStringList calls;
    // What the view gets when it asks for something to drag. It is empty until a test fills it,
    // and then no drag may start.
    QList<DragPiece> pieces;
    // Takes over the data of the caught drags, which the view hands on with its ownership.
    std::vector<std::unique_ptr<QMimeData>> kept;
    QPixmap picture;

    CardInteractionViewTest()
    {
        view.resize(72, 84);
        view.setInteraction({
            .onHover = [this](bool inside) { calls.append(inside ? "enter" : "leave"); },
            .onPress = [this] { calls.append("press"); },
            .onClick =
                [this](Qt::KeyboardModifiers modifiers) {
                    calls.append(modifiers.testFlag(Qt::ShiftModifier) ? "shift-click" : "click");
                },
            .dragItems =
                [this] {
                    calls.append("drag");
                    return pieces;
                },
            .menu = {},
        });
        // Stands in for the real drag, which would run an event loop of its own until the button
        // is let go.
        view.startDrag = [this](std::unique_ptr<QMimeData> data, QPixmap fan) {
            calls.append("started");
            picture = fan;
            kept.push_back(std::move(data));
        };
    }

    // Presses at (20, 20), moves `distance` to the right, lets go.
    void pressMoveRelease(double distance, Qt::KeyboardModifiers modifiers = {})
    {
        const QPointF down(20, 20);
        const QPointF to = down + QPointF(distance, 0);
        // The modifiers are left out here and given with the release alone, so a shift-click is
        // recognised by the keys held on letting go.
        QMouseEvent press(QEvent::MouseButtonPress, down, view.mapToGlobal(down), Qt::LeftButton,
                          Qt::LeftButton, {});
        QCoreApplication::sendEvent(&view, &press);
        // A move has no button of its own; the held left button in the next argument is what makes
        // it a possible drag.
        QMouseEvent move(QEvent::MouseMove, to, view.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&view, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, view.mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, modifiers);
        QCoreApplication::sendEvent(&view, &release);
    }

    static DragPiece piece(QColor colour)
    {
        // Twice as high as wide, so that fitting it into a square leaves empty strips on both
        // sides for the pixel checks.
        QImage image(30, 60, QImage::Format_ARGB32);
        image.fill(colour);
        return {std::nullopt, "t", image};
    }
};

TEST_F(CardInteractionViewTest, UnderFourPointsIsAClickFromFourADrag)
{
    pressMoveRelease(3.9, Qt::ShiftModifier);
    EXPECT_EQ(calls, (QStringList{"press", "shift-click"}));
    calls.clear();
    // Nothing to drag: no drag starts, and still no click follows.
    pressMoveRelease(4);
    EXPECT_EQ(calls, (QStringList{"press", "drag"}));
    calls.clear();
    // With a piece to hand out the drag does start, and the release after it again brings no
    // click.
    pieces = {piece(Qt::red)};
    pressMoveRelease(10);
    EXPECT_EQ(calls, (QStringList{"press", "drag", "started"}));
}

TEST_F(CardInteractionViewTest, SixPicturesFanOutSixPointsEachAndStackFromTheFifth)
{
    QList<int> offsets;
    for (int k = 0; k < 6; ++k)
        offsets.append(CardInteractionView::fanOffset(k).x());
    // Six points a picture, held at 24: picture 4 gets 4 · 6 = 24, and picture 5 gets 24 instead
    // of 30.
    EXPECT_EQ(offsets, (QList<int>{0, 6, 12, 18, 24, 24}));
    EXPECT_EQ(CardInteractionView::fanOffset(3), QPoint(18, 18));

    pieces = {piece(Qt::red), piece(Qt::green), piece(Qt::blue),
              piece(Qt::red), piece(Qt::red),   piece(Qt::yellow)};
    pressMoveRelease(5);
    // A square of 44 for one picture plus the largest offset of 24 makes 68 each way.
    ASSERT_EQ(picture.size(), QSize(44 + 24, 44 + 24));
    const QImage image = picture.toImage();
    // Each 30 × 60 picture fits 22 × 44 in its square; the first lies on top.
    EXPECT_EQ(image.pixelColor(22, 22), QColor(Qt::red));
    // Centred in its square, the first picture covers x from 11 to 32 and the second, 6 further
    // on, from 17 to 38. At x = 34 the second shows beside the first and above the third.
    EXPECT_EQ(image.pixelColor(22 + 12, 40), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);

    // A sixth picture of another shape does not peek out round the fifth.
    QImage wide(60, 30, QImage::Format_ARGB32);
    wide.fill(Qt::yellow);
    pieces.last().image = wide;
    pressMoveRelease(5);
    // Fitted, the wide picture would be 44 × 22 and reach to x = 67. The fifth ends at x = 56, so
    // this point at (62, 46) would be yellow if the sixth were drawn.
    EXPECT_EQ(picture.toImage().pixelColor(24 + 38, 24 + 22).alpha(), 0);
}

// A menu item chosen away from the card: the card hears no leave while the
// menu holds the pointer, so it is told when the menu closes.
TEST_F(CardInteractionViewTest, TheHoverEndsWithTheMenuWhenThePointerIsOffTheCard)
{
    // The view is 72 × 84, so y = 140 lies below it and x = -10 to its left.
    const struct {
        const char* where;
        QPoint closedAt;
        QStringList calls;
    } cases[] = {
        {"on the card", {30, 40}, {"menu"}},
        {"below the card", {30, 140}, {"menu", "leave"}},
        {"left of the card", {-10, 40}, {"menu", "leave"}},
    };
    view.setInteraction({
        .onHover = [this](bool inside) { calls.append(inside ? "enter" : "leave"); },
        .onPress = {},
        .onClick = {},
        .dragItems = {},
        .menu = [] { return std::make_unique<QMenu>(); },
    });
    for (const auto& c : cases) {
        calls.clear();
        // Moves the pointer while the menu is "open", so the view has to look at its position
        // after this returns and not before.
        view.runMenu = [&](QMenu&, QPoint) {
            calls.append("menu");
            QCursor::setPos(view.mapToGlobal(c.closedAt));
        };
        QContextMenuEvent event(QContextMenuEvent::Mouse, {30, 40}, view.mapToGlobal(QPoint(30, 40)));
        QCoreApplication::sendEvent(&view, &event);
        EXPECT_EQ(calls, c.calls) << c.where;
    }
}

TEST_F(CardInteractionViewTest, FilesLeaveAsAUriListAndTextsAsPlainText)
{
    const QUrl file = QUrl::fromLocalFile("/tmp/a b.png");
    const auto data = CardInteractionView::mimeData(
        {{file, {}, {}}, {std::nullopt, "первый", {}}, {std::nullopt, "", {}}, {std::nullopt, "второй", {}}});
    EXPECT_EQ(data->urls(), QList<QUrl>{file});
    // Three texts joined by line breaks: the empty one in the middle leaves the blank line, and
    // the file adds no text.
    EXPECT_EQ(data->text(), "первый\n\nвторой");
    const auto textOnly = CardInteractionView::mimeData({{std::nullopt, "", {}}});
    EXPECT_FALSE(textOnly->hasUrls());
    EXPECT_TRUE(textOnly->hasText()) << "an empty text card still drags, as the empty string";
}

} // namespace
