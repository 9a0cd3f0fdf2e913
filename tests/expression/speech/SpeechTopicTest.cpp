/*
 * Pins down what the speech bubbles say. For each topic the tests hold the bubble style and the
 * number of stored lines, and for some topics the exact wording. A stored line may carry the
 * placeholder {имя}; candidates() turns the stored lines into sayable ones for a given name, and
 * growled() rewrites a line for dragons. The tables repeat the expected values literally, so a
 * changed line count, topic order or quoted wording needs a matching change here.
 */
#include "expression/speech/SpeechTopic.h"

#include <gtest/gtest.h>

namespace {

TEST(SpeechTopic, EachTopicHasItsStyleAndItsNumberOfLines)
{
    struct Row {
        SpeechTopic topic;
        BubbleStyle style;
        int lines;
    };
    const Row rows[] = {
        {SpeechTopic::poke, BubbleStyle::normal, 9},         {SpeechTopic::capsLock, BubbleStyle::shout, 4},
        {SpeechTopic::found, BubbleStyle::happy, 3},         {SpeechTopic::notFound, BubbleStyle::think, 3},
        {SpeechTopic::charging, BubbleStyle::happy, 3},      {SpeechTopic::lowBattery, BubbleStyle::think, 3},
        {SpeechTopic::headphones, BubbleStyle::happy, 3},    {SpeechTopic::screenshot, BubbleStyle::shout, 3},
        {SpeechTopic::captureTool, BubbleStyle::happy, 3},   {SpeechTopic::removed, BubbleStyle::happy, 3},
        {SpeechTopic::removeFailed, BubbleStyle::normal, 2}, {SpeechTopic::rain, BubbleStyle::think, 3},
        {SpeechTopic::cold, BubbleStyle::think, 3},          {SpeechTopic::morning, BubbleStyle::happy, 4},
        {SpeechTopic::night, BubbleStyle::think, 3},         {SpeechTopic::takeBreak, BubbleStyle::think, 3},
        {SpeechTopic::welcomeBack, BubbleStyle::happy, 3},   {SpeechTopic::camera, BubbleStyle::normal, 4},
        {SpeechTopic::timerDone, BubbleStyle::normal, 4},
    };
    // The loop below indexes allCases by row, so the sizes must agree first. A topic added without
    // a row stops the test here.
    ASSERT_EQ(std::size(rows), allCases<SpeechTopic>().size());
    int total = 0;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(row.topic, allCases<SpeechTopic>()[i]) << "the table follows the case order";
        EXPECT_EQ(style(row.topic), row.style) << caseName(row.topic);
        EXPECT_EQ(int(lines(row.topic).size()), row.lines) << caseName(row.topic);
        total += int(lines(row.topic).size());
    }
    // The rows add up to this: 9 for poke, 4 each for capsLock, morning, camera and timerDone, 2
    // for removeFailed and 3 for the other thirteen, so 9 + 16 + 2 + 39.
    EXPECT_EQ(total, 66);
    // Spot checks that the text is kept exactly, punctuation and all.
    EXPECT_EQ(lines(SpeechTopic::lowBattery)[2], u"я устал… и комп тоже");
    EXPECT_EQ(lines(SpeechTopic::removed)[1], u"был установщик — нет установщика");
    EXPECT_EQ(lines(SpeechTopic::capsLock)[0], u"КАПС ВКЛЮЧЁН");
}

TEST(SpeechTopic, EveryTopicHasLinesToSayWithOrWithoutAName)
{
    for (SpeechTopic topic : allCases<SpeechTopic>()) {
        // Counts the lines that need no name and so stay sayable when the name is empty.
        int free = 0;
        for (QStringView line : lines(topic))
            free += line.contains(u"{имя}") ? 0 : 1;
        EXPECT_GE(free, 2) << caseName(topic);
        EXPECT_GE(candidates(topic, {}).size(), 2) << caseName(topic);
    }
}

TEST(SpeechTopic, TheNameIsPutInOrItsLinesAreLeftOut)
{
    const QString name = QStringLiteral("Барсик");
    struct Row {
        SpeechTopic topic;
        QString name;
        QStringList expected;
    };
    // The lists are compared in order. Without a name poke gives 8 of its 9 lines and morning 3 of
    // its 4, since the line with the name drops out. welcomeBack gives 3 either way: «я скучал»
    // and «Барсик скучал» take the same place.
    const Row rows[] = {
        {SpeechTopic::poke,
         {},
         {u"мяу"_qs, u"чего?"_qs, u"мрр?"_qs, u"не трогай"_qs, u"ещё"_qs, u"я занят"_qs, u"погладь лучше"_qs,
          u"м?"_qs}},
        {SpeechTopic::poke,
         name,
         {u"мяу"_qs, u"чего?"_qs, u"мрр?"_qs, u"не трогай"_qs, u"ещё"_qs, u"я занят"_qs, u"погладь лучше"_qs,
          u"м?"_qs, u"Барсик занят"_qs}},
        {SpeechTopic::morning, {}, {u"доброе утро"_qs, u"утро. где завтрак?"_qs, u"проснулся наконец"_qs}},
        {SpeechTopic::morning,
         name,
         {u"доброе утро"_qs, u"утро. где завтрак?"_qs, u"проснулся наконец"_qs,
          u"доброе утро, это Барсик"_qs}},
        {SpeechTopic::welcomeBack, {}, {u"о, вернулся"_qs, u"я скучал"_qs, u"наконец-то"_qs}},
        {SpeechTopic::welcomeBack, name, {u"о, вернулся"_qs, u"Барсик скучал"_qs, u"наконец-то"_qs}},
        {SpeechTopic::camera,
         {},
         {u"я не смотрю"_qs, u"камера! я стесняюсь"_qs, u"меня не снимать"_qs, u"я не накрашен"_qs}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(candidates(row.topic, row.name), row.expected)
            << caseName(row.topic) << " " << row.name.toStdString();
}

TEST(SpeechTopic, DragonsGrowlInsteadOfMeowingAndPurring)
{
    // Each occurrence is replaced, even when two touch, while punctuation and other words stay. A
    // line with neither sound comes back unchanged.
    const std::pair<QString, QString> rows[] = {
        {u"мяу"_qs, u"ррр"_qs},
        {u"мрр?"_qs, u"грр?"_qs},
        {u"мрр, тепло"_qs, u"грр, тепло"_qs},
        {u"мяу! время"_qs, u"ррр! время"_qs},
        {u"мяумяу мрр"_qs, u"рррррр грр"_qs},
        {u"о, еда!"_qs, u"о, еда!"_qs},
    };
    for (const auto& [line, expected] : rows)
        EXPECT_EQ(growled(line), expected) << line.toStdString();
}

} // namespace
