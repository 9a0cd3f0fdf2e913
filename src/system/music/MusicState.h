#pragma once

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>

// The track the desktop is playing now. The music watcher is its only
// regular writer; the music row, the shelf panel and the cat read it. Every
// setter emits only on a real change: `changed` for the track's fields,
// `beatChanged` for the beat (it flips twice a second, and only the cat
// follows it). The running position is never pushed: readers ask
// `position(at)` when they draw.
class MusicState final : public QObject {
    Q_OBJECT

public:
    // `created` is the stamp until the first position arrives.
    explicit MusicState(const QDateTime& created, QObject* parent = nullptr);

    const QString& title() const { return title_; }
    const QString& artist() const { return artist_; }
    // Drawn to 64 × 64 by the watcher; null when the track has none.
    const QImage& artwork() const { return artwork_; }
    bool playing() const { return playing_; }
    bool hasTrack() const { return hasTrack_; }
    bool beat() const { return beat_; }
    const QString& trackID() const { return trackID_; }
    // The track whose row the user hid; empty when no row is hidden.
    const QString& dismissedID() const { return dismissedID_; }
    const QString& album() const { return album_; }
    // Seconds; 0 when unknown.
    double duration() const { return duration_; }
    // The position in seconds as it was at `stamp`.
    double elapsed() const { return elapsed_; }
    const QDateTime& stamp() const { return stamp_; }
    double rate() const { return rate_; }

    void setTitle(const QString& title);
    void setArtist(const QString& artist);
    void setArtwork(const QImage& artwork);
    void setPlaying(bool playing);
    void setHasTrack(bool hasTrack);
    void setBeat(bool beat);
    void setTrackID(const QString& id);
    void setDismissedID(const QString& id);
    void setAlbum(const QString& album);
    void setDuration(double seconds);
    void setElapsed(double seconds);
    void setStamp(const QDateTime& stamp);
    void setRate(double rate);

    // A track is known and the user has not hidden its row.
    bool showRow() const;
    // The playback position at `moment`, within 0 … duration. Playing, it
    // runs at least one second per second (players report rate 0 or a slow
    // rate around a seek), faster when the rate is above 1.
    double position(const QDateTime& moment) const;

Q_SIGNALS:
    void changed();
    void beatChanged();

private:
    template <class T, class U>
    void publish(T& field, const U& value);

    QString title_;
    QString artist_;
    QImage artwork_;
    bool playing_ = false;
    bool hasTrack_ = false;
    bool beat_ = false;
    QString trackID_;
    QString dismissedID_;
    QString album_;
    double duration_ = 0;
    double elapsed_ = 0;
    QDateTime stamp_;
    double rate_ = 0;
};
