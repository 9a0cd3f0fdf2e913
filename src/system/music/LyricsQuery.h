#pragma once

#include <QString>
#include <QUrl>

// The lyrics service's two look-ups. Values are percent-encoded in full, so
// "+", "&", "=" and "#" in a title reach the service as written ("C++" must
// not arrive as "C  ").
namespace LyricsQuery {

// "/api/get": title, artist, then the album when known and the duration
// rounded to whole seconds when known.
QUrl exact(const QUrl& base, const QString& title, const QString& artist, const QString& album,
           double duration);
// "/api/search": title and artist only.
QUrl search(const QUrl& base, const QString& title, const QString& artist);

} // namespace LyricsQuery
