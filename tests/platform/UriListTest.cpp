// The lines of a dropped or copied URI list read as the text a note or the
// shelf takes: a local file's path, another address as written. A local
// file's address is decoded without QUrl, for speed; whatever the line, it
// reads as QUrl reads it, and the list as its lines in order.

#include "platform/desktop/PasteboardData.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

// What QUrl makes of the line, as the app read every line before.
PasteboardData::Address asQUrlReadsIt(const QByteArray& line)
{
    const QUrl url = QUrl::fromEncoded(line);
    if (url.isLocalFile())
        return {url.toLocalFile(), true};
    return {url.toString(QUrl::FullyEncoded), false};
}

const char* const lines[] = {
    "file:///tmp/a.txt",
    "file:///home/%D0%BA%D0%BE%D1%82/%D0%BE%D1%82%D1%87%D1%91%D1%82%20%D0%B7%D0%B0%20%D0%BC%D0%B0%D0%B9.txt",
    "file:///tmp/a b.txt",
    "file:///tmp/\xD0\xBA\xD0\xBE\xD1\x82.txt",
    "file:///tmp/100%25",
    "file:///tmp/50%zz%4",
    "file:///tmp/a%2Fb",
    "file:///tmp/a%3Fb%23c",
    "file:///tmp/a?b=1",
    "file:///tmp/a#part",
    "file://localhost/tmp/a",
    "file://server/share/a",
    "file:/tmp/one-slash",
    "file:///tmp/%FF%FE",
    "file:///tmp/\xFF",
    "file:///tmp/a%0Ab",
    "file:///tmp/a%00b",
    "file:///tmp/a%7Fb",
    "FILE:///tmp/Upper",
    "file:///",
    "file:///tmp/[x]+y&z=w;v~%7E\\\"q\"'",
    "file:///tmp/%F0%9F%98%BA",
    "https://example.com/a%20b?x=1#y",
    "https://example.com/\xD0\xBA\xD0\xBE\xD1\x82",
    "mailto:cat@example.com",
    "relative/path",
};

TEST(UriList, EveryLineReadsAsQUrlReadsIt)
{
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const PasteboardData::Address read = PasteboardData::addressOf(QByteArrayView(line));
        const PasteboardData::Address expected = asQUrlReadsIt(QByteArray(line));
        EXPECT_EQ(read.text, expected.text);
        EXPECT_EQ(read.file, expected.file);
    }
}

TEST(UriList, AListReadsAsItsLinesInOrder)
{
    QByteArray list = "# a comment\r\n\r\n";
    QStringList expected;
    for (const char* line : lines) {
        list += QByteArray("  ") + line + "\r\n";
        expected.append(asQUrlReadsIt(QByteArray(line)).text);
    }
    // Some programs end the list with a NUL; the last line may have no break.
    list += "file:///tmp/last";
    expected.append(QStringLiteral("/tmp/last"));
    EXPECT_EQ(PasteboardData::textOfList(list), expected.join(u'\n'));
    EXPECT_EQ(PasteboardData::textOfList(list + '\0'), expected.join(u'\n'));
    EXPECT_EQ(PasteboardData::textOfList(QByteArray("# nothing\r\n")), QString());
}

} // namespace
