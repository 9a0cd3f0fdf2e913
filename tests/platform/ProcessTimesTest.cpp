#include "platform/log/ProcessTimes.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessTimes, TheStartIsReadBehindANameThatHoldsSpacesAndBrackets)
{
    const QByteArray fields = " S 1 1 1 0 -1 4194304 127 0 0 0 1 1 0 0 20 0 1 0 2162121 3133440 0\n";
    EXPECT_EQ(ProcessTimes::startTicks("25930 (cat)" + fields), 2162121);
    EXPECT_EQ(ProcessTimes::startTicks("25930 (a) b (c))" + fields), 2162121);
    EXPECT_EQ(ProcessTimes::startTicks("25930 (cat) S 1 1 1"), std::nullopt) << "cut short";
    EXPECT_EQ(ProcessTimes::startTicks("25930 cat"), std::nullopt);
}

TEST(ProcessTimes, ThisProcessHasRunAndUsedTheProcessor)
{
    const auto since = ProcessTimes::sinceStart();
    ASSERT_TRUE(since);
    EXPECT_GT(*since, 0);
    EXPECT_LT(*since, 3600);
    EXPECT_GT(ProcessTimes::cpuSeconds(), 0);
}

} // namespace
