#include "platform/audio/QtAudioOutput.h"

#include "platform/audio/AudioClip.h"
#include "support/LogCapture.h"

#include <QAudioDevice>

#include <gtest/gtest.h>

namespace {

TEST(QtAudioOutput, WithoutADeviceItSaysSoOnceAndStaysSilent)
{
    LogCapture log;
    QtAudioOutput output{QAudioDevice()};
    auto clip = std::make_shared<const AudioClip>(QStringLiteral("x.wav"), 22050, std::vector<std::int16_t>(100, 0));
    auto a = output.voice(clip);
    auto b = output.voice(clip);
    a->play(false);
    b->play(true);
    a->play(false);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    EXPECT_EQ(log.lines(QStringLiteral("audio")), QStringList{QStringLiteral("нет устройства вывода — звуки молчат")});
    // Volumes are still kept, for when there is a device.
    a->setVolume(0.4);
    EXPECT_DOUBLE_EQ(a->volume(), 0.4);
}

} // namespace
