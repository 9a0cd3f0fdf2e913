/*
 * Fetches the words of one track at a time and publishes them with flags for loading, not found
 * and failed. A load is answered from the cache or by the exact look-up; a reply without usable
 * words leads on to the search, which ends in found() or failed(). The current track id ties the
 * steps together: each reply carries the id it was asked for and is dropped when another track has
 * taken over. Only found() fills the cache, so a failed track is asked for again once the id has
 * changed or been reset.
 */
#include "system/music/Lyrics.h"

#include "platform/core/PublishChange.h"
#include "platform/log/DebugLog.h"
#include "platform/log/SystemInfo.h"
#include "platform/storage/Defaults.h"
#include "system/music/LyricsQuery.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString enabledKey = QStringLiteral("music.lyrics");
const QString tag = QStringLiteral("lyrics");
// Title and artist never go into the log: the line only says that a fetch ended.
const QString bullets = QStringLiteral("•••");
// The service answers in well under this; a song's words are a few kilobytes.
constexpr double transferTimeout = 8;
constexpr double requestTimeout = 60;
constexpr qint64 largestAnswer = 2 * 1024 * 1024;

} // namespace

QUrl Lyrics::serviceBase() { return QUrl(QStringLiteral("https://lrclib.net")); }

QString Lyrics::serviceHost() { return serviceBase().host(); }

// The stored switch is read once, here; afterwards enabled_ follows setEnabled() alone.
Lyrics::Lyrics(HttpFetch& http, QUrl base, QObject* parent)
    : QObject(parent), http_(http), base_(std::move(base)),
      enabled_(Defaults::standard().boolean(enabledKey).value_or(false))
{
}

template <class T>
void Lyrics::publish(T& field, const T& value)
{
    publishChange(*this, &Lyrics::changed, field, value);
}

void Lyrics::setEnabled(bool enabled)
{
    Defaults::standard().set(enabledKey, enabled);
    publish(enabled_, enabled);
}

HttpFetch::Request Lyrics::request(const QUrl& url) const
{
    HttpFetch::Request request;
    request.url = url;
    request.userAgent = SystemInfo::userAgent();
    request.transferTimeout = transferTimeout;
    request.timeout = requestTimeout;
    request.maxBytes = largestAnswer;
    return request;
}

void Lyrics::load(const QString& id, const QString& title, const QString& artist, const QString& album,
                  double duration)
{
    // The id still matches after a failure, so repeated loads of the same track do not retry;
    // reset() has to clear it first.
    if (!enabled_ || title.isEmpty() || id == trackID_)
        return;
    publish(trackID_, id);
    // Dropped before the cache is consulted, because a cache hit returns without replacing task_.
    task_.cancel();
    publish(loadFailed_, false);
    if (const auto cached = cache_.constFind(id); cached != cache_.constEnd()) {
        publish(lines_, *cached);
        // An empty cached list is a remembered "no words" answer, shown without a new request.
        publish(notFound_, cached->isEmpty());
        publish(loading_, false);
        return;
    }
    publish(lines_, QList<LyricsLine>());
    publish(notFound_, false);
    publish(loading_, true);
    const Query query{id, title, artist, duration};
    task_ = http_.get(request(LyricsQuery::exact(base_, title, artist, album, duration)),
                      [this, query](const HttpFetch::Reply& reply) { exactAnswered(query, reply); });
}

void Lyrics::reset()
{
    // Clearing the id lets the same track be loaded again and makes a late reply fail the id
    // check.
    task_.cancel();
    publish(trackID_, QString());
    publish(lines_, QList<LyricsLine>());
    publish(notFound_, false);
    publish(loadFailed_, false);
    publish(loading_, false);
}

void Lyrics::exactAnswered(const Query& query, const HttpFetch::Reply& reply)
{
    if (query.id != trackID_)
        return;
    // Nothing here reports a failure: even a lost connection goes on to the search, whose outcome
    // decides, and loading_ stays true across both requests.
    if (reply.status == 200) {
        const QJsonDocument document = QJsonDocument::fromJson(reply.body);
        if (document.isObject()) {
            const QList<LyricsLine> lines = LyricsText::parse(LyricsHit::fromJson(document.object()));
            if (!lines.isEmpty())
                return found(query.id, lines);
        }
    }
    // No record, a failed look-up or one without usable words: the search.
    task_ = http_.get(request(LyricsQuery::search(base_, query.title, query.artist)),
                      [this, query](const HttpFetch::Reply& reply) { searchAnswered(query, reply); });
}

void Lyrics::searchAnswered(const Query& query, const HttpFetch::Reply& reply)
{
    if (query.id != trackID_)
        return;
    // Only a readable list is an answer; a failure says nothing about the song.
    if (!reply.answered())
        return failed(reply.error);
    if (reply.status != 200)
        return failed(QStringLiteral("статус %1").arg(reply.status));
    const QJsonDocument document = QJsonDocument::fromJson(reply.body);
    if (!document.isArray())
        return failed(QStringLiteral("ответ не читается"));
    // A list without any record gives no hit, so found() gets an empty list and the track is
    // cached as having no words.
    const std::optional<LyricsHit> hit = LyricsText::nearest(document.array(), query.duration);
    found(query.id, hit ? LyricsText::parse(*hit) : QList<LyricsLine>());
}

void Lyrics::found(const QString& id, const QList<LyricsLine>& lines)
{
    cache_.insert(id, lines);
    publish(lines_, lines);
    publish(notFound_, lines.isEmpty());
    publish(loading_, false);
    DebugLog::write(tag, bullets, lines.isEmpty() ? QStringLiteral("не нашлось") : QStringLiteral("%1 строк").arg(lines.size()));
}

void Lyrics::failed(const QString& why)
{
    // The cache is left alone and notFound_ stays false, so a failure is not remembered as a song
    // without words.
    publish(lines_, QList<LyricsLine>());
    publish(notFound_, false);
    publish(loadFailed_, true);
    publish(loading_, false);
    DebugLog::write(tag, bullets, QStringLiteral("не загрузилось:"), why);
}
