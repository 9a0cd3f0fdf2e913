#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A mono buffer of samples in [-1, 1] at a fixed rate.
struct Wave {
    int rate = 32000;
    std::vector<float> samples;

    Wave() = default;
    Wave(int rate, double seconds);

    std::size_t size() const { return samples.size(); }
    double seconds() const { return double(samples.size()) / rate; }
    std::size_t index(double seconds) const { return std::size_t(seconds * rate + 0.5); }

    // Mixes `other` in, starting at `start` seconds; the buffer grows to fit.
    void mix(const Wave& other, double start, double gain = 1.0);
    // Mixes `other` in as if this buffer were a loop: samples past the end
    // wrap round to the start.
    void mixLooped(const Wave& other, std::size_t start, double gain = 1.0);
    // Scales so that the loudest sample reaches `peak`.
    void normalise(double peak);
    // Rounds the very ends off so a one-shot starts and stops without a click.
    void softenEnds(double seconds = 0.004);
    // For a loop: starts it up to `seconds` earlier, at the sample where the
    // step from the last sample to the first is smallest, so the seam is as
    // smooth as any other pair of samples.
    void smoothSeam(double seconds = 0.005);
    // Writes 16-bit PCM; false when the file could not be written.
    bool writeWav(const std::string& path) const;
};
