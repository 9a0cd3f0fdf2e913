/*
 * Puts card widgets over a store, feeds them made-up mouse, enter and leave events, and reads the
 * outcome from the ShelfUI, the pasteboard, the workspace, the store or a grabbed picture of the
 * card. Cards made in one case share one ShelfUI, which is how a click on one of them changes what
 * another does. The clock is advanced by hand, so the moment a flash ends can be checked exactly.
 */
#include "shelf/cards/ShelfCard.h"

#include "shelf/ShelfFixture.h"
#include "shelf/cards/CardInteractionView.h"
#include "shelf/panel/ShelfUI.h"
#include "support/FastestRun.h"
#include "support/QtPrint.h"

#include <QAbstractButton>

namespace {

// Cards over a store of real files and texts, on virtual time.
class ShelfCardTest : public ShelfFixture {
protected:
    ShelfUI ui;
    QWidget row;
    // Declared after row, so the cards are destroyed first. In the other order row would delete
    // its child widgets and these pointers would delete them again.
    std::vector<std::unique_ptr<ShelfCard>> cards;
    int hovers = 0;

    ShelfCardTest() { open(); }

    ShelfCard& card(const ShelfItem& item)
    {
        CardHooks hooks;
        hooks.onHover = [this] { ++hovers; };
        // Each call makes a new widget, even for an entry that already has one. The vector holds
        // pointers, so references returned earlier stay valid as it grows.
        cards.push_back(std::make_unique<ShelfCard>(item, *store, ui, time, time, hooks, &row));
        return *cards.back();
    }

    static void click(QWidget& view, Qt::KeyboardModifiers modifiers = {}, double moved = 0)
    {
        const QPointF down(30, 30);
        const QPointF up = down + QPointF(moved, 0);
        QMouseEvent press(QEvent::MouseButtonPress, down, view.mapToGlobal(down), Qt::LeftButton,
                          Qt::LeftButton, modifiers);
        // sendEvent delivers before it returns, so a case can check the outcome right after
        // click() without running an event loop.
        QCoreApplication::sendEvent(&view, &press);
        // A move has no button that changed, hence NoButton, but the left one is reported as held,
        // as in a drag. It is sent even when moved is 0.
        QMouseEvent move(QEvent::MouseMove, up, view.mapToGlobal(up), Qt::NoButton, Qt::LeftButton,
                         modifiers);
        QCoreApplication::sendEvent(&view, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, up, view.mapToGlobal(up), Qt::LeftButton,
                            Qt::NoButton, modifiers);
        QCoreApplication::sendEvent(&view, &release);
    }

    void select(const QList<int>& indexes)
    {
        QSet<QUuid> ids;
        for (const int i : indexes)
            ids.insert(item(i).id);
        ui.setSelected(ids);
    }
};

TEST_F(ShelfCardTest, APlainClickOnAFileOpensItAloneAndEmptiesTheSelection)
{
    for (int i = 1; i <= 6; ++i)
        store->addFile(fileUrl(makeFile(QStringLiteral("f%1.txt").arg(i))));
    select({0, 1, 2, 3, 4});
    // Moves the clock on after the set-up, so a press time left over from the set-up would not
    // equal the uptime checked below.
    time.advance(5);
    // New entries go to the front, so position 5 is f1.txt, the first one added.
    ShelfCard& sixth = card(item(5));
    click(sixth.interaction());
    EXPECT_TRUE(ui.selected().isEmpty());
    EXPECT_EQ(ui.anchor(), item(5).id);
    EXPECT_EQ(workspace.opened, (QList<QUrl>{*store->url(item(5))}));
    EXPECT_EQ(ui.cardPressAt(), time.uptime()) << "the press is timed for the background tap";
}

TEST_F(ShelfCardTest, APlainClickOnATextCopiesItAndSaysSoForOneSecond)
{
    store->addText(QStringLiteral("купить корм"));
    ShelfCard& note = card(item(0));
    click(note.interaction());
    EXPECT_EQ(pasteboard.contents()->text(), QStringLiteral("купить корм"));
    EXPECT_TRUE(note.copied());
    const QImage shown = note.grab().toImage();
    // The flash is still on at 0.99 and off once a further 0.01 completes the second: the end
    // itself no longer counts.
    time.advance(0.99);
    EXPECT_TRUE(note.copied());
    time.advance(0.01);
    EXPECT_FALSE(note.copied());
    EXPECT_NE(note.grab().toImage(), shown) << "the flash is drawn and goes";
}

TEST_F(ShelfCardTest, ShiftAndCtrlClicksFollowTheAnchor)
{
    addTexts(4);
    ShelfCard& first = card(item(0));
    ShelfCard& second = card(item(1));
    ShelfCard& third = card(item(2));
    // This click sets the anchor at card 0 and both Shift clicks measure from there, so the one on
    // card 1 falls inside the range and changes nothing. The last Ctrl click takes card 2 out and
    // moves the anchor to it.
    click(first.interaction(), Qt::ControlModifier);
    click(third.interaction(), Qt::ShiftModifier);
    EXPECT_EQ(ui.selected(), (QSet<QUuid>{item(0).id, item(1).id, item(2).id}));
    click(second.interaction(), Qt::ShiftModifier);
    EXPECT_EQ(ui.selected().size(), 3);
    EXPECT_EQ(ui.anchor(), item(0).id);
    click(third.interaction(), Qt::ControlModifier);
    EXPECT_EQ(ui.selected(), (QSet<QUuid>{item(0).id, item(1).id}));
    EXPECT_EQ(ui.anchor(), item(2).id);
    EXPECT_EQ(pasteboard.writes, 0) << "no modified click copies";
}

TEST_F(ShelfCardTest, MovingUnderFourPointsIsAClickAndFourADragWithNoClick)
{
    store->addText(QStringLiteral("слово"));
    ShelfCard& note = card(item(0));
    int drags = 0;
    // Takes the place of the real drag, so the case can count the starts and look at the data,
    // which the callback then owns.
    note.interaction().startDrag = [&drags](std::unique_ptr<QMimeData> data, QPixmap) {
        ++drags;
        EXPECT_EQ(data->text(), QStringLiteral("слово"));
    };
    click(note.interaction(), {}, 3.9);
    EXPECT_EQ(pasteboard.writes, 1);
    // The write count must stay at 1 here, because the release that ends a drag must not also pass
    // for a click.
    click(note.interaction(), {}, 4);
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(pasteboard.writes, 1);
}

TEST_F(ShelfCardTest, ADragCarriesTheSelectionAsFilesAndTextsWithTheirPictures)
{
    const QString kept = makeFile(QStringLiteral("a.txt"));
    const QString gone = makeFile(QStringLiteral("b.txt"));
    store->addFile(fileUrl(kept));
    store->addFile(fileUrl(gone));
    store->addText(QStringLiteral("текст"));
    // Removed after it was added, so the entry stays on the shelf while its file is gone.
    QFile::remove(gone);
    select({0, 1, 2});
    const QList<DragPiece> pieces = card(item(2)).dragItems();
    ASSERT_EQ(pieces.size(), 2) << "a file found nowhere is left out";
    EXPECT_EQ(pieces[0].text, QStringLiteral("текст"));
    EXPECT_FALSE(pieces[0].file);
    EXPECT_EQ(pieces[1].file, QUrl::fromLocalFile(kept));
    for (const DragPiece& piece : pieces)
        EXPECT_FALSE(piece.image.isNull()) << "a symbol stands in for a missing picture";

    // A card outside the selection carries itself alone.
    ui.setSelected({item(1).id});
    // The one selected entry has lost its file, so following the selection here would give no
    // pieces instead of one.
    EXPECT_EQ(card(item(0)).dragItems().size(), 1);
}

TEST_F(ShelfCardTest, TheCloseButtonShowsOnHoverAndTakesTheSelectionOff)
{
    addTexts(4);
    ShelfCard& second = card(item(1));
    // isVisibleTo asks whether the button would show if the card did. The row is never shown, so
    // isVisible would be false throughout.
    EXPECT_FALSE(second.closeButton().isVisibleTo(&second));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&second.interaction(), &enter);
    EXPECT_EQ(ui.hovered(), item(1).id);
    EXPECT_EQ(hovers, 1);
    EXPECT_TRUE(second.closeButton().isVisibleTo(&second));

    // Taken before the removal: the entry at 3 moves up to 0, and its id proves that it is the
    // same one.
    const QUuid untouched = item(3).id;
    select({0, 1, 2});
    second.closeButton().click();
    EXPECT_EQ(names(), (QStringList{"t1"}));
    EXPECT_EQ(item(0).id, untouched);
    EXPECT_TRUE(ui.selected().isEmpty());
}

TEST_F(ShelfCardTest, LeavingACardKeepsTheHoverAnotherCardTook)
{
    addTexts(2);
    ShelfCard& a = card(item(0));
    ShelfCard& b = card(item(1));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&a.interaction(), &enter);
    QCoreApplication::sendEvent(&b.interaction(), &enter);
    QCoreApplication::sendEvent(&a.interaction(), &leave);
    EXPECT_EQ(ui.hovered(), b.item().id);
}

TEST_F(ShelfCardTest, TheMenuOfACardOutsideTheSelectionIsForThatCardAlone)
{
    addTexts(3);
    select({0, 1});
    const QList<MenuEntry> menu = card(item(2)).menu();
    EXPECT_TRUE(MenuModel::find(menu, QStringLiteral("Убрать с полки")));
    EXPECT_EQ(ui.selected().size(), 2);
    // The title carries the number of cards it acts on: card 0 is one of two selected, while card
    // 2 above got the title without a count.
    EXPECT_TRUE(MenuModel::find(card(item(0)).menu(), QStringLiteral("Убрать с полки (2)")));
}

TEST_F(ShelfCardTest, TheDrawingShowsSelectionAndMissingFiles)
{
    const QString path = makeFile(QStringLiteral("a.txt"));
    store->addFile(fileUrl(path));
    ShelfCard& file = card(item(0));
    const QImage plain = file.grab().toImage();
    ui.setSelected({item(0).id});
    const QImage selected = file.grab().toImage();
    // One pixel at the left edge, halfway down, ties the difference to the outline and not to some
    // other change in the drawing.
    EXPECT_NE(plain.pixel(1, 42), selected.pixel(1, 42)) << "the accent outline";
    // Cleared first, so that the difference found below comes from the missing file and not from
    // the outline.
    ui.setSelected({});
    QFile::remove(path);
    store->refresh();
    EXPECT_TRUE(store->missing().contains(item(0).id));
    EXPECT_NE(file.grab().toImage(), plain) << "dimmed, with «нет файла»";
}

// A text of a megabyte on one line, as a drop or a clipped copy puts it on
// the shelf: its card draws what a card of its start draws, in the time
// that one takes beside it (laid out whole, a paint took seconds).
TEST_F(ShelfCardTest, ACardOfAMegabyteOnOneLineDrawsItsStartInTheTimeOfAShortOne)
{
    const QString huge = QStringLiteral("наполнитель").repeated((1 << 20) / 11);
    store->addText(huge.left(300));
    store->addText(huge);
    ShelfCard& hugeCard = card(item(0));
    ShelfCard& startCard = card(item(1));
    const QImage drawn = hugeCard.grab().toImage();
    EXPECT_EQ(drawn, startCard.grab().toImage());
    // Two cards that drew no text at all would be equal as well, so this makes sure that something
    // was drawn.
    EXPECT_NE(drawn.pixel(12, 12), drawn.pixel(70, 80)) << "the first line's letters";
    const qint64 hugePaint = fastestRun([&] { hugeCard.grab(); }, 3);
    const qint64 startPaint = fastestRun([&] { startCard.grab(); }, 3);
    // A ratio and not a fixed time, so the speed of the machine cancels out; the factor of 4
    // leaves room for jitter.
    EXPECT_LT(double(hugePaint), 4.0 * double(startPaint)) << hugePaint << " ns against " << startPaint;
}

} // namespace
