/*
 * Checks how ColorPick turns a sampled colour into text, clipboard contents and a stored history,
 * with a fake sampler, pasteboard, clock and scoped settings. A pick starts with `sample()`, which
 * makes a FakeSampler through the factory and shows it; the test then calls the callback the
 * sampler kept, with a colour or with `nullopt` for a cancelled pick. The picker reads its history
 * and format from the store when it is made, so tests of stored values fill the store before
 * calling `make()`.
 */
#include "system/color/ColorPick.h"

#include "platform/storage/Defaults.h"
#include "support/FakePasteboard.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"

#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// A sampler the test answers for: `shown` once the picker opened it.
struct FakeSampler final : ColorSampler {
    // Keeps the callback and opens nothing, so an empty `answer` means "made but not yet shown".
    void show(ColorFormat, std::function<void(std::optional<quint32>)> done) override { answer = std::move(done); }
    std::function<void(std::optional<quint32>)> answer;
};

class ColorPickTest : public ::testing::Test {
protected:
    std::unique_ptr<ColorPick> make()
    {
        return std::make_unique<ColorPick>(ColorPick::Services{defaults.store(), time, pasteboard, [this] {
                                                                   auto sampler = std::make_unique<FakeSampler>();
                                                                   // The raw pointer is noted before ownership goes to
                                                                   // the picker. `samplers` owns nothing, so an entry
                                                                   // may be used only while the picker still holds that
                                                                   // sampler.
                                                                   samplers.append(sampler.get());
                                                                   return sampler;
                                                               }});
    }

    // Opens the sampler and answers it.
    void pickWith(ColorPick& pick, std::optional<quint32> color)
    {
        pick.sample();
        ASSERT_TRUE(samplers.back()->answer) << "the sampler opens at once, with no wait of its own";
        samplers.back()->answer(color);
        // Moves the clock by nothing, but lets work that is already due run.
        time.advance(0);
    }

    // The "?" list stands for a key that is absent or no list, so a test can tell it from a stored
    // empty list.
    QStringList stored() { return defaults.store().stringList("color.history").value_or(QStringList{"?"}); }
    QString clipboard() const { return pasteboard.contents() ? pasteboard.contents()->text() : QString(); }

    ScopedDefaults defaults;
    VirtualTime time;
    FakePasteboard pasteboard;
    QList<FakeSampler*> samplers;
};

TEST_F(ColorPickTest, TextsInEveryFormat)
{
    struct Case {
        quint32 color;
        ColorFormat format;
        const char* text;
    };
    // For 0x1A2B3C the channels are 26, 43 and 60. Lightness is (26 + 60) / 2 / 255, about 17%;
    // saturation is (60 - 26) / (60 + 26), about 40%; blue is the largest, so the hue is 240 + 60
    // * (26 - 43) / 34 = 210.
    const Case cases[] = {
        {0x808080, ColorFormat::hex, "#808080"},
        {0x808080, ColorFormat::rgb, "rgb(128, 128, 128)"},
        {0x808080, ColorFormat::hsl, "hsl(0, 0%, 50%)"},
        {0x808080, ColorFormat::swiftui, "Color(red: 0.502, green: 0.502, blue: 0.502)"},
        {0x1A2B3C, ColorFormat::hex, "#1A2B3C"},
        {0x1A2B3C, ColorFormat::rgb, "rgb(26, 43, 60)"},
        {0x1A2B3C, ColorFormat::hsl, "hsl(210, 40%, 17%)"},
        {0x1A2B3C, ColorFormat::swiftui, "Color(red: 0.102, green: 0.169, blue: 0.235)"},
        {0xFF8000, ColorFormat::hsl, "hsl(30, 100%, 50%)"},
        {0xFF0001, ColorFormat::hsl, "hsl(360, 100%, 50%)"}, // just below 360 rounds up
        {0x000000, ColorFormat::hsl, "hsl(0, 0%, 0%)"},
        {0x000000, ColorFormat::swiftui, "Color(red: 0.000, green: 0.000, blue: 0.000)"},
        {0xFF1A2B3C, ColorFormat::hex, "#1A2B3C"}, // higher bits are ignored
    };
    // Decimal commas of the user's language never reach a colour's text.
    const QLocale before;
    // The default locale belongs to the whole process, so it is put back after the loop. The loop
    // uses EXPECT, which goes on after a mismatch and so still reaches that line.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    for (const Case& c : cases)
        EXPECT_EQ(ColorPick::text(c.color, c.format), QString::fromUtf8(c.text)) << std::hex << c.color;
    QLocale::setDefault(before);
}

TEST_F(ColorPickTest, APickCopiesAddsToTheFrontAndKeepsEight)
{
    auto pick = make();
    pick->setFormat(ColorFormat::rgb);
    QStringList announced;
    pick->onPicked = [&](const QString& text) { announced.append(text); };
    // Small numbers are pure blues: 9 is 0x000009, hence "rgb(0, 0, 9)" on the clipboard.
    for (quint32 color = 1; color <= 9; ++color)
        pickWith(*pick, color);
    EXPECT_EQ(pick->history(), (QList<quint32>{9, 8, 7, 6, 5, 4, 3, 2})) << "the ninth drops the oldest";
    EXPECT_EQ(stored(), (QStringList{"9", "8", "7", "6", "5", "4", "3", "2"}));
    EXPECT_EQ(clipboard(), "rgb(0, 0, 9)");
    EXPECT_EQ(announced.size(), 9);

    // 5 stood fifth in the list. It moves rather than being added again, so the length stays eight
    // and 2 is not pushed out.
    pickWith(*pick, 5);
    EXPECT_EQ(pick->history(), (QList<quint32>{5, 9, 8, 7, 6, 4, 3, 2})) << "a known colour moves to the front";
    EXPECT_EQ(stored().front(), "5");
}

TEST_F(ColorPickTest, ACancelledPickChangesNothingAndANewOneStartsAtOnce)
{
    auto pick = make();
    int before = 0;
    pick->beforeSample = [&] { ++before; };
    pickWith(*pick, std::nullopt);
    EXPECT_FALSE(pick->picking());
    EXPECT_TRUE(pick->history().isEmpty());
    EXPECT_EQ(pasteboard.writes, 0);

    pick->sample();
    EXPECT_TRUE(pick->picking());
    // One call for the cancelled pick and one for the new one.
    EXPECT_EQ(before, 2);
}

// The sampler follows what closes for the pick off the screen: it is made
// before that closes, and shown after.
TEST_F(ColorPickTest, TheSamplerIsMadeBeforeWhatClosesForItAndShownAfter)
{
    auto pick = make();
    bool madeNotShown = false;
    // Runs inside `sample()`: the factory has already been called, but `show` has not yet set
    // `answer`.
    pick->beforeSample = [&] { madeNotShown = samplers.size() == 1 && !samplers.back()->answer; };
    pick->sample();
    EXPECT_TRUE(madeNotShown);
    EXPECT_TRUE(samplers.back()->answer);
}

TEST_F(ColorPickTest, ASecondSampleWhilePickingDoesNothing)
{
    auto pick = make();
    int before = 0;
    pick->beforeSample = [&] { ++before; };
    pick->sample();
    pick->sample();
    EXPECT_EQ(before, 1) << "not even beforeSample";
    EXPECT_EQ(samplers.size(), 1);
    samplers.back()->answer(0x123456);
    EXPECT_FALSE(pick->picking()) << "the pick ends with the sampler's answer";
    EXPECT_EQ(pick->history(), QList<quint32>{0x123456});
}

TEST_F(ColorPickTest, AnAnswerAfterThePickerIsGoneIsDropped)
{
    auto pick = make();
    pick->sample();
    // A copy, because the sampler belongs to the picker and may go with it. The callback itself
    // must survive being called after `reset()`.
    auto answer = samplers.back()->answer;
    pick.reset();
    answer(0x123456);
    EXPECT_EQ(pasteboard.writes, 0);
}

TEST_F(ColorPickTest, StoredHistoryAndFormatAreReadOnceAndBadEntriesSkipped)
{
    // 16777215 is 0xFFFFFF, the largest colour, and 16777216 is one too many. 4294967297 is 2^32 +
    // 1, which would pass as colour 1 if it were cut to 32 bits before the range check.
    defaults.store().set("color.history", QStringList{"16777215", "-1", "16777216", "4294967297", "x", "255", "255"});
    defaults.store().set("color.format", QStringLiteral("hsl"));
    auto pick = make();
    EXPECT_EQ(pick->history(), (QList<quint32>{0xFFFFFF, 0xFF})) << "outside 0…0xFFFFFF skipped, no colour twice";
    EXPECT_EQ(pick->format(), ColorFormat::hsl);

    // A number where a list belongs, and a format name that is not known: the new picker falls
    // back to an empty history and to hex.
    defaults.store().set("color.history", qint64(5));
    defaults.store().set("color.format", QStringLiteral("cmyk"));
    auto other = make();
    EXPECT_TRUE(other->history().isEmpty()) << "not a list: an empty history";
    EXPECT_EQ(other->format(), ColorFormat::hex);
}

TEST_F(ColorPickTest, RemoveAndAssignmentsAlwaysStore)
{
    auto pick = make();
    pickWith(*pick, 1);
    pickWith(*pick, 2);
    // With the key gone, `stored()` would give "?" unless `remove(7)` writes the history again.
    defaults.store().remove("color.history");
    pick->remove(7);
    EXPECT_EQ(stored(), (QStringList{"2", "1"})) << "an absent colour still stores the history";
    pick->remove(2);
    EXPECT_EQ(stored(), QStringList{"1"});
    pick->setHistory({});
    // The empty list is written as such; a removed key would read as "?".
    EXPECT_EQ(stored(), QStringList{});

    // The panel's Delete over a swatch: the hovered colour goes, once.
    pickWith(*pick, 3);
    pickWith(*pick, 4);
    EXPECT_FALSE(pick->removeHovered()) << "no swatch under the pointer";
    // `hovered` holds the colour itself, not a position in the history, and is cleared once that
    // colour is removed.
    pick->hovered = 3;
    EXPECT_TRUE(pick->removeHovered());
    EXPECT_EQ(stored(), QStringList{"4"});
    EXPECT_FALSE(pick->hovered);
    EXPECT_FALSE(pick->removeHovered()) << "a second Delete finds nothing hovered";
    EXPECT_EQ(pick->history(), QList<quint32>{4});

    // No format is stored, so the picker is at hex already and the next call changes nothing but
    // must still write.
    defaults.store().remove("color.format");
    pick->setFormat(ColorFormat::hex);
    EXPECT_EQ(defaults.store().string("color.format"), "hex") << "stored even when it does not change";
    const int writes = pasteboard.writes;
    pick->setFormat(ColorFormat::swiftui);
    EXPECT_EQ(pasteboard.writes, writes) << "a new format leaves the clipboard alone";
}

} // namespace
