#include "platform/core/Graphemes.h"
#include "support/QtPrint.h"

#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

namespace {

// The characters of `text` as a reading of the whole text finds them.
QStringList wholeReading(const QString& text)
{
    QStringList characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype start = 0, end = finder.toNextBoundary(); end > 0;
         start = end, end = finder.toNextBoundary())
        characters << text.sliced(start, end - start);
    return characters;
}

// The start and the end of a huge text are read from a window around them;
// they are what a reading of the whole text finds, wherever a character of
// many units (a family, a letter under marks, a flag) falls on the window's
// edge.
TEST(Graphemes, TheFirstCharactersAndAnEndAreWhatTheWholeTextHolds)
{
    const QString pieces[]{
        QStringLiteral("кот"),
        QStringLiteral("👨‍👩‍👧‍👦"),
        QStringLiteral("е\u0301\u0308"),
        QStringLiteral("🇷🇺"),
        QStringLiteral("a") + QString(40, QChar(0x0301)),
        QStringLiteral("\r\n"),
    };
    for (const QString& piece : pieces) {
        for (const QString& text : {piece.repeated(60), QStringLiteral("ab") + piece.repeated(60)}) {
            const QStringList characters = wholeReading(text);
            for (const qsizetype n : {0, 1, 5, 17, 59, 61, 200}) {
                const qsizetype kept = std::min<qsizetype>(n, characters.size());
                EXPECT_EQ(Graphemes::first(text, n), characters.first(kept).join(QString()))
                    << text.toStdString() << ", " << n;
            }
            qsizetype start = 0;
            QList<qsizetype> starts;
            for (const QString& character : characters) {
                starts << start;
                start += character.size();
            }
            for (qsizetype at = 0; at <= text.size(); ++at) {
                const auto next = std::lower_bound(starts.begin(), starts.end(), at);
                const qsizetype expected = next == starts.end() ? text.size() : *next;
                EXPECT_EQ(Graphemes::startAt(text, at), expected) << text.toStdString() << " at " << at;
            }
        }
    }
}

} // namespace
