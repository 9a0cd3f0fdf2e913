/*
 * Carries player reports into the shared MusicState and asks for the lyrics of each reported
 * track. Reports enter through received() and the end of the listener through terminated(); both
 * do nothing unless running_ is set. The music setting starts and stops listening, while halt() is
 * the common end for a stop and for giving up on restarts. Methods that can change the row compare
 * showRow() before and after, or call onTrackChange directly.
 */
#include "system/music/MusicWatcher.h"

#include "platform/log/DebugLog.h"
#include "platform/storage/Defaults.h"
#include "platform/time/Clock.h"
#include "shell/CatSettings.h"
#include "system/music/Lyrics.h"
#include "system/music/MusicState.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

const QString musicKey = QStringLiteral("setting.music");
const QString tag = QStringLiteral("music");
constexpr double restartWindow = 60;
constexpr int restartsAllowed = 3;
constexpr double beatInterval = 0.5;
constexpr int artworkSide = 64;

// A reading from a player is only trusted when it is a finite number.
double finiteOr(const std::optional<double>& value, double fallback)
{
    return value && std::isfinite(*value) ? *value : fallback;
}

QImage drawnArtwork(const QImage& artwork)
{
    if (artwork.isNull())
        return {};
    return artwork.scaled(artworkSide, artworkSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

MusicWatcher::MusicWatcher(NowPlaying& controller, MusicState& music, Lyrics& lyrics, Clock& clock,
                           Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , controller_(controller)
    , music_(music)
    , lyrics_(lyrics)
    , clock_(clock)
    , scheduler_(scheduler)
{
    // The callbacks are stored in a controller this object does not own, so they check that the
    // watcher still exists.
    QPointer<MusicWatcher> self(this);
    controller_.onTrack = [self](const std::optional<NowPlayingTrack>& track) {
        if (self)
            self->received(track);
    };
    controller_.onListenerEnded = [self] {
        if (self)
            self->terminated();
    };
    // Only the music switch itself restarts listening: any other write
    // would bring back a listener the restart rule has just given up on.
    connect(&Defaults::standard(), &Defaults::changed, this, [this](const QString& key) {
        if (key == musicKey)
            applySetting();
    });
}

bool MusicWatcher::enabled()
{
    return CatSettings::music();
}

void MusicWatcher::start()
{
    if (running_)
        return;
    running_ = true;
    controller_.start();
    DebugLog::write(tag, QStringLiteral("слушаю"));
}

void MusicWatcher::stop()
{
    if (!running_)
        return;
    controller_.stop();
    halt();
    DebugLog::write(tag, QStringLiteral("остановлено"));
}

void MusicWatcher::halt()
{
    running_ = false;
    setBeat(false);
    // Read before clearTrack(), which makes showRow() false.
    const bool wasShown = music_.showRow();
    clearTrack();
    if (wasShown && onTrackChange)
        onTrackChange();
}

void MusicWatcher::applySetting()
{
    if (!enabled())
        stop();
    else if (!running_)
        start();
}

// The track id and the dismissed id are kept, so a hidden track that comes back paused under the
// same id stays hidden.
void MusicWatcher::clearTrack()
{
    music_.setTitle(QString());
    music_.setArtist(QString());
    music_.setArtwork(QImage());
    music_.setPlaying(false);
    music_.setHasTrack(false);
}

void MusicWatcher::received(const std::optional<NowPlayingTrack>& track)
{
    if (!running_)
        return;
    const bool wasShown = music_.showRow();
    if (!track || !track->title || track->title->isEmpty()) {
        clearTrack();
        setBeat(false);
        if (wasShown && onTrackChange)
            onTrackChange();
        return;
    }

    const QString& id = track->uniqueID;
    // Drawn once per track, or again while the track still has none.
    const QImage artwork = id != music_.trackID() || music_.artwork().isNull() ? drawnArtwork(track->artwork)
                                                                                : music_.artwork();
    music_.setTrackID(id);

    const bool playing = track->playing.value_or(false);
    // Going from not playing to playing brings a hidden row back, whichever track it is. music_
    // still holds the previous playing state here, because setPlaying() comes later.
    if (playing && !music_.playing() && !music_.dismissedID().isEmpty())
        music_.setDismissedID(QString());

    music_.setAlbum(track->album.value_or(QString()));
    // Microseconds become seconds: 215000000 is stored as 215. A missing, non-finite or negative
    // duration becomes 0, meaning unknown.
    music_.setDuration(std::max(0.0, finiteOr(track->duration, 0) / 1e6));
    music_.setElapsed(finiteOr(track->elapsed, 0) / 1e6);
    // Microseconds since the epoch, divided down to milliseconds. Without a usable timestamp the
    // elapsed time counts as measured now.
    music_.setStamp(track->timestamp && std::isfinite(*track->timestamp)
                        ? QDateTime::fromMSecsSinceEpoch(qint64(*track->timestamp / 1000), Qt::UTC)
                        : clock_.now());
    music_.setRate(finiteOr(track->rate, playing ? 1 : 0));
    music_.setTitle(*track->title);
    music_.setArtist(track->artist.value_or(QString()));
    music_.setArtwork(artwork);
    music_.setPlaying(playing);
    music_.setHasTrack(true);
    // Every record: the client knows the track it already holds.
    lyrics_.load(id, *track->title, music_.artist(), music_.album(), music_.duration());

    setBeat(playing);
    if (music_.showRow() != wasShown && onTrackChange)
        onTrackChange();
}

void MusicWatcher::terminated()
{
    if (!running_)
        return;
    const double now = clock_.uptime();
    // Ends at 0, 10 and 20 seconds are each followed by a restart; a fourth at 30 finds three
    // earlier ones and gives up. A fourth at 60 would restart, as the end at 0 has just left the
    // window.
    restarts_.removeIf([now](double end) { return now - end >= restartWindow; });
    const qsizetype earlier = restarts_.size();
    restarts_.append(now);
    if (earlier < restartsAllowed) {
        DebugLog::write(tag, QStringLiteral("процесс завершился — перезапуск"));
        // The controller is started directly because running_ is still true and start() would
        // return at once.
        controller_.start();
        return;
    }
    DebugLog::write(tag, QStringLiteral("процесс падает — выключаю музыку до перезапуска"));
    // Nothing reports on the track any more: its row must not go on playing.
    halt();
}

void MusicWatcher::setBeat(bool on)
{
    if (!on) {
        beatTimer_.cancel();
        music_.setBeat(false);
        return;
    }
    // Each report of a playing track comes through here; keeping the active timer stops frequent
    // reports from restarting the beat's interval.
    if (beatTimer_.isActive())
        return;
    beatTimer_ = scheduler_.every(beatInterval, [this] { music_.setBeat(!music_.beat()); }, 0.05);
}

void MusicWatcher::seek(double seconds)
{
    const double duration = music_.duration();
    if (!(duration > 0))
        return;
    // A track under a second long has no "second before the end": start.
    const double target = std::max(0.0, std::min(duration - 1, std::isnan(seconds) ? 0.0 : seconds));
    // Elapsed time and stamp move together, so position() runs on from the target without waiting
    // for the player's next report.
    music_.setElapsed(target);
    music_.setStamp(clock_.now());
    controller_.setTime(target);
}

void MusicWatcher::restore()
{
    if (music_.dismissedID().isEmpty())
        return;
    music_.setDismissedID(QString());
    if (onTrackChange)
        onTrackChange();
}

void MusicWatcher::toggleLyrics()
{
    lyrics_.setEnabled(!lyrics_.enabled());
    // Forgetting the track first is what lets load() ask for the same id again; when lyrics go
    // off, it also removes the words on show.
    lyrics_.reset();
    if (lyrics_.enabled())
        lyrics_.load(music_.trackID(), music_.title(), music_.artist(), music_.album(), music_.duration());
    if (onTrackChange)
        onTrackChange();
}
