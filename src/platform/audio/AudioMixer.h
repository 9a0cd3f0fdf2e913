#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class AudioClip;

// Sums the playing voices into one mono stream at the output's rate. Each
// voice is read with linear interpolation, so clips of any rate mix in, and
// a change of volume is spread over one block so it never clicks. Not
// thread-safe: the output guards it and its voices with one lock, since the
// sound server's thread pulls the mix while the main thread starts voices.
class AudioMixer {
public:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0; // in the clip's samples
        double volume = 1;   // wanted
        double applied = 1;  // reached at the end of the last block
        bool looping = false;
        bool playing = false;
    };

    explicit AudioMixer(int outputRate)
        : rate_(outputRate)
    {
    }

    int rate() const { return rate_; }
    // Plays the voice from the start; it stays in the mix until it ends or stops.
    void start(const std::shared_ptr<Voice>& voice);
    // Writes `frames` mono samples in [-1, 1] (clamped).
    void render(float* out, int frames);
    bool idle() const { return active_.empty(); }
    // Ends every voice, as when the device goes away.
    void stopAll();

private:
    int rate_;
    std::vector<std::shared_ptr<Voice>> active_;
};
