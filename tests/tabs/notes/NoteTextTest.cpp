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
    EXPECT_EQ(NoteBar::counter(QStringLiteral("ab cd")), str("5 симв. · 2 сл."));
    EXPECT_EQ(NoteBar::counter(QString()), str("0 симв. · 0 сл."));
    // "е" with a combining diaeresis, a flag and a family of four: one character each.
    EXPECT_EQ(NoteBar::counter(str("е\u0308ж 🇷🇺\n👨‍👩‍👧‍👦")), str("6 симв. · 3 сл."));
    // Runs of white space and line breaks of every kind part words only once.
    EXPECT_EQ(NoteBar::counter(str("  один\n\nдва\t\u00A0три  ")), str("18 симв. · 3 сл."));
}
