// Another program's drop as the widgets are handed it: its list and its text
// as they came, the list parsed into URLs only for a reader that asks.

#include "shell/DroppedData.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(DroppedData, HoldsTheListAndTheTextAsTheyCame)
{
    Drops::Contents contents;
    // Not as Qt writes a list: a raw space, LF alone, a comment.
    contents.uriList = QByteArray("# from a file manager\r\nfile:///tmp/a b.txt\nhttps://example.org/\r\n");
    contents.text = Pasteboard::Text{QString::fromUtf8("кот")};
    const DroppedData data(contents);

    EXPECT_EQ(data.formats(), (QStringList{"text/uri-list", "text/plain"}));
    EXPECT_TRUE(data.hasUrls());
    EXPECT_TRUE(data.hasText());
    EXPECT_EQ(data.data(QStringLiteral("text/uri-list")), *contents.uriList) << "the list's own bytes";
    EXPECT_EQ(data.text(), QString::fromUtf8("кот"));
    EXPECT_EQ(data.data(QStringLiteral("text/plain")), QByteArray("кот"));
    const QList<QUrl> urls = data.urls();
    ASSERT_GE(urls.size(), 2);
    EXPECT_EQ(urls.at(urls.size() - 2), QUrl::fromLocalFile(QStringLiteral("/tmp/a b.txt")));
    EXPECT_EQ(urls.last(), QUrl(QStringLiteral("https://example.org/")));
    EXPECT_FALSE(data.hasImage());
}

TEST(DroppedData, NothingGivenHoldsNothing)
{
    const DroppedData data(Drops::Contents{});
    EXPECT_TRUE(data.formats().isEmpty());
    EXPECT_FALSE(data.hasUrls());
    EXPECT_FALSE(data.hasText());
    EXPECT_TRUE(data.data(QStringLiteral("text/uri-list")).isEmpty());
}

} // namespace
