#pragma once

#include "platform/network/HttpFetch.h"
#include "system/music/LyricsText.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

// The words of the track playing now, from the synced-lyrics web service,
// and the line sung at a position. Off until the user switches lyrics on
// ("music.lyrics"). Every finished answer is kept for the life of the
// program, a song without words too; a failed request (no connection, a
// time-out, an error status, an unreadable answer) is not an answer: it is
// neither kept nor shown as "no lyrics". Main thread only.
class Lyrics final : public QObject {
    Q_OBJECT

public:
    // The service. Its host is also named in the texts that tell the user
    // where titles and artists are sent.
    static QUrl serviceBase();
    static QString serviceHost();

    Lyrics(HttpFetch& http, QUrl base, QObject* parent = nullptr);

    bool enabled() const { return enabled_; }
    // Stores "music.lyrics" even when unchanged; loads and clears nothing.
    void setEnabled(bool enabled);
    const QList<LyricsLine>& lines() const { return lines_; }
    bool loading() const { return loading_; }
    const QString& trackID() const { return trackID_; }
    // The service has no words for this track (a real answer, not a failure).
    bool notFound() const { return notFound_; }
    // The request for this track failed (no connection, a time-out, an
    // error status, an unreadable answer): the words are unknown, not missing.
    bool loadFailed() const { return loadFailed_; }

    // The track's lyrics, from the cache or the service; nothing while off,
    // for an empty title, or for the track already shown or on its way.
    // `duration` in seconds, 0 when unknown.
    void load(const QString& id, const QString& title, const QString& artist, const QString& album,
              double duration);
    // Forgets the current track (the cache stays) and drops its request.
    void reset();
    // The line sung at `position` seconds and the one after it.
    std::optional<LyricsPair> line(double position) const { return LyricsText::lineAt(lines_, position); }

Q_SIGNALS:
    void changed();

private:
    struct Query {
        QString id;
        QString title;
        QString artist;
        double duration = 0;
    };
    HttpFetch::Request request(const QUrl& url) const;
    void exactAnswered(const Query& query, const HttpFetch::Reply& reply);
    void searchAnswered(const Query& query, const HttpFetch::Reply& reply);
    void found(const QString& id, const QList<LyricsLine>& lines);
    void failed(const QString& why);
    template <class T>
    void publish(T& field, const T& value);

    HttpFetch& http_;
    QUrl base_;
    bool enabled_ = false;
    QList<LyricsLine> lines_;
    bool loading_ = false;
    QString trackID_;
    bool notFound_ = false;
    bool loadFailed_ = false;
    QHash<QString, QList<LyricsLine>> cache_;
    HttpFetch::Handle task_;
};
