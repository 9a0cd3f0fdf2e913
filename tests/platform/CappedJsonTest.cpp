/*
 * Checks the reading of JSON that shortens keys and string values over a byte limit as the text
 * passes through, so that one huge string need not be held in memory. A shortened string keeps the
 * character that crosses the limit and so stays longer than it; what lies outside strings comes
 * through unchanged, and the result must still parse. One test compares small texts exactly, the
 * other checks sizes on a text of over 3 MB.
 */
#include "platform/storage/CappedJson.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QByteArray capped(const QByteArray& json, qsizetype longest)
{
    // The data has to be set before the buffer is opened. On failure a text that is no JSON comes
    // back, so it cannot match an expected value by chance.
    QBuffer device;
    device.setData(json);
    device.open(QIODevice::ReadOnly);
    return CappedJson::read(device, longest).value_or("(unreadable)");
}

TEST(CappedJson, LongStringsAreCutOneCharacterPastTheLimitAndTheRestPassesAsItCame)
{
    struct Case {
        const char* name;
        QByteArray json;
        QByteArray expected;
    };
    // Four bytes of UTF-8 at most, then the character that goes past them.
    const Case cases[] = {
        {"shorter", R"(["abc",12,true,null])", R"(["abc",12,true,null])"},
        {"as long as the limit", R"(["abcd"])", R"(["abcd"])"},
        {"longer", R"(["abcdefgh","ij"])", R"(["abcde","ij"])"},
        {"a key, and what is no string", R"({"longkey":1234567890})", R"({"longk":1234567890})"},
        {"two bytes at the cut", "[\"abcd\xd0\xb6!\"]", "[\"abcd\xd0\xb6\"]"},
        {"four bytes at the cut", "[\"abc\xf0\x9f\x98\x80xy\"]", "[\"abc\xf0\x9f\x98\x80\"]"},
        {"an escape counts what it stands for", R"(["a\n\u00e9cd"])", R"(["a\n\u00e9c"])"},
        {"an escaped quote is no end", R"(["abcde\"fg","h"])", R"(["abcde","h"])"},
        {"an escaped pair stays whole", R"(["abcd\ud83d\ude00xyz"])", R"(["abcd\ud83d\ude00"])"},
        {"a pair that starts past the limit goes whole", R"(["abcde\ud83d\ude00"])", R"(["abcde"])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray result = capped(c.json, 4);
        EXPECT_EQ(result, c.expected);
        EXPECT_FALSE(QJsonDocument::fromJson(result).isNull()) << "still JSON";
    }
}

TEST(CappedJson, AHugeStringIsNeverHeldWhole)
{
    // Escapes and multi-byte characters across the blocks the file is read in.
    QByteArray json = "[{\"text\":\"";
    // The three pieces are 3, 8 and 12 bytes long, 23 in all, so the edges of blocks sized by a
    // power of two fall at changing places of the pattern, inside escapes and characters too.
    for (int i = 0; json.size() < 3 * 1024 * 1024; ++i)
        json += i % 3 == 0   ? QByteArray("x\\n")
                : i % 3 == 1 ? QByteArray("\xd1\x8f\\u00e9")
                             : QByteArray("\\ud83d\\ude00");
    json += "\",\"id\":1},{\"text\":\"after\"}]";
    const qsizetype longest = 100 * 1000;
    const QByteArray result = capped(json, longest);
    // An escape is at most six bytes for one.
    EXPECT_LT(result.size(), 6 * longest);
    const QJsonArray rows = QJsonDocument::fromJson(result).array();
    ASSERT_EQ(rows.size(), 2);
    const qsizetype kept = rows[0][QStringLiteral("text")].toString().toUtf8().size();
    EXPECT_GT(kept, longest);
    // The character that crosses the limit is kept whole and takes up to four bytes in UTF-8, so
    // between 1 and 4 bytes go past it.
    EXPECT_LE(kept, longest + 4);
    EXPECT_EQ(rows[0][QStringLiteral("id")], 1);
    EXPECT_EQ(rows[1][QStringLiteral("text")], QStringLiteral("after"));
}

} // namespace
