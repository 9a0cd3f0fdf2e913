#pragma once

#include <memory>

class AudioClip;

// One prepared sound on an output: it can be started, stopped and made
// louder or softer. A voice is used on the main thread only.
class AudioVoice {
public:
    virtual ~AudioVoice() = default;

    // Plays from the start, once or looping; a voice already playing restarts.
    virtual void play(bool looping) = 0;
    virtual void stop() = 0;
    // False once a single play has reached its end, or after stop().
    virtual bool isPlaying() const = 0;
    // From 0 to 1. The output moves to a new volume smoothly, without a click.
    virtual void setVolume(double volume) = 0;
    virtual double volume() const = 0;
};

// Where sounds are heard. With no audio device the output says so once in
// the log and its voices stay silent; callers need not care.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    virtual std::unique_ptr<AudioVoice> voice(std::shared_ptr<const AudioClip> clip) = 0;
};
