// Texts over the play break into even lines: no word left alone under a
// longer line, no line starting with a dash or ending on a one-letter word,
// no key parted from its verb nor a bracket split (level 6's doctor hint
// broke «Заряд (держи» / «X) или прыжок на купол»),
// the widest line as narrow as its count of lines allows, and no more lines
// than asked (a short hint in a narrow place came out a column of five).

#include "platformer/game/LineBreaks.h"

#include <gtest/gtest.h>

namespace {

// A letter a unit wide: the cases read as the lines they give.
double letters(const QString& s)
{
    return double(s.size());
}

} // namespace

TEST(LineBreaks, PiecesKeepDashesKeysBracketsAndOneLetterWordsWithTheirNeighbours)
{
    const struct {
        const char* text;
        QStringList pieces;
    } cases[] = {
        {"Печка холодная — дохни на неё огнём, и горячий воздух потянет вверх",
         {"Печка", "холодная —", "дохни", "на", "неё", "огнём,", "и горячий", "воздух", "потянет", "вверх"}},
        {"Растопи огнём (держи X)", {"Растопи", "огнём", "(держи X)"}},
        {"Прыгни и жми X — крюк притянет к точке", {"Прыгни", "и жми X —", "крюк", "притянет", "к точке"}},
        {"Бумеранг — X", {"Бумеранг — X"}},
        {"Жаровня! Зажги огнём (X). Горит", {"Жаровня!", "Зажги", "огнём (X).", "Горит"}},
        {"Проломи его ударом вниз (↓ в воздухе)", {"Проломи", "его", "ударом", "вниз (↓ в воздухе)"}},
        {"X паутина", {"X", "паутина"}},
        {"В воздухе пробел", {"В воздухе", "пробел"}},
        {"  два  пробела ", {"два", "пробела"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineBreaks::pieces(QString::fromUtf8(c.text)), c.pieces) << c.text;
}

TEST(LineBreaks, LinesComeEvenAndFewAsTheyFit)
{
    const struct {
        const char* text;
        double width;
        int most;
        QStringList lines; // empty: it does not fit
    } cases[] = {
        // One line where it fits.
        {"Пресс! Проскакивай, пока он поднят", 40, 3, {"Пресс! Проскакивай, пока он поднят"}},
        // Two even lines, not a full first line and a word left over.
        {"Прыгни и жми X — крюк притянет к точке", 30, 3, {"Прыгни и жми X —", "крюк притянет к точке"}},
        {"Чайка-дрон роняет болты! Не стой под ней", 36, 3,
         {"Чайка-дрон роняет", "болты! Не стой под ней"}},
        // A key stays with its verb, a bracket whole (level 6 at 1512 × 982).
        {"Он внизу! Заряд (держи X) или прыжок на купол", 30, 2,
         {"Он внизу! Заряд (держи X)", "или прыжок на купол"}},
        // The dash ends its line; the next starts with a word.
        {"Печка холодная — дохни на неё огнём, и горячий воздух потянет вверх", 30, 3,
         {"Печка холодная — дохни", "на неё огнём, и горячий", "воздух потянет вверх"}},
        // No more lines than asked: a column is not offered.
        {"Печка холодная — дохни на неё огнём, и горячий воздух потянет вверх", 16, 3, {}},
        {"Чайка-дрон роняет болты! Не стой под ней", 18, 2, {}},
        // A word wider than the place: nothing.
        {"Чайка-дрон", 8, 3, {}},
    };
    for (const auto& c : cases) {
        const QStringList lines =
            LineBreaks::lay(LineBreaks::pieces(QString::fromUtf8(c.text)), QStringLiteral(" "), c.width, c.most, letters);
        EXPECT_EQ(lines, c.lines) << c.text << " in " << c.width;
        for (const QString& line : lines) {
            EXPECT_LE(letters(line), c.width) << c.text;
            EXPECT_FALSE(line.startsWith(QStringLiteral("—"))) << c.text;
        }
        if (lines.size() > 1) {
            EXPECT_TRUE(lines.back().contains(QLatin1Char(' '))) << c.text << ": a lone last word";
        }
    }
}

// The controls line breaks at its dots, where its halves come out most even
// (it broke at its middle dot: the hero chapter's halves ran 352 : 188 pixels).
TEST(LineBreaks, TheControlsLineBreaksAtItsDotsEvenly)
{
    const QString dot = QStringLiteral(" · ");
    const QString line = QStringLiteral("←→ бег · Пробел прыжок · X паутина: в прыжке у крюка — качаться, держи");
    EXPECT_EQ(LineBreaks::lay(line.split(dot), dot, 50, 2, letters),
              (QStringList{"←→ бег · Пробел прыжок", "X паутина: в прыжке у крюка — качаться, держи"}));
    EXPECT_EQ(LineBreaks::lay(line.split(dot), dot, 80, 2, letters), QStringList{line});
    EXPECT_EQ(LineBreaks::lay(line.split(dot), dot, 40, 2, letters), QStringList{});
}
