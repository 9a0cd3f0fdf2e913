/*
 * Turns the bytes of a WAV file into mono 16-bit samples. read() loads the file and hands it to
 * fromWav(), which walks the chunks to find the format and the sound data, checks the format, then
 * decodes each frame through sampleAt() and averages its channels. Failures along the way give a
 * null pointer.
 */
#include "platform/audio/AudioClip.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// Little-endian: starts at the last byte and shifts upward, so the bytes 34 12 (hex) give 0x1234.
// The cast to unsigned keeps bytes above 127 from spreading their sign bits over the result.
std::uint32_t le(const char* p, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | std::uint8_t(p[i]);
    return v;
}

struct Format {
    int tag = 0; // 1 integer PCM, 3 float, 0xFFFE extensible
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

// One sample of the given format as a value in [-1, 1].
double sampleAt(const char* p, const Format& f)
{
    switch (f.bits) {
    // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 gives about 0.992.
    case 8:
        return (double(std::uint8_t(*p)) - 128) / 128;
    case 16:
        return double(std::int16_t(le(p, 2))) / 32768;
    case 24: {
        // Moves the 24-bit sign into the top bit, then shifts back with the sign kept: 0xFFFFFF
        // becomes -1, not 16777215.
        std::int32_t v = std::int32_t(le(p, 3) << 8) >> 8;
        return double(v) / 8388608;
    }
    case 32:
        if (f.tag == 3) {
            float v;
            const std::uint32_t bits = le(p, 4);
            std::memcpy(&v, &bits, 4);
            // A NaN or infinity would spoil the sum of its whole frame, so it counts as silence.
            return std::isfinite(v) ? double(v) : 0.0;
        }
        return double(std::int32_t(le(p, 4))) / 2147483648.0;
    }
    return 0;
}

} // namespace

AudioClip::AudioClip(QString path, int sampleRate, std::vector<std::int16_t> samples)
    : path_(std::move(path))
    , sampleRate_(sampleRate)
    , samples_(std::move(samples))
{
}

std::shared_ptr<const AudioClip> AudioClip::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return fromWav(file.readAll(), path);
}

std::shared_ptr<const AudioClip> AudioClip::fromWav(const QByteArray& bytes, const QString& path)
{
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return nullptr;

    std::optional<Format> format;
    const char* pcm = nullptr;
    qsizetype pcmBytes = 0;
    for (qsizetype at = 12; at + 8 <= size;) {
        const qsizetype length = le(data + at + 4, 4);
        const char* body = data + at + 8;
        // A chunk may claim more bytes than the file holds; reads stay within what is there.
        const qsizetype available = std::min<qsizetype>(length, size - at - 8);
        if (std::memcmp(data + at, "fmt ", 4) == 0 && available >= 16) {
            Format f{int(le(body, 2)), int(le(body + 2, 2)), int(le(body + 4, 4)), int(le(body + 14, 2))};
            if (f.tag == 0xFFFE && available >= 26)
                f.tag = int(le(body + 24, 2)); // the sub-format's first two bytes are the plain tag
            format = f;
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            pcm = body;
            pcmBytes = available; // a truncated file keeps what it has
        }
        // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14. Decoding
        // waits for the end of the walk, so the order of the two chunks does not matter.
        at += 8 + length + (length & 1);
    }
    if (!format || !pcm)
        return nullptr;
    const Format& f = *format;
    const bool supported = (f.tag == 1 && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)) ||
                           (f.tag == 3 && f.bits == 32);
    if (!supported || f.channels < 1 || f.rate < 1000 || f.rate > 384000)
        return nullptr;

    const int frameBytes = f.channels * f.bits / 8;
    // An incomplete last frame is dropped: 10 bytes of 16-bit stereo make 2 frames.
    const qsizetype frames = pcmBytes / frameBytes;
    if (frames == 0)
        return nullptr;
    std::vector<std::int16_t> samples(std::size_t(frames), 0);
    for (qsizetype i = 0; i < frames; ++i) {
        double sum = 0;
        for (int c = 0; c < f.channels; ++c)
            sum += sampleAt(pcm + i * frameBytes + c * f.bits / 8, f);
        // Stereo values 0.5 and -0.25 average to 0.125 and store 4096. Full scale would give
        // 32768, one more than 16 bits hold, and float input may lie beyond 1, so the result is
        // clamped.
        samples[std::size_t(i)] =
            std::int16_t(std::clamp(std::lround(sum / f.channels * 32768), -32768L, 32767L));
    }
    return std::make_shared<const AudioClip>(path, f.rate, std::move(samples));
}
