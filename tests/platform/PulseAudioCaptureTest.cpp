#include "platform/linux/PulseAudioCapture.h"

#include "platform/audio/AudioClip.h"
#include "platform/linux/PulseAudioOutput.h"
#include "support/PrivatePulseServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>

namespace {

// Generous for a loaded machine; only a fault reaches it.
constexpr int patienceMs = 30'000;

// A 441 Hz tone at 22.05 kHz, at about 0.6 of full scale.
std::shared_ptr<const AudioClip> tone(double seconds)
{
    std::vector<std::int16_t> samples(std::size_t(seconds * 22050));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(std::lround(20000 * std::sin(2 * M_PI * double(i) / 50)));
    return std::make_shared<const AudioClip>(QStringLiteral("tone.wav"), 22050, std::move(samples));
}

// Everything the capture handed over, with the thread it came on.
struct Heard {
    std::vector<float> samples;
    bool offMainThread = false;

    std::function<void(const std::vector<float>&)> taker()
    {
        return [this](const std::vector<float>& chunk) {
            offMainThread = offMainThread || QThread::currentThread() != qApp->thread();
            samples.insert(samples.end(), chunk.begin(), chunk.end());
        };
    }
    float loudest() const
    {
        float most = 0;
        for (float value : samples)
            most = std::max(most, std::abs(value));
        return most;
    }
};

TEST(PulseAudioCapture, AnInputIsOnlyARealSourceNotAnOutputsMonitor)
{
    struct Case {
        const char* name;
        QStringList modules;
        bool present;
    };
    const Case cases[] = {
        {"an output alone", {QStringLiteral("module-null-sink sink_name=speakers")}, false},
        {"a microphone",
         {QStringLiteral("module-null-sink sink_name=speakers"), QStringLiteral("module-null-source source_name=mic")},
         true},
    };
    for (const Case& c : cases) {
        PrivatePulseServer server(c.modules);
        if (server.address().isEmpty())
            GTEST_SKIP() << server.why().toStdString();
        EXPECT_EQ(PulseAudioCapture::inputPresent(server.address()), c.present) << c.name;
    }
}

TEST(PulseAudioCapture, AServerThatIsGoneOrSilentHasNoInputAndRefusesARecording)
{
    PrivatePulseServer server({QStringLiteral("module-null-source source_name=mic")});
    if (server.address().isEmpty())
        GTEST_SKIP() << server.why().toStdString();
    // Stopped, it takes the connection and never answers: the question has a limit.
    server.signal(SIGSTOP);
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(PulseAudioCapture::inputPresent(server.address()));
    EXPECT_LT(waited.elapsed(), 5000);
    server.signal(SIGCONT);

    server.stop();
    PulseAudioCapture capture(server.address());
    Heard heard;
    EXPECT_EQ(capture.start(16000, heard.taker()), QStringLiteral("нет устройства ввода"));
    EXPECT_FALSE(capture.running());
}

TEST(PulseAudioCapture, OnlyTheMonitorOfAnOutputIsNoMicrophone)
{
    PrivatePulseServer server({QStringLiteral("module-null-sink sink_name=speakers")});
    if (server.address().isEmpty())
        GTEST_SKIP() << server.why().toStdString();
    ASSERT_EQ(server.pactl({QStringLiteral("set-default-source"), QStringLiteral("speakers.monitor")}), QString());
    PulseAudioCapture capture(server.address());
    Heard heard;
    EXPECT_EQ(capture.start(16000, heard.taker()), QStringLiteral("нет устройства ввода"));
    EXPECT_FALSE(capture.running());
}

TEST(PulseAudioCapture, RecordsWhatTheInputHearsAsMonoSamplesOnTheMainThreadUntilStopped)
{
    // The microphone hears what the output plays.
    PrivatePulseServer server({QStringLiteral("module-null-sink sink_name=speakers"),
                               QStringLiteral("module-remap-source source_name=mic master=speakers.monitor")});
    if (server.address().isEmpty())
        GTEST_SKIP() << server.why().toStdString();
    ASSERT_EQ(server.pactl({QStringLiteral("set-default-source"), QStringLiteral("mic")}), QString());
    PulseAudioOutput output(server.address());
    PulseAudioCapture capture(server.address());
    Heard heard;
    ASSERT_EQ(capture.start(16000, heard.taker()), std::nullopt);
    EXPECT_TRUE(capture.running());

    const auto voice = output.voice(tone(30));
    voice->play(false);
    // The tone at 0.6 of full scale, as floats in [-1, 1].
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.loudest() > 0.3f; }, patienceMs))
        << "loudest " << heard.loudest() << " in " << heard.samples.size() << " samples";
    EXPECT_LE(heard.loudest(), 1.0f);
    EXPECT_FALSE(heard.offMainThread);

    capture.stop();
    EXPECT_FALSE(capture.running());
    const std::size_t kept = heard.samples.size();
    // Chunks read before the stop but not yet delivered are dropped with it.
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.samples.size(), kept);
    voice->stop();
}

} // namespace
