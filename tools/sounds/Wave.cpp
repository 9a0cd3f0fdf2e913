/*
 * Builds, shapes and saves mono float buffers. Times in seconds become sample positions through
 * index(), which rounds to the nearest sample. Both mixing methods add without clamping, so sums
 * may leave [-1, 1] until normalise() scales them or writeWav() clips them.
 */
#include "Wave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

Wave::Wave(int rate, double seconds)
    : rate(rate)
    , samples(std::size_t(std::max(0.0, seconds) * rate + 0.5), 0.0f)
{
}

void Wave::mix(const Wave& other, double start, double gain)
{
    const std::size_t first = index(start);
    if (samples.size() < first + other.size())
        samples.resize(first + other.size(), 0.0f);
    for (std::size_t i = 0; i < other.size(); ++i)
        samples[first + i] += float(other.samples[i] * gain);
}

void Wave::mixLooped(const Wave& other, std::size_t start, double gain)
{
    if (samples.empty())
        return;
    // The modulo wraps the tail: in a 10-sample loop with start 8, sample 3 of `other` lands on
    // index 1.
    for (std::size_t i = 0; i < other.size(); ++i)
        samples[(start + i) % samples.size()] += float(other.samples[i] * gain);
}

void Wave::normalise(double peak)
{
    float loudest = 0;
    for (float s : samples)
        loudest = std::max(loudest, std::fabs(s));
    // A silent or empty buffer stops here, before the division by zero.
    if (loudest <= 0)
        return;
    const float scale = float(peak / loudest);
    for (float& s : samples)
        s *= scale;
}

void Wave::softenEnds(double seconds)
{
    // Capping at half the length keeps the two fades from overlapping. When n is 0 the loop never
    // runs, so nothing divides by it.
    const std::size_t n = std::min(samples.size() / 2, index(seconds));
    for (std::size_t i = 0; i < n; ++i) {
        const float g = float(0.5 - 0.5 * std::cos(M_PI * double(i) / double(n)));
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

void Wave::smoothSeam(double seconds)
{
    const std::size_t n = samples.size();
    if (n < 2)
        return;
    std::size_t best = 0;
    float bestStep = std::fabs(samples[0] - samples[n - 1]);
    // Stopping at n - 1 keeps start at 1 or more, so start - 1 stays in range.
    for (std::size_t back = 1; back <= std::min(n - 1, index(seconds)); ++back) {
        const std::size_t start = n - back;
        const float step = std::fabs(samples[start] - samples[start - 1]);
        if (step < bestStep) {
            bestStep = step;
            best = start;
        }
    }
    std::rotate(samples.begin(), samples.begin() + std::ptrdiff_t(best), samples.end());
}

namespace {

void put(std::ofstream& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(char((value >> (8 * i)) & 0xFF));
}

} // namespace

bool Wave::writeWav(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    // The size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data
    // header, then the samples.
    put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4);
    put(out, 1, 2); // PCM
    put(out, 1, 2); // mono
    put(out, std::uint32_t(rate), 4);
    put(out, std::uint32_t(rate * 2), 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out.write("data", 4);
    put(out, dataBytes, 4);
    for (float s : samples) {
        // Clamping first keeps the value within 16 bits: 1.5 is written as 32767, not wrapped to a
        // negative number.
        const long v = std::lround(std::clamp(double(s), -1.0, 1.0) * 32767.0);
        put(out, std::uint32_t(std::int16_t(v)) & 0xFFFF, 2);
    }
    return bool(out);
}
