#pragma once

#include "platform/media/NowPlaying.h"
#include "platform/time/Scheduler.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class Clock;
class Lyrics;
class MusicState;

// Follows the desktop's now-playing player into `MusicState`: the track,
// its artwork (drawn once per track), the beat the cat moves to, and the
// shelf panel's music commands. Listens while "setting.music" is on; a
// listener that ends is restarted, unless it ended three times already
// within the minute, when music stays off until the switch changes.
class MusicWatcher final : public QObject {
    Q_OBJECT

public:
    MusicWatcher(NowPlaying& controller, MusicState& music, Lyrics& lyrics, Clock& clock,
                 Scheduler& scheduler, QObject* parent = nullptr);

    // The music row may have appeared, gone or changed its height.
    std::function<void()> onTrackChange;

    // "setting.music": on when absent or not a Boolean.
    static bool enabled();

    void start();
    void stop();
    bool running() const { return running_; }
    // Moves the track to `seconds`, kept between the start and a second
    // before the end; nothing without a duration.
    void seek(double seconds);
    // Brings back a row the user hid.
    void restore();
    // Lyrics on or off, from the row and the settings alike: the current
    // track's words are asked for afresh when switched on, and the row's
    // height follows (`onTrackChange`).
    void toggleLyrics();

    NowPlaying& controller() { return controller_; }

private:
    void applySetting();
    void received(const std::optional<NowPlayingTrack>& track);
    void terminated();
    void setBeat(bool on);
    void clearTrack();
    // Listening is over: no beat, no track, and the row goes.
    void halt();

    NowPlaying& controller_;
    MusicState& music_;
    Lyrics& lyrics_;
    Clock& clock_;
    Scheduler& scheduler_;
    TimerHandle beatTimer_;
    bool running_ = false;
    QList<double> restarts_;
};
