#include "shelf/cards/RubberBand.h"
#include "shelf/panel/ShelfUI.h"

#include <gtest/gtest.h>

namespace {

// Three 72 × 84 cards 8 apart, 2 below the page's top.
class RubberBandTest : public ::testing::Test {
protected:
    ShelfUI ui;
    RubberBand band;
    QList<QUuid> ids{QUuid::createUuid(), QUuid::createUuid(), QUuid::createUuid()};
    QUuid elsewhere = QUuid::createUuid();
    QHash<QUuid, QRectF> frames;

    RubberBandTest()
    {
        for (int i = 0; i < ids.size(); ++i)
            frames.insert(ids[i], QRectF(i * 80, 2, 72, 84));
        ui.setSelected({elsewhere});
    }

    void drag(QPointF start, QPointF now, bool ctrl = false)
    {
        band.drag(ui, start, now, ctrl, frames);
    }
};

TEST_F(RubberBandTest, TheSelectionFollowsTheBandAndReplacesTheOldOne)
{
    // Drawn right to left and upwards: the rectangle is the same.
    drag({200, 60}, {60, 10});
    EXPECT_EQ(band.rect(), QRectF(60, 10, 140, 50));
    EXPECT_EQ(ui.selected(), (QSet<QUuid>{ids[0], ids[1], ids[2]}));
    // Shrinking lets go of the cards no longer touched.
    drag({200, 60}, {150, 10});
    EXPECT_EQ(ui.selected(), (QSet<QUuid>{ids[1], ids[2]}));
    // Touching nothing (the gap between two cards) selects nothing.
    drag({73, 60}, {77, 10});
    EXPECT_TRUE(ui.selected().isEmpty());
    band.end();
    EXPECT_FALSE(band.rect());
    EXPECT_TRUE(ui.selected().isEmpty());
}

TEST_F(RubberBandTest, CtrlAtTheStartKeepsTheOldSelectionWhateverComesLater)
{
    drag({10, 10}, {20, 20}, true);
    EXPECT_EQ(ui.selected(), (QSet<QUuid>{elsewhere, ids[0]}));
    // Letting Ctrl go during the drag changes nothing; the base stays.
    drag({10, 10}, {15, 9}, false);
    EXPECT_EQ(ui.selected(), (QSet<QUuid>{elsewhere, ids[0]}));
    band.end();
    // The next band begun without Ctrl starts afresh.
    drag({90, 10}, {100, 20}, false);
    EXPECT_EQ(ui.selected(), QSet<QUuid>{ids[1]});
}

TEST_F(RubberBandTest, AnEmptyShelfDrawsNoBandAndKeepsTheSelection)
{
    band.drag(ui, {0, 0}, {100, 100}, false, {});
    EXPECT_FALSE(band.rect());
    EXPECT_EQ(ui.selected(), QSet<QUuid>{elsewhere});
}

} // namespace
