/*
 * Drives the click, hover and background-tap rules of card selection as plain calls on a ShelfUI,
 * with no widget and no events. The fixture's six entries give the order that ranges and target
 * lists follow, and its helpers turn positions into ids. The selected set, the anchor, the hovered
 * card and the press time all stay in the ShelfUI between calls, so the steps of a case build on
 * each other and their order matters.
 */
#include "shelf/cards/CardSelection.h"
#include "shelf/panel/ShelfUI.h"

#include <gtest/gtest.h>

namespace {

// Six text entries in shelf order; `ids(…)` names them by position.
class CardSelectionTest : public ::testing::Test {
protected:
    ShelfUI ui;
    QList<ShelfItem> items;

    CardSelectionTest()
    {
        for (int i = 0; i < 6; ++i) {
            ShelfItem item;
            item.id = QUuid::createUuid();
            item.text = QString::number(i);
            items.append(item);
        }
    }

    QSet<QUuid> ids(std::initializer_list<int> at) const
    {
        // Positions are looked up in items at the time of the call, so once an entry is removed
        // the positions behind it name other entries.
        QSet<QUuid> set;
        for (int i : at)
            set.insert(items[i].id);
        return set;
    }

    CardSelection::Click click(int at, Qt::KeyboardModifiers modifiers = {})
    {
        return CardSelection::click(ui, items, items[at].id, modifiers);
    }
};

TEST_F(CardSelectionTest, APlainClickEmptiesTheSelectionAndMovesTheAnchor)
{
    ui.setSelected(ids({0, 1, 2, 3, 4}));
    EXPECT_EQ(click(5), CardSelection::Click::plain);
    EXPECT_TRUE(ui.selected().isEmpty());
    EXPECT_EQ(ui.anchor(), items[5].id);
    // Keys other than Shift and Ctrl play no part.
    ui.setSelected(ids({1}));
    EXPECT_EQ(click(2, Qt::AltModifier | Qt::MetaModifier), CardSelection::Click::plain);
    EXPECT_TRUE(ui.selected().isEmpty());
}

TEST_F(CardSelectionTest, ShiftAddsTheRangeFromTheAnchorAndKeepsIt)
{
    EXPECT_EQ(click(0), CardSelection::Click::plain);
    EXPECT_EQ(click(2, Qt::ShiftModifier), CardSelection::Click::range);
    EXPECT_EQ(ui.selected(), ids({0, 1, 2}));
    // Inside the range: nothing new, nothing taken away, the anchor stays.
    EXPECT_EQ(click(1, Qt::ShiftModifier), CardSelection::Click::range);
    EXPECT_EQ(ui.selected(), ids({0, 1, 2}));
    EXPECT_EQ(ui.anchor(), items[0].id);
    // Backwards from a later anchor, joined to what is selected.
    ui.setAnchor(items[5].id);
    // With a usable anchor Shift outranks Ctrl: a toggle would have added 4 alone and left 5 out.
    click(4, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(ui.selected(), ids({0, 1, 2, 4, 5}));
}

TEST_F(CardSelectionTest, WithoutAUsableAnchorShiftTogglesLikeCtrl)
{
    // No anchor yet.
    EXPECT_EQ(click(3, Qt::ShiftModifier), CardSelection::Click::toggle);
    EXPECT_EQ(ui.selected(), ids({3}));
    EXPECT_EQ(ui.anchor(), items[3].id);
    // The anchor's entry has left the shelf.
    items.removeAt(3);
    EXPECT_EQ(click(0, Qt::ShiftModifier), CardSelection::Click::toggle);
    EXPECT_EQ(ui.anchor(), items[0].id);
    // Only the new card's presence is asked for, which leaves open whether the removed entry's id
    // stays in the set.
    EXPECT_TRUE(ui.selected().contains(items[0].id));
}

TEST_F(CardSelectionTest, CtrlOnASelectedCardDeselectsItAndAnchorsThere)
{
    ui.setSelected(ids({1, 2}));
    ui.setAnchor(items[1].id);
    EXPECT_EQ(click(2, Qt::ControlModifier), CardSelection::Click::toggle);
    EXPECT_EQ(ui.selected(), ids({1}));
    // The anchor moves even to a card that has just left the selection.
    EXPECT_EQ(ui.anchor(), items[2].id);
}

TEST_F(CardSelectionTest, ACardActsOnTheSelectionOnlyWhenItBelongsToIt)
{
    ui.setSelected(ids({4, 1, 3}));
    const QList<ShelfItem> inside = CardSelection::targets(ui, items, items[3]);
    EXPECT_EQ(inside, (QList<ShelfItem>{items[1], items[3], items[4]})) << "in shelf order";
    EXPECT_EQ(CardSelection::targets(ui, items, items[0]), QList<ShelfItem>{items[0]});
}

TEST_F(CardSelectionTest, ABackgroundTapKeepsASelectionACardPressJustMade)
{
    ui.setSelected(ids({1, 2}));
    ui.setCardPressAt(100);
    // 0.6 after the press still counts as part of it; 0.61 is past the limit and clears.
    CardSelection::backgroundTap(ui, 100.6);
    EXPECT_EQ(ui.selected(), ids({1, 2}));
    CardSelection::backgroundTap(ui, 100.61);
    EXPECT_TRUE(ui.selected().isEmpty());
}

TEST_F(CardSelectionTest, LeavingACardKeepsTheHoverAnotherCardTook)
{
    CardSelection::enter(ui, items[0].id);
    CardSelection::enter(ui, items[1].id);
    // A leave that cleared the hover without comparing ids would drop the one card 1 has just
    // taken.
    CardSelection::leave(ui, items[0].id);
    EXPECT_EQ(ui.hovered(), items[1].id);
    CardSelection::leave(ui, items[1].id);
    EXPECT_FALSE(ui.hovered());
}

} // namespace
