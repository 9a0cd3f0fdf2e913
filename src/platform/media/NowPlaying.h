#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

// One reading of what the desktop plays now. A field the player did not give
// (or gave in the wrong type) is absent.
struct NowPlayingTrack {
    std::optional<QString> title;
    std::optional<QString> artist;
    std::optional<QString> album;
    std::optional<bool> playing;
    // Microseconds.
    std::optional<double> duration;
    std::optional<double> elapsed;
    // Microseconds since 1970: when `elapsed` held; absent means on receipt.
    std::optional<double> timestamp;
    std::optional<double> rate;
    QImage artwork;
    // Tells tracks apart, also where players repeat one track id.
    QString uniqueID;
};

// The desktop's now-playing players (MPRIS on Linux). Both callbacks run on
// the main thread and only while listening.
class NowPlaying {
public:
    virtual ~NowPlaying() = default;

    // The current track, or none when nothing plays.
    std::function<void(const std::optional<NowPlayingTrack>&)> onTrack;
    // Listening ended without `stop` (the session bus went away).
    std::function<void()> onListenerEnded;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void togglePlayPause() = 0;
    virtual void nextTrack() = 0;
    virtual void previousTrack() = 0;
    virtual void setTime(double seconds) = 0;
};
