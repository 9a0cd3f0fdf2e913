#pragma once

#include "platform/time/Scheduler.h"

#include <QString>

#include <functional>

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
    // Fades to silence and stops 0.05 s after the fade ends, unless the voice
    // is played, faded or given a volume again before then.
    void fadeOut(double seconds);

private:
    void fade(double target, double seconds, std::function<void()> then);

    std::shared_ptr<const AudioClip> clip_;
    std::unique_ptr<AudioVoice> voice_;
    Scheduler& scheduler_;
    TimerHandle fade_;
};
