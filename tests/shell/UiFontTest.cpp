#include "shell/UiFont.h"
#include "support/QtPrint.h"

#include <QFontMetricsF>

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

} // namespace
