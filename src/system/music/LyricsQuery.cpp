/*
 * Builds the addresses of the exact look-up and the wider search from a base address, both through
 * withQuery(), which joins the encoded pairs and replaces the base's path and query.
 */
#include "system/music/LyricsQuery.h"

#include <QList>
#include <QPair>

#include <cmath>

namespace {

using Items = QList<QPair<QString, QString>>;

QUrl withQuery(const QUrl& base, const QString& path, const Items& items)
{
    QByteArray query;
    for (const auto& [key, value] : items) {
        if (!query.isEmpty())
            query += '&';
        query += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    QUrl url = base;
    url.setPath(path);
    // The string is already encoded, and strict mode takes it as such: "C++" goes out as
    // "C%2B%2B".
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

} // namespace

QUrl LyricsQuery::exact(const QUrl& base, const QString& title, const QString& artist,
                        const QString& album, double duration)
{
    Items items = {{QStringLiteral("track_name"), title}, {QStringLiteral("artist_name"), artist}};
    if (!album.isEmpty())
        items.append({QStringLiteral("album_name"), album});
    // Zero, negative, NaN and infinite durations are left out; 215.5 is sent as 216.
    if (duration > 0 && std::isfinite(duration))
        items.append({QStringLiteral("duration"), QString::number(std::llround(duration))});
    return withQuery(base, QStringLiteral("/api/get"), items);
}

QUrl LyricsQuery::search(const QUrl& base, const QString& title, const QString& artist)
{
    return withQuery(base, QStringLiteral("/api/search"),
                     {{QStringLiteral("track_name"), title}, {QStringLiteral("artist_name"), artist}});
}
