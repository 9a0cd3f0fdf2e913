/*
 * Checks the pure text side of lyrics, with no network or clock: reading a service record, turning
 * its text into lines, finding the line for a position and choosing among search results. Timed
 * text is preferred, and plain text is used when no timed line can be read. The small `synced`
 * helper and one shared sample feed the parsing tests.
 */
#include "system/music/LyricsText.h"

#include "support/QtPrint.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

LyricsHit synced(const QString& text)
{
    LyricsHit hit;
    hit.syncedLyrics = text;
    return hit;
}

// Six pieces: a line, an empty piece, a tag with no words, a metadata tag,
// a piece without a tag, and two tags in a row.
const QString sixPieces = QStringLiteral(
    "[00:05.00] Hello\n\n[00:09.50]\n[ar:Someone]\nno tag here\n[00:12.00][00:20.00] Twice");

TEST(LyricsTextTest, TimedTextKeepsOnlyLinesWithATwoPartTag)
{
    const QList<LyricsLine> lines = LyricsText::parse(synced(sixPieces));
    // Tagged but wordless lines become a note sign, while blank, untagged and non-numeric pieces
    // are dropped. One leading tag is consumed per line, so the second tag of
    // "[00:12.00][00:20.00] Twice" stays in the text.
    const QList<LyricsLine> expected = {
        {5.0, QStringLiteral("Hello")},
        {9.5, QStringLiteral("♪")},
        {12.0, QStringLiteral("[00:20.00] Twice")},
    };
    EXPECT_EQ(lines, expected);
}

TEST(LyricsTextTest, TheLineSungNowTurnsCurrentJustBeforeItsTime)
{
    const QList<LyricsLine> lines = LyricsText::parse(synced(sixPieces));
    struct Case {
        double position;
        LyricsPair expected;
    };
    // A line turns current slightly early. For the one at 9.5 s, position 9.1 (0.4 s ahead) is too
    // soon and 9.2 (0.3 s ahead) is enough. Before the first line is due, even at 0, that line is
    // already current, and the last line has an empty successor.
    const Case cases[] = {
        {4.8, {QStringLiteral("Hello"), QStringLiteral("♪")}},
        {0, {QStringLiteral("Hello"), QStringLiteral("♪")}},
        {9.1, {QStringLiteral("Hello"), QStringLiteral("♪")}},
        {9.2, {QStringLiteral("♪"), QStringLiteral("[00:20.00] Twice")}},
        {11.8, {QStringLiteral("[00:20.00] Twice"), QString()}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LyricsText::lineAt(lines, c.position), c.expected) << c.position;
    EXPECT_EQ(LyricsText::lineAt({}, 3), std::nullopt);
}

TEST(LyricsTextTest, JunkTimedTextFallsBackToPlainText)
{
    // Each bracket breaks the tag format differently: three parts, letters, values that parse as
    // numbers but are not finite, and no closing bracket. No timed line survives, so the plain
    // text is used.
    LyricsHit hit = synced(QStringLiteral("[01:02:03] three parts\n[x:y] letters\n[inf:nan] odd\n"
                                          "[00:01 never closed\nplain"));
    hit.plainLyrics = QStringLiteral("First\n\n Second \nThird");
    const QList<LyricsLine> lines = LyricsText::parse(hit);
    // The blank line is dropped but the spaces around "Second" are kept. Plain lines have no time,
    // so even at 100 s the pair is simply the first two.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_FALSE(lines[0].time);
    EXPECT_EQ(LyricsText::lineAt(lines, 100),
              (LyricsPair{QStringLiteral("First"), QStringLiteral(" Second ")}));

    EXPECT_TRUE(LyricsText::parse(synced(QStringLiteral("[ar:x]"))).isEmpty());
    EXPECT_TRUE(LyricsText::parse(LyricsHit{}).isEmpty());
}

TEST(LyricsTextTest, WronglyTypedFieldsOfARecordAreAbsent)
{
    // Values are not converted: the string "215" does not count as a duration, nor the number 5 as
    // text.
    const QJsonObject record = QJsonDocument::fromJson(
        R"({"syncedLyrics": 5, "plainLyrics": null, "duration": "215", "id": 1})").object();
    const LyricsHit hit = LyricsHit::fromJson(record);
    EXPECT_FALSE(hit.syncedLyrics);
    EXPECT_FALSE(hit.plainLyrics);
    EXPECT_FALSE(hit.duration);
    const LyricsHit good = LyricsHit::fromJson(
        QJsonDocument::fromJson(R"({"plainLyrics": "a", "duration": 215.5})").object());
    EXPECT_EQ(good.plainLyrics, QStringLiteral("a"));
    EXPECT_EQ(good.duration, 215.5);
}

TEST(LyricsTextTest, TheSearchPicksTheNearestDurationAndTheEarlierOnATie)
{
    const QJsonArray body = QJsonDocument::fromJson(R"([{"duration": 200, "plainLyrics": "first"},
                                                        {"duration": 230, "plainLyrics": "second"},
                                                        {"plainLyrics": "no duration"}, 7])")
                                .array();
    // At 215 both timed records are 15 s away and the earlier wins; at 229 the second is 1 s away
    // against 29. Asked for 0, the record without a duration is chosen, and the stray 7 in the
    // list is passed over.
    EXPECT_EQ(LyricsText::nearest(body, 215)->plainLyrics, QStringLiteral("first"));
    EXPECT_EQ(LyricsText::nearest(body, 229)->plainLyrics, QStringLiteral("second"));
    EXPECT_EQ(LyricsText::nearest(body, 0)->plainLyrics, QStringLiteral("no duration"));
    EXPECT_FALSE(LyricsText::nearest(QJsonArray(), 215));
}

} // namespace
