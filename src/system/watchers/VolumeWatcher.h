#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <limits>

class Clock;
class SoundServer;

// Tells the hub that the default output's volume was turned all the way up
// or that it was muted: only on the step into that state, at most once every
// 20 s for both together. Follows the "volume" switch; never stopped.
class VolumeWatcher final : public QObject {
    Q_OBJECT
public:
    VolumeWatcher(SoundServer& sound, Clock& clock, QObject* parent = nullptr);

    std::function<void()> onMax;
    std::function<void()> onMute;

    void start();

    static constexpr double spacing = 20;
    // A volume at least this loud is at the top.
    static constexpr double top = 0.999;

private:
    // Follows the default output: its values are taken as they are, silently.
    void attach();
    void check();

    SoundServer& sound_;
    Clock& clock_;
    QString device_;
    double lastVolume_ = -1; // -1: not read
    bool lastMuted_ = false;
    double lastSaid_ = -std::numeric_limits<double>::infinity();
    bool started_ = false;
};
