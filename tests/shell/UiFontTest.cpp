#include "shell/UiFont.h"
#include "support/FastestRun.h"
#include "support/QtPrint.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// Lines break between words; a word wider than the line breaks where a
// reader expects it: an address after a slash or before a dot, a word of
// letters between syllables (no hyphen is added), digits anywhere.
TEST(UiFontWrapped, BreaksBetweenWordsAndAWordTooWideAtASensiblePoint)
{
    const QFont font = UiFont::system(10);
    const QFontMetricsF metrics(font);
    struct Case {
        QString text;
        QString widthOf; // the line is as wide as this, and a pixel
        QStringList lines;
        int maxLines = 6;
    };
    const Case cases[]{
        {QStringLiteral("наполнитель"), QStringLiteral("наполни"), {QStringLiteral("наполни"), QStringLiteral("тель")}},
        // Not "наполнит|ель": a consonant stays with its vowel.
        {QStringLiteral("наполнитель"), QStringLiteral("наполнит"), {QStringLiteral("наполни"), QStringLiteral("тель")}},
        // Not "наполните|ль": the rest has a vowel.
        {QStringLiteral("наполнитель"), QStringLiteral("наполните"), {QStringLiteral("наполни"), QStringLiteral("тель")}},
        {QStringLiteral("ветеринару"), QStringLiteral("ветери"), {QStringLiteral("ветери"), QStringLiteral("нару")}},
        {QStringLiteral("корм и наполнитель"), QStringLiteral("наполнит"),
         {QStringLiteral("корм и"), QStringLiteral("наполни"), QStringLiteral("тель")}},
        {QStringLiteral("example.org/articles"), QStringLiteral("example.or"),
         {QStringLiteral("example"), QStringLiteral(".org/"), QStringLiteral("articles")}},
        {QStringLiteral("articles_2026=cat"), QStringLiteral("articles_20"),
         {QStringLiteral("articles"), QStringLiteral("_2026=cat")}},
        {QStringLiteral("1234567890"), QStringLiteral("12345"), {QStringLiteral("12345"), QStringLiteral("67890")}},
        {QStringLiteral("кот\nкорм"), QStringLiteral("кот корм"), {QStringLiteral("кот"), QStringLiteral("корм")}},
        // Blanks wider than the line hang at its end, all of them.
        {QStringLiteral("кот") + QString(300, QLatin1Char(' ')) + QStringLiteral("корм"), QStringLiteral("кот корм"),
         {QStringLiteral("кот"), QStringLiteral("корм")}},
        // What does not fit the last line is cut from it.
        {QStringLiteral("купить корм и наполнитель"), QStringLiteral("купить корм"),
         {QStringLiteral("купить корм"), metrics.elidedText(QStringLiteral("и наполнитель"), Qt::ElideRight,
                                                          metrics.horizontalAdvance(QStringLiteral("купить корм")) + 1)},
         2},
    };
    for (const Case& c : cases) {
        const double width = metrics.horizontalAdvance(c.widthOf) + 1;
        EXPECT_EQ(UiFont::wrapped(font, width, c.text, c.maxLines), c.lines)
            << c.text.toStdString() << " in the width of " << c.widthOf.toStdString();
    }
}

// Texts of megabytes on one line, as a drop or a clipped copy brings them.
struct LongText {
    const char* name;
    QString text;
};

const std::vector<LongText>& longTexts()
{
    static const std::vector<LongText> texts = [] {
        constexpr qsizetype size = 1 << 20;
        const auto filled = [](const QString& piece) { return piece.repeated(size / piece.size()); };
        return std::vector<LongText>{
            {"one word of letters", filled(QStringLiteral("наполнитель"))},
            {"one word of one letter", QString(size, QLatin1Char('a'))},
            {"words", filled(QStringLiteral("корм и наполнитель "))},
            {"an address", QStringLiteral("https://example.org/") + filled(QStringLiteral("articles/2026?"))},
            {"emoji in pairs of units", QStringLiteral("a") + filled(QStringLiteral("😺"))},
            {"letters with marks", QStringLiteral("a") + filled(QStringLiteral("е\u0301"))},
            {"flags and families", filled(QStringLiteral("🇷🇺👨‍👩‍👧‍👦"))},
            {"short lines", filled(QStringLiteral("кот\n"))},
        };
    }();
    return texts;
}

// Where a box of text can be: the shelf's text card, a file card's name, a row's title.
struct Box {
    double width;
    int lines;
    Qt::TextElideMode elide;
};
constexpr Box boxes[]{{58, 6, Qt::ElideRight}, {64, 2, Qt::ElideMiddle}, {200, 1, Qt::ElideLeft}};

// A box lays out only what it can show of a text, and shows what the whole
// text would: its start and end stand in for the whole.
TEST(UiFontLongText, ABoxShowsOfAHugeTextWhatItShowsOfItsStartAndEnd)
{
    const QFont font = UiFont::system(10);
    for (const LongText& t : longTexts()) {
        const QString ends = t.text.left(300) + t.text.right(300);
        for (const Box& box : boxes) {
            EXPECT_EQ(UiFont::wrapped(font, box.width, t.text, box.lines, box.elide),
                      UiFont::wrapped(font, box.width, ends, box.lines, box.elide))
                << t.name << " in " << box.lines << " lines of " << box.width;
            EXPECT_EQ(UiFont::elided(font, t.text, box.width, box.elide),
                      UiFont::elided(font, ends, box.width, box.elide))
                << t.name << " on a line of " << box.width;
        }
    }
}

// On a text of tens of kilobytes, which Qt can still lay out whole beside
// it, one elided line is exactly Qt's own.
TEST(UiFontLongText, AnElidedLineIsWhatQtMakesOfTheWholeText)
{
    const QFont font = UiFont::system(10);
    const QFontMetricsF metrics(font);
    for (const LongText& t : longTexts()) {
        if (t.text.contains(QLatin1Char('\n')))
            continue; // one line: Qt's own does not take line breaks
        const QString text = t.text.left(8000) + QStringLiteral("конец");
        for (const Qt::TextElideMode mode : {Qt::ElideRight, Qt::ElideMiddle, Qt::ElideLeft})
            for (const double width : {40.0, 150.0})
                EXPECT_EQ(UiFont::elided(font, text, width, mode), metrics.elidedText(text, mode, width))
                    << t.name << ", mode " << mode << ", width " << width;
    }
}

// The shown part is cut between characters: never inside a surrogate pair,
// never between a letter and its marks, never inside a flag or a family.
TEST(UiFontLongText, TheShownPartEndsBetweenCharacters)
{
    for (const LongText& t : longTexts()) {
        const QString text = t.text.left(5000);
        QTextBoundaryFinder whole(QTextBoundaryFinder::Grapheme, text);
        for (const double width : {30.0, 31.0, 32.0}) {
            const qsizetype most = UiFont::shownLength(width);
            const QStringView start = UiFont::shownStart(text, width);
            const QStringView end = UiFont::shownEnd(text, width);
            EXPECT_LE(start.size(), most) << t.name;
            EXPECT_GT(start.size(), most - 12) << t.name << ": no more than a character is left off";
            EXPECT_LE(end.size(), most) << t.name;
            EXPECT_GT(end.size(), most - 12) << t.name;
            whole.setPosition(start.size());
            EXPECT_TRUE(whole.isAtBoundary()) << t.name << " cut at " << start.size();
            whole.setPosition(text.size() - end.size());
            EXPECT_TRUE(whole.isAtBoundary()) << t.name << " cut at " << text.size() - end.size();
        }
    }
}

// What a box does with a long text costs what it does with the part it
// shows, set beside it: not a second per line of a megabyte.
TEST(UiFontLongText, LayingOutAHugeTextCostsWhatItsShownPartDoes)
{
    const QFont font = UiFont::system(10);
    struct Call {
        const char* name;
        std::function<void(QStringView)> run;
    };
    const Call calls[]{
        {"wrapped", [&](QStringView text) { UiFont::wrapped(font, 58, text, 6); }},
        {"wrapped, middle cut",
         [&](QStringView text) { UiFont::wrapped(font, 64, text, 2, Qt::ElideMiddle); }},
        {"elided", [&](QStringView text) { UiFont::elided(font, text, 200); }},
        {"elided left", [&](QStringView text) { UiFont::elided(font, text, 200, Qt::ElideLeft); }},
        {"advance", [&](QStringView text) { UiFont::advance(font, text, 300); }},
    };
    const QString& text = longTexts()[1].text;
    // More than any of these boxes shows.
    const QString shown = text.left(4000);
    for (const Call& call : calls) {
        call.run(text); // fonts and caches warm
        const qint64 huge = fastestRun([&] { call.run(text); }, 3);
        const qint64 baseline = fastestRun([&] { call.run(shown); }, 3);
        EXPECT_LT(double(huge), 4.0 * double(baseline))
            << call.name << ": " << huge << " ns against " << baseline;
    }
}

// A text the box takes in only in part says so, even where the part it
// takes in fits: blanks, or marks that take no room, ran past it.
TEST(UiFontLongText, ATextLeftOutInPartEndsInAnEllipsis)
{
    const QFont font = UiFont::system(10);
    const QString blanks =
        QStringLiteral("кот") + QString(1 << 20, QLatin1Char(' ')) + QStringLiteral("корм");
    EXPECT_EQ(UiFont::wrapped(font, 58, blanks, 6), QStringList{QStringLiteral("кот…")});
    EXPECT_TRUE(UiFont::elided(font, blanks, 200).endsWith(QChar(0x2026)));
    const QString marks = QStringLiteral("a") + QString(1 << 20, QChar(0x0301));
    const QStringList lines = UiFont::wrapped(font, 58, marks, 6);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.back().endsWith(QChar(0x2026)));
    EXPECT_LE(lines.join(QString()).size(), UiFont::shownLength(58, 6) + 1);
}

// The longest run of marks on one letter in `text`.
int marksOnALetter(const QString& text)
{
    int most = 0;
    int run = 0;
    for (const char32_t c : text.toUcs4()) {
        run = QChar::isMark(c) ? run + 1 : 0;
        most = std::max(most, run);
    }
    return most;
}

// A user's text on one line, as a paste or a calendar brings it: a heap of
// marks keeps a few on each letter (the rest stood far above the line), and
// a text that overrides the direction or writes right to left is set apart
// from the line, so its ellipsis ends the line (starts it, elided on the
// left) instead of standing where the override carried it, in the middle.
TEST(UiFontLine, AHeapOfMarksIsCutAndAnOverriddenTextEndsInItsEllipsis)
{
    const QFont font = UiFont::system(11);
    const QFontMetricsF metrics(font);
    const QChar override(0x202E);
    const struct {
        const char* name;
        QString text;
        bool steers; // the direction
    } texts[]{
        {"a heap of marks", QStringLiteral("е") + QString(200, QChar(0x0301)) + QStringLiteral("жик в тумане"), false},
        {"a whole line overridden", override + QStringLiteral("кот ест корм и наполнитель весь день"), true},
        {"an override inside", QStringLiteral("Встреча ") + override + QStringLiteral("в переговорной на третьем этаже"),
         true},
        {"right to left", QStringLiteral("שלום עולם ").repeated(8), true},
        {"an override over marks", override + (QStringLiteral("а") + QString(50, QChar(0x0301))).repeated(30), true},
        {"a megabyte overridden", override + QStringLiteral("кот ").repeated(1 << 18), true},
    };
    for (const auto& t : texts) {
        for (const Qt::TextElideMode mode : {Qt::ElideRight, Qt::ElideLeft, Qt::ElideMiddle}) {
            for (const double width : {60.0, 150.0, 600.0}) {
                SCOPED_TRACE(testing::Message() << t.name << ", mode " << mode << ", width " << width);
                const QString shown = UiFont::elided(font, t.text, width, mode);
                EXPECT_LE(marksOnALetter(shown), UiFont::marksKept);
                EXPECT_LE(metrics.horizontalAdvance(shown), width + 0.01);
                const qsizetype cut = mode == Qt::ElideLeft ? shown.indexOf(QChar(0x2026))
                                                            : shown.lastIndexOf(QChar(0x2026));
                if (!t.steers || cut < 0 || mode == Qt::ElideMiddle)
                    continue;
                // Where the line shows the ellipsis: laid out as a painter
                // lays out a line, left to right.
                QTextLayout layout(shown, font);
                QTextOption option;
                option.setTextDirection(Qt::LeftToRight);
                layout.setTextOption(option);
                layout.beginLayout();
                const QTextLine line = layout.createLine();
                layout.endLayout();
                const double from = line.cursorToX(int(cut));
                const double to = line.cursorToX(int(cut) + 1);
                if (mode == Qt::ElideRight)
                    EXPECT_NEAR(std::max(from, to), line.naturalTextWidth(), 0.5) << "the ellipsis ends the line";
                else
                    EXPECT_NEAR(std::min(from, to), 0, 0.5) << "the ellipsis starts the line";
            }
        }
    }
    // Writing that stacks a few marks keeps them all.
    const QString vietnamese = QStringLiteral("Tiếng Việt ệ̃");
    EXPECT_EQ(UiFont::elided(font, vietnamese, 400), vietnamese);
    EXPECT_EQ(UiFont::tamed(QStringLiteral("а") + QString(9, QChar(0x0301))),
              QStringLiteral("а") + QString(UiFont::marksKept, QChar(0x0301)));
}

// A tooltip shows a user's text as written, in a few lines.
TEST(UiFontTip, ATooltipShowsTheTextAsWrittenInAFewLines)
{
    const QString marked = QStringLiteral("<b>Переговорная</b>\nКлик — открыть в календаре");
    QTextDocument shown;
    shown.setHtml(UiFont::tip(marked));
    EXPECT_EQ(shown.toPlainText(), marked);
    EXPECT_EQ(UiFont::tip(QStringLiteral("Кухня")), QStringLiteral("Кухня"));
    EXPECT_EQ(UiFont::tip(longTexts()[2].text).count(QLatin1Char('\n')), UiFont::tipLines - 1);
}

} // namespace
