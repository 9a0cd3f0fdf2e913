/*
 * What the watcher asks only raises a counter or is appended to `times`, while `send` and `end`
 * drive the other direction, through the callbacks the watcher set.
 */
#pragma once

#include "platform/media/NowPlaying.h"

#include <QList>

// A now-playing source the test feeds; what the watcher asks is counted.
class FakeNowPlaying final : public NowPlaying {
public:
    void start() override { ++starts; }
    void stop() override { ++stops; }
    void togglePlayPause() override { ++toggles; }
    void nextTrack() override { ++nexts; }
    void previousTrack() override { ++previouses; }
    void setTime(double seconds) override { times.append(seconds); }

    void send(const std::optional<NowPlayingTrack>& track)
    {
        // With no callback set the track is dropped, not kept for later.
        if (onTrack)
            onTrack(track);
    }
    void end()
    {
        if (onListenerEnded)
            onListenerEnded();
    }

    int starts = 0;
    int stops = 0;
    int toggles = 0;
    int nexts = 0;
    int previouses = 0;
    QList<double> times;
};
