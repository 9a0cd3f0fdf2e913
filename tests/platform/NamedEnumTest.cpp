#include "platform/core/NamedEnum.h"

#include <gtest/gtest.h>

namespace {

NAMED_ENUM(Sample, first, secondCase, third)

TEST(NamedEnum, CaseNamesAreTheRawValuesInOrder)
{
    static_assert(caseCount<Sample>() == 3);
    static_assert(caseName(Sample::secondCase) == "secondCase");
    EXPECT_EQ(rawValue(Sample::third), QStringLiteral("third"));
    EXPECT_EQ(allCases<Sample>()[1], Sample::secondCase);
}

TEST(NamedEnum, ParsingIsExact)
{
    EXPECT_EQ(fromRawValue<Sample>(u"secondCase"), Sample::secondCase);
    for (const char16_t* text : {u"SecondCase", u"", u" first", u"fourth"})
        EXPECT_EQ(fromRawValue<Sample>(text), std::nullopt);
}

} // namespace
