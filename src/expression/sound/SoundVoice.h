#pragma once

#include "platform/time/Scheduler.h"

#include <QString>

#include <memory>

class AudioClip;
class AudioOutput;
class AudioVoice;

// One prepared sound file: its voice on the output, and volume fades run in
// small steps on the scheduler. Any direct change of volume, a new play or a
// stop ends a fade under way.
class SoundVoice {
public:
    SoundVoice(std::shared_ptr<const AudioClip> clip, AudioOutput& output, Scheduler& scheduler);
    ~SoundVoice();
    SoundVoice(const SoundVoice&) = delete;
    SoundVoice& operator=(const SoundVoice&) = delete;

    const QString& path() const;
    double duration() const;

    // From the start, at `volume`.
    void play(double volume, bool looping = false);
    void stop();
    bool isPlaying() const;
    void setVolume(double volume);
    double volume() const;
    // Moves the volume to `target` over `seconds`, ending exactly on it.
    void fade(double target, double seconds);

private:
    std::shared_ptr<const AudioClip> clip_;
    std::unique_ptr<AudioVoice> voice_;
    Scheduler& scheduler_;
    TimerHandle fade_;
};
