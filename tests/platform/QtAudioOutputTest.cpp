/*
 * Checks the two parts of the Qt output that need no sound hardware: what voices do when there is
 * no device, and how the mono float mix is turned into the bytes of a device's sample format.
 */
#include "platform/audio/QtAudioOutput.h"

#include "platform/audio/AudioClip.h"
#include "support/LogCapture.h"

#include <QAudioDevice>
#include <QAudioFormat>

#include <gtest/gtest.h>

namespace {

TEST(QtAudioOutput, WithoutADeviceItSaysSoOnceAndStaysSilent)
{
    LogCapture log;
    // A default-constructed QAudioDevice is Qt's null device, so the result does not depend on the
    // machine's hardware.
    QtAudioOutput output{QAudioDevice()};
    auto clip =
        std::make_shared<const AudioClip>(QStringLiteral("x.wav"), 22050, std::vector<std::int16_t>(100, 0));
    auto a = output.voice(clip);
    auto b = output.voice(clip);
    a->play(false);
    b->play(true);
    a->play(false);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    EXPECT_EQ(log.lines(QStringLiteral("audio")),
              QStringList{QStringLiteral("нет устройства вывода — звуки молчат")});
    // Volumes are still kept, for when there is a device.
    a->setVolume(0.4);
    EXPECT_DOUBLE_EQ(a->volume(), 0.4);
}

} // namespace

namespace {

TEST(QtAudioOutput, EncodesTheMixForEverySampleFormatOnEveryChannel)
{
    const float mono[] = {0.0f, 1.0f, -1.0f};
    auto encoded = [&](QAudioFormat::SampleFormat sampleFormat, int channels) {
        QAudioFormat format;
        format.setSampleRate(48000);
        format.setChannelCount(channels);
        format.setSampleFormat(sampleFormat);
        // The filler is there to expose bytes that encode leaves unwritten. For 16-bit stereo the
        // buffer is 3 frames * 2 channels * 2 bytes = 12 bytes.
        QByteArray out(format.bytesForFrames(3), '\x55');
        QtAudioOutput::encode(mono, 3, format, out.data());
        return out;
    };
    auto bytes = [](auto... values) {
        QByteArray b;
        (b.append(reinterpret_cast<const char*>(&values), sizeof values), ...);
        return b;
    };
    // Each mono sample is repeated for both channels. The scale is the same both ways, so -1.0
    // becomes -32767 and not -32768.
    EXPECT_EQ(encoded(QAudioFormat::Int16, 2),
              bytes(qint16(0), qint16(0), qint16(32767), qint16(32767), qint16(-32767), qint16(-32767)));
    EXPECT_EQ(encoded(QAudioFormat::Float, 1), bytes(0.0f, 1.0f, -1.0f));
    // Unsigned samples are centred on 128: 128 + 127 = 255 and 128 - 127 = 1.
    EXPECT_EQ(encoded(QAudioFormat::UInt8, 1), bytes(quint8(128), quint8(255), quint8(1)));
    // A float cannot hold 2147483647 and rounds it to 2147483648, which no longer fits a qint32;
    // full scale must still come out exact.
    EXPECT_EQ(encoded(QAudioFormat::Int32, 1), bytes(qint32(0), qint32(2147483647), qint32(-2147483647)));
}

} // namespace
