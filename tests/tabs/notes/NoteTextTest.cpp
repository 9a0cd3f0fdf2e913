#include "platform/core/Graphemes.h"
#include "tabs/notes/CatNote.h"
#include "tabs/notes/NoteText.h"
#include "tabs/notes/views/NoteBar.h"

#include <gtest/gtest.h>

namespace {

QString str(const char* utf8) { return QString::fromUtf8(utf8); }

struct TitleCase {
    const char* text;
    const char* title;
};

} // namespace

TEST(NoteText, TheTitleIsTheFirstLineThatIsNotEmptyAsItStands)
{
    const TitleCase cases[]{
        {"\n\n  слово  \nдругое", "  слово  "},
        {"Купить молоко\nи хлеб", "Купить молоко"},
        {"   \nслово", "Новая заметка"},           // the first line holds only spaces
        {"\t\u00A0\u2003\nслово", "Новая заметка"}, // tab and Unicode spaces are spaces
        {"", "Новая заметка"},
        {"\n\n\n", "Новая заметка"},
        {"\r\nслово", "\r"}, // a carriage return is no space: that line titles the note
    };
    for (const TitleCase& c : cases) {
        CatNote note;
        note.text = str(c.text);
        EXPECT_EQ(note.title(), str(c.title)) << c.text;
    }
}

TEST(NoteText, AHugeFirstLineIsCutForTheRowBetweenCharacters)
{
    CatNote note;
    note.text = str("\n\n") + QString(5, u'ж') + str("👨‍👩‍👧") + QString(1'000'000, u'x');
    EXPECT_EQ(note.titleStart(6), QString(5, u'ж')) << "the family is not split";
    EXPECT_EQ(note.titleStart(13), QString(5, u'ж') + str("👨‍👩‍👧"));
    note.text = str("  \nслово");
    EXPECT_EQ(note.titleStart(3), str("Новая заметка"));
}

TEST(NoteText, BlankMeansOnlyWhiteSpaceAndLineBreaks)
{
    EXPECT_TRUE(NoteText::isBlank(u""));
    EXPECT_TRUE(NoteText::isBlank(str(" \n\t\r\u00A0\u2028\u3000")));
    EXPECT_FALSE(NoteText::isBlank(u" . "));
    // Line breaks are no spaces: a title can start at them, a query keeps them.
    EXPECT_TRUE(NoteText::isSpacesOnly(str(" \t\u00A0")));
    EXPECT_FALSE(NoteText::isSpacesOnly(u" \n "));
    EXPECT_EQ(NoteText::trimmingSpaces(u"\t  кот \n ").toString(), str("кот \n"));
}

TEST(NoteText, TheCounterCountsUserPerceivedCharactersAndWords)
{
    const auto counter = [](const QString& text) { return NoteBar::counter(NoteText::counts(text)); };
    EXPECT_EQ(counter(QStringLiteral("ab cd")), str("5 симв. · 2 сл."));
    EXPECT_EQ(counter(QString()), str("0 симв. · 0 сл."));
    // "е" with a combining diaeresis, a flag and a family of four: one character each.
    EXPECT_EQ(counter(str("е\u0308ж 🇷🇺\n👨‍👩‍👧‍👦")), str("6 симв. · 3 сл."));
    // Runs of white space and line breaks of every kind part words only once.
    EXPECT_EQ(counter(str("  один\n\nдва\t\u00A0три  ")), str("18 симв. · 3 сл."));
    EXPECT_EQ(NoteBar::counter(std::nullopt), str("… симв. · … сл.")) << "while being counted";
}

// A huge note is counted in two parts, the start the editor shows and the
// rest: the parts' counts add up to the whole's wherever the cut falls.
TEST(NoteText, CountsOfTwoPartsAddUpToTheWhole)
{
    const QString text = str("  один\nдва👨‍👩‍👧‍👦 три  е\u0308\u0308ж ");
    for (qsizetype at = 0; at <= text.size(); ++at) {
        const qsizetype cut = Graphemes::cutAt(text, at);
        ASSERT_LE(cut, at);
        const NoteText::Counts whole = NoteText::counts(text);
        const NoteText::Counts parts = NoteText::counts(text.left(cut)) + NoteText::counts(text.mid(cut));
        EXPECT_EQ(parts.characters, whole.characters) << at;
        EXPECT_EQ(parts.words, whole.words) << at;
    }
}

// A note too long for the editor is cut where what is typed at the end of
// its start follows a whole line or word, not glued into the middle of one.
TEST(NoteText, AHugeNoteIsCutAtALineOrAWordEndWhereOneIsNear)
{
    const struct {
        const char* what;
        QString text;
        qsizetype longest;
        qsizetype near;
        qsizetype cut;
    } cases[] = {
        {"short enough", str("кот мяу"), 7, 3, 7},
        {"before the line feed", str("кот\nмяу мур"), 9, 8, 3},
        {"before the last space when no line feed is near", str("кот\nмяу мурр"), 10, 4, 7},
        {"before a tab or another space", str("кот\u00A0мяу\tмурр"), 10, 4, 7},
        {"between characters in a long word", str("котмяумурр"), 8, 4, 8},
        {"the family stays whole", str("кот") + str("👨‍👩‍👧") + str("мяу"), 5, 1, 3},
        {"before a carriage return and its line feed, not between", str("кот мяу\r\nмурр"), 9, 8, 7},
        {"never nothing", str(" котмяумурр"), 5, 10, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NoteText::cutPlace(c.text, c.longest, c.near), c.cut) << c.what;
}

// What the note editor shows of a note too large for it: whole lines around
// the place asked for, taken first on the side it moves to, within the hold;
// of a line longer than a line may be, a span from or up to a word's edge.
// A small hold stands for the editor's: 40 units, 3 lines, 12 units a line.
TEST(NoteText, AWindowHoldsWholeLinesAroundAPlaceAndSpansOfALongLine)
{
    const NoteText::Hold hold{40, 3, 12};
    const QString lines = str("один\nдва\nтри\nчетыре\nпять");
    const QString longLine = str("кот мяу мур фыр хвост лапа");
    const QString tens = str("0123456789\n0123456789\n0123456789\n0123456789");
    const struct {
        const char* what;
        QString text;
        qsizetype at;
        bool forward;
        QString shown;
        NoteText::Hold hold;
    } cases[] = {
        {"short lines from the start", lines, 0, true, str("один\nдва\nтри"), hold},
        {"short lines up to the end", lines, lines.size(), false, str("три\nчетыре\nпять"), hold},
        {"at the end, moving on: the lines before fill it", lines, lines.size(), true,
         str("три\nчетыре\nпять"), hold},
        {"from a middle line on", lines, 6, true, str("два\nтри\nчетыре"), hold},
        {"up to a middle line", lines, 6, false, str("один\nдва\nтри"), hold},
        {"a long line's start", longLine, 0, true, str("кот мяу мур"), hold},
        {"a long line's end", longLine, longLine.size(), false, str("хвост лапа"), hold},
        {"from the word a place is in", longLine, 13, true, str("фыр хвост"), hold},
        {"up to the end of the word a place is in", longLine, 13, false, str("мяу мур фыр"), hold},
        {"short lines, then a long line's start", str("ab\ncd\n") + longLine, 0, true,
         str("ab\ncd\nкот мяу мур"), hold},
        {"a long line's end, then short lines", longLine + str("\nab\ncd"), longLine.size() + 6, false,
         str("хвост лапа\nab\ncd"), hold},
        {"no more lines than the hold", tens, 0, true, str("0123456789\n0123456789\n0123456789"), hold},
        {"no more units than the hold", tens, 0, true, str("0123456789\n0123456789"), {25, 3, 12}},
        {"empty", QString(), 0, false, QString(), hold},
    };
    for (const auto& c : cases) {
        const NoteText::Stretch window = NoteText::window(c.text, c.at, c.hold, 4, c.forward);
        EXPECT_EQ(c.text.mid(window.from, window.to - window.from), c.shown) << c.what;
        EXPECT_TRUE(window.from <= c.at && c.at <= window.to) << c.what;
    }
    // A text within the hold is shown whole from anywhere in it.
    const QString note = lines + str("\n") + longLine;
    for (qsizetype at = 0; at <= note.size(); ++at)
        for (const bool forward : {true, false})
            EXPECT_EQ(NoteText::window(note, at, {100, 10, 40}, 4, forward),
                      (NoteText::Stretch{0, note.size()}))
                << at;
}
