/*
 * Checks on a virtual clock that a hint lasts eight seconds from its own showing, whatever was
 * shown before it, and that dismissing it also removes its timer.
 */
#include "shelf/panel/PageHint.h"
#include "support/VirtualTime.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class PageHintTest : public ::testing::Test {
protected:
    VirtualTime time;
    PageHint hint{time};
};

TEST_F(PageHintTest, AHintGoesEightSecondsAfterItWasShown)
{
    QSignalSpy changes(&hint, &PageHint::changed);
    hint.show("первая");
    time.advance(7.9);
    EXPECT_EQ(hint.text(), "первая");
    time.advance(0.1);
    EXPECT_FALSE(hint.text());
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(PageHintTest, TheFirstTimerLeavesASecondPagesHintAlone)
{
    // A's hint at 0, B's own at 3, back on A at 5: B's hint stays its 8 s.
    hint.show("страница А");
    time.advance(3);
    hint.show("страница Б");
    // The clock is now at 8, when the first hint's time would be up; the second's ends at 3 + 8 =
    // 11.
    time.advance(5);
    EXPECT_EQ(hint.text(), "страница Б");
    time.advance(2.9);
    EXPECT_EQ(hint.text(), "страница Б");
    time.advance(0.1);
    EXPECT_FALSE(hint.text());
}

TEST_F(PageHintTest, TheCloseButtonTakesItAwayAtOnce)
{
    hint.show("подсказка");
    hint.dismiss();
    EXPECT_FALSE(hint.text());
    EXPECT_EQ(time.pendingTasks(), 0);
}

} // namespace
