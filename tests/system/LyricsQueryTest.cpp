/*
 * Checks the URLs built for the two lyrics look-ups, the exact one and the search, without sending
 * anything. One test compares the item order, the optional items and the rounding with literal
 * queries. The other encodes a title full of delimiters and decodes it as a form-reading server
 * would.
 */
#include "system/music/LyricsQuery.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

const QUrl base(QStringLiteral("http://127.0.0.1:8080"));

TEST(LyricsQueryTest, TheExactLookUpNamesItsItemsInOrder)
{
    struct Case {
        QString album;
        double duration;
        const char* query;
    };
    // Whole seconds are sent, rounded to the nearest: 215.5 becomes 216 and 214.4 becomes 214. A
    // null album or a zero duration drops its item altogether instead of sending it empty.
    const Case cases[] = {
        {QStringLiteral("Best"), 215.5, "track_name=Song&artist_name=Band&album_name=Best&duration=216"},
        {QString(), 214.4, "track_name=Song&artist_name=Band&duration=214"},
        {QStringLiteral("Best"), 0, "track_name=Song&artist_name=Band&album_name=Best"},
    };
    for (const Case& c : cases) {
        const QUrl url = LyricsQuery::exact(base, QStringLiteral("Song"), QStringLiteral("Band"),
                                            c.album, c.duration);
        EXPECT_EQ(url.path(), QStringLiteral("/api/get"));
        EXPECT_EQ(url.query(QUrl::FullyEncoded).toStdString(), c.query);
    }
    EXPECT_EQ(LyricsQuery::search(base, QStringLiteral("Song"), QStringLiteral("Band")).toString(),
              QStringLiteral("http://127.0.0.1:8080/api/search?track_name=Song&artist_name=Band"));
}

TEST(LyricsQueryTest, DelimitersInTitlesArriveAsWritten)
{
    const QString title = QStringLiteral("C++ & A=B #1 для");
    const QUrl url = LyricsQuery::search(base, title, QStringLiteral("R&B"));
    const QByteArray wire = url.toEncoded();
    // A bare "+" would reach a form decoder as a space, so "C++" has to travel as "C%2B%2B".
    EXPECT_TRUE(wire.contains("track_name=C%2B%2B%20%26%20A%3DB%20%231%20")) << wire.constData();
    // What a server decoding the form sees.
    QUrlQuery decoded(QString::fromLatin1(url.query(QUrl::FullyEncoded).toLatin1()).replace(u'+', u' '));
    EXPECT_EQ(decoded.queryItemValue(QStringLiteral("track_name"), QUrl::FullyDecoded), title);
    EXPECT_EQ(decoded.queryItemValue(QStringLiteral("artist_name"), QUrl::FullyDecoded),
              QStringLiteral("R&B"));
}

} // namespace
