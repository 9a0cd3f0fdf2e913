/*
 * Holds the current track and playback reading, and works out the running position on request.
 * Setters go through publish() and signal `changed`; the beat has its own signal. The position is
 * derived from elapsed_, stamp_ and rate_, so a writer must keep elapsed_ and stamp_ in step.
 */
#include "system/music/MusicState.h"

#include "platform/core/PublishChange.h"

#include <algorithm>
#include <cmath>

MusicState::MusicState(const QDateTime& created, QObject* parent)
    : QObject(parent)
    , stamp_(created)
{
}

template <class T, class U>
void MusicState::publish(T& field, const U& value)
{
    publishChange(*this, &MusicState::changed, field, value);
}

void MusicState::setTitle(const QString& title) { publish(title_, title); }
void MusicState::setArtist(const QString& artist) { publish(artist_, artist); }
void MusicState::setArtwork(const QImage& artwork) { publish(artwork_, artwork); }
void MusicState::setPlaying(bool playing) { publish(playing_, playing); }
void MusicState::setHasTrack(bool hasTrack) { publish(hasTrack_, hasTrack); }
void MusicState::setTrackID(const QString& id) { publish(trackID_, id); }
void MusicState::setDismissedID(const QString& id) { publish(dismissedID_, id); }
void MusicState::setAlbum(const QString& album) { publish(album_, album); }
void MusicState::setDuration(double seconds) { publish(duration_, seconds); }
void MusicState::setElapsed(double seconds) { publish(elapsed_, seconds); }
void MusicState::setStamp(const QDateTime& stamp) { publish(stamp_, stamp); }
void MusicState::setRate(double rate) { publish(rate_, rate); }

void MusicState::setBeat(bool beat)
{
    publishChange(*this, &MusicState::beatChanged, beat_, beat);
}

bool MusicState::showRow() const
{
    // Two empty ids are equal as well, so a track without an id has no row while nothing is
    // dismissed.
    return hasTrack_ && trackID_ != dismissedID_;
}

double MusicState::position(const QDateTime& moment) const
{
    // Written as a negation so that a NaN duration also ends here.
    if (!(duration_ > 0))
        return 0;
    double p = elapsed_;
    if (playing_) {
        // With 30 seconds elapsed and a stamp 10 seconds old, rate 0.5 counts as 1 and gives 40;
        // rate 2 gives 50.
        const double speed = rate_ > 1 ? rate_ : 1;
        p += double(stamp_.msecsTo(moment)) / 1000.0 * speed;
    }
    if (!std::isfinite(p))
        return 0;
    // A moment before the stamp can make the sum negative, hence the lower bound.
    return std::min(std::max(p, 0.0), duration_);
}
