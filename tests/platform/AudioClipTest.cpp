/*
 * Builds small WAV files in memory and checks what AudioClip makes of them: mono 16-bit samples,
 * or nothing when the format cannot be played. raw and int24 turn sample values into frame bytes,
 * and wav puts the headers around them, so a case can bend one part of an otherwise well-formed
 * file.
 */
#include "platform/audio/AudioClip.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A WAV file of the given format around the given frames (raw bytes).
QByteArray wav(int tag, int channels, int rate, int bits, const QByteArray& frames, bool extensible = false,
               const QByteArray& extraChunk = {})
{
    auto u32 = [](quint32 v) {
        QByteArray b(4, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    auto u16 = [](quint16 v) {
        QByteArray b(2, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    QByteArray fmt = u16(quint16(extensible ? 0xFFFE : tag)) + u16(quint16(channels)) + u32(quint32(rate)) +
                     u32(quint32(rate * channels * bits / 8)) + u16(quint16(channels * bits / 8)) +
                     u16(quint16(bits));
    // The extension holds 22 bytes: valid bits (2), channel mask (4) and a 16-byte sub-format
    // whose first two bytes carry the real tag, since the main tag field says 0xFFFE.
    if (extensible)
        fmt += u16(22) + u16(quint16(bits)) + u32(0) + u16(quint16(tag)) + QByteArray(14, 0);
    QByteArray body = QByteArray("WAVE") + QByteArray("fmt ") + u32(quint32(fmt.size())) + fmt + extraChunk +
                      QByteArray("data") + u32(quint32(frames.size())) + frames;
    // Chunks are padded to an even length. The pad byte is left out of the chunk's own size but
    // counts in the RIFF size: 3 bytes of frames are stored as size 3 and take up 4.
    if (frames.size() % 2)
        body += '\0';
    return QByteArray("RIFF") + u32(quint32(body.size())) + body;
}

template <class T> QByteArray raw(std::initializer_list<T> values)
{
    QByteArray b;
    for (T v : values)
        b.append(reinterpret_cast<const char*>(&v), sizeof v);
    return b;
}

// Keeps the first three bytes in memory, the low 24 bits on a little-endian machine: 0x400000
// becomes 00 00 40.
QByteArray int24(std::initializer_list<qint32> values)
{
    QByteArray b;
    for (qint32 v : values)
        b.append(reinterpret_cast<const char*>(&v), 3);
    return b;
}

TEST(AudioClip, ReadsEveryPlainFormatAsMonoSixteenBit)
{
    struct Case {
        const char* name;
        QByteArray file;
        std::vector<std::int16_t> expected;
    };
    // Eight-bit samples are unsigned around 128: 192 gives (192 - 128) * 256 = 16384, and 255
    // gives 32512. Wider integers keep their top 16 bits; floats are scaled by 32768 and held
    // within range, with NaN as silence. Stereo takes the mean: (16384 + 0) / 2 = 8192. The LIST
    // chunk claims 3 bytes, and its pad byte must be skipped to find the data.
    const Case cases[] = {
        {"16-bit", wav(1, 1, 22050, 16, raw<qint16>({0, 16384, -32768, 32767})), {0, 16384, -32768, 32767}},
        {"8-bit", wav(1, 1, 8000, 8, raw<quint8>({128, 192, 0, 255})), {0, 16384, -32768, 32512}},
        {"24-bit",
         wav(1, 1, 48000, 24, int24({0, 0x400000, -0x800000, 0x7FFFFF})),
         {0, 16384, -32768, 32767}},
        {"32-bit", wav(1, 1, 48000, 32, raw<qint32>({0, 0x40000000, INT32_MIN})), {0, 16384, -32768}},
        {"float",
         wav(3, 1, 48000, 32, raw<float>({0.0f, 0.5f, -2.0f, 2.0f, std::nanf("")})),
         {0, 16384, -32768, 32767, 0}},
        {"stereo mixed down", wav(1, 2, 44100, 16, raw<qint16>({16384, 0, -16384, -16384})), {8192, -16384}},
        {"extensible", wav(1, 1, 44100, 16, raw<qint16>({100, -100}), true), {100, -100}},
        {"odd chunk before data",
         wav(1, 1, 44100, 16, raw<qint16>({7}), false, QByteArray("LIST\x03\0\0\0abc\0", 12)),
         {7}},
    };
    for (const Case& c : cases) {
        const auto clip = AudioClip::fromWav(c.file, QStringLiteral("x.wav"));
        ASSERT_TRUE(clip) << c.name;
        EXPECT_EQ(clip->samples(), c.expected) << c.name;
        EXPECT_EQ(clip->path(), QStringLiteral("x.wav"));
    }
    // 16000 bytes are 8000 frames of two bytes, one second at this rate.
    const auto clip = AudioClip::fromWav(wav(1, 1, 8000, 16, QByteArray(16000, 0)));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->sampleRate(), 8000);
    EXPECT_DOUBLE_EQ(clip->duration(), 1.0);
}

TEST(AudioClip, RefusesWhatItCannotPlay)
{
    const QByteArray good = wav(1, 1, 22050, 16, raw<qint16>({1, 2, 3}));
    QByteArray noData = good;
    // The new name is as long as the old one, so the sizes still hold and just the data chunk is
    // missing.
    noData.replace("data", "junk");
    // Six bytes of frames lose one: two whole frames and a stray byte are left, so 1 and 2 stay
    // and 3 goes.
    QByteArray truncated = good;
    truncated.chop(1); // the data chunk claims more than the file holds: keep the whole frames there are
    const auto kept = AudioClip::fromWav(truncated);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->samples(), (std::vector<std::int16_t>{1, 2}));

    struct Case {
        const char* name;
        QByteArray file;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"not RIFF", QByteArray("ID3\x04 some mp3 bytes here")},
        {"no data chunk", noData},
        {"compressed", wav(2, 1, 22050, 4, QByteArray(8, 1))},
        {"no channels", wav(1, 0, 22050, 16, QByteArray(8, 1))},
        {"no frames", wav(1, 1, 22050, 16, QByteArray())},
        {"absurd rate", wav(1, 1, 5, 16, QByteArray(8, 1))},
        {"12-bit", wav(1, 1, 22050, 12, QByteArray(8, 1))},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(AudioClip::fromWav(c.file)) << c.name;
    EXPECT_FALSE(AudioClip::read(QStringLiteral("/nonexistent/sound.wav")));
}

} // namespace
