/*
 * Checks the fixed tables behind the timers, value by value: the clock text and the worded label
 * made from a number of seconds, the palette colour for an index and the list of sounds. The first
 * three are static functions fed from case tables, so no engine is built. The last test covers the
 * identity of a preset, which its id text, its comparison and its place in a hash set must all
 * agree on.
 */
#include "tabs/timers/CatTimer.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

QString str(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(CatTimerTables, ClockTextCountsAStartedSecondWhole)
{
    // Fractions round up before the split: 59.01 becomes 60 and shows as 1:00, 3599.5 becomes 3600
    // and gains an hours field. Huge input is capped at 100000000000 seconds, which is 27777777
    // hours, 46 minutes and 40 seconds.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0:00"},       {0.01, "0:01"},        {9.2, "0:10"},      {59.01, "1:00"},
        {60, "1:00"},      {3599.5, "1:00:00"},   {3725, "1:02:05"},  {86400, "24:00:00"},
        // Out of range: nothing negative, and no float beyond a 64-bit integer.
        {-5, "0:00"},      {-1e300, "0:00"},      {1e300, "27777777:46:40"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CatTimer::text(c.seconds), str(c.text)) << c.seconds;
}

TEST(CatTimerTables, LabelWordsTheLengthAndDependsOnItAlone)
{
    // Parts that are zero drop out, so 3605 has no minutes, while 0 alone still gives its seconds.
    // Hours never turn into days: 86400 stays 24 hours.
    const struct {
        qint64 seconds;
        const char* label;
    } cases[] = {
        {0, "0 с"},          {45, "45 с"},       {60, "1 мин"},          {90, "1 мин 30 с"},   {300, "5 мин"},
        {3600, "1 ч"},       {3605, "1 ч 5 с"},  {3725, "1 ч 2 мин 5 с"}, {86400, "24 ч"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CatTimer::label(c.seconds), str(c.label)) << c.seconds;
}

TEST(CatTimerTables, PaletteIndexIsTakenModuloEight)
{
    // Negative indexes wrap too: -1 and -9 both land on 7, where the plain C++ remainder would
    // give -1.
    const struct {
        qint64 index;
        QRgb rgb;
    } cases[] = {
        {0, 0xFF9F0A}, {1, 0xFF453A}, {2, 0xFF5FA2}, {3, 0xBF5AF2}, {4, 0x0A84FF},
        {5, 0x40C8E0}, {6, 0x32D74B}, {7, 0xFFD60A}, {8, 0xFF9F0A}, {-1, 0xFFD60A}, {-9, 0xFFD60A},
    };
    for (const auto& c : cases) {
        const QColor colour = CatTimer::color(c.index);
        // A QRgb carries alpha in its top byte, which the table leaves out, so full opacity is
        // added before comparing.
        EXPECT_EQ(colour.rgb(), 0xFF000000u | c.rgb) << c.index;
        EXPECT_EQ(colour.alpha(), 255) << c.index;
    }
}

TEST(CatTimerTables, SoundsComeInMenuOrderEndingWithSilence)
{
    QStringList names, titles;
    for (const CatTimer::Sound& s : CatTimer::sounds()) {
        names << s.name;
        titles << s.title;
    }
    EXPECT_EQ(names, (QStringList{"Glass", "Ping", "Hero", "Submarine", "Funk", "Purr", "Tink", ""}));
    EXPECT_EQ(titles, (QStringList{str("Стекло"), str("Пинг"), str("Герой"), str("Субмарина"), str("Фанк"),
                                   str("Мурр"), str("Динь"), str("Без звука")}));
}

TEST(TimerPreset, EveryFieldTakesPartInIdentity)
{
    const TimerPreset tea{str("Чай"), 300, 2};
    EXPECT_EQ(tea.id(), str("Чай|300|2"));

    const TimerPreset other[] = {{str("Чай"), 300, 3}, {str("Чай"), 301, 2}, {str("Кофе"), 300, 2}};
    // The set relies on hash and equality together. The three variants differ from the first
    // preset in one field each and make four entries; the equal copy inserted last adds none.
    QSet<TimerPreset> set{tea};
    for (const TimerPreset& p : other) {
        EXPECT_NE(p, tea) << p.id().toStdString();
        EXPECT_NE(p.id(), tea.id());
        set.insert(p);
    }
    set.insert(TimerPreset{str("Чай"), 300, 2});
    EXPECT_EQ(set.size(), 4);
}

} // namespace
