#include "platform/linux/PulseAudioOutput.h"

#include "platform/audio/AudioClip.h"
#include "support/LogCapture.h"
#include "support/PrivatePulseServer.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// Waits for the sound server's thread to bring about `done`, looking now and
// then: a tight loop would keep taking the output's lock (`streaming` and the
// voices take it) from libpulse's thread, and a processor from the server.
// The bound is generous for a loaded machine; only a fault reaches it.
bool eventually(const std::function<bool()>& done, int ms = 30'000)
{
    return QTest::qWaitFor(done, ms);
}

// Whether the stream opens for a voice that plays; a voice that falls silent
// first (the server refused it) ends the wait at once.
::testing::AssertionResult opens(const PulseAudioOutput& output, const AudioVoice& voice)
{
    eventually([&] { return output.streaming() || !voice.isPlaying(); });
    if (output.streaming())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (voice.isPlaying() ? "no stream in time" : "the voice fell silent");
}

// A 441 Hz tone of `seconds` at 22.05 kHz, loud enough to find in a recording.
std::shared_ptr<const AudioClip> tone(double seconds)
{
    std::vector<std::int16_t> samples(std::size_t(seconds * 22050));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(std::lround(20000 * std::sin(2 * M_PI * double(i) / 50)));
    return std::make_shared<const AudioClip>(QStringLiteral("tone.wav"), 22050, std::move(samples));
}

struct PulseAudioOutputTest : ::testing::Test {
    PrivatePulseServer server{{QStringLiteral("module-null-sink sink_name=speakers")}};

    void SetUp() override
    {
        if (server.address().isEmpty())
            GTEST_SKIP() << server.why().toStdString();
    }

    int streams()
    {
        QByteArray listed;
        EXPECT_EQ(server.pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")},
                               &listed),
                  QString());
        return int(listed.count('\n'));
    }

    // Listens to what the output plays, stretch by stretch of `ms`, until
    // the loudest sample of one stretch (16-bit) is what `wanted` waits for;
    // that loudest, or of the last stretch heard when none was by the
    // deadline. A stream just opened may play silence first, and a busy
    // machine starts the recorder late: what is waited for is the sound,
    // not a time.
    int listenUntil(const std::function<bool(int loudest)>& wanted, int ms = 300)
    {
        QProcess recorder;
        recorder.setProcessEnvironment(server.toolEnvironment());
        const qsizetype stretch = 8 * ms * 2;
        QByteArray heard;
        int loudest = -1;
        const QDeadlineTimer deadline(30'000);
        while (!deadline.hasExpired()) {
            // Started again should it end early; small fragments, so what
            // plays is heard as it plays.
            if (recorder.state() == QProcess::NotRunning)
                recorder.start(QStringLiteral("parec"),
                               {QStringLiteral("--device=speakers.monitor"), QStringLiteral("--raw"),
                                QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                                QStringLiteral("--rate=8000"), QStringLiteral("--latency-msec=50")});
            recorder.waitForReadyRead(100);
            heard += recorder.readAllStandardOutput();
            if (heard.size() < stretch)
                continue;
            loudest = 0;
            for (qsizetype i = 0; i + 1 < stretch; i += 2) {
                std::int16_t sample;
                std::memcpy(&sample, heard.constData() + i, 2);
                loudest = std::max(loudest, std::abs(int(sample)));
            }
            heard.remove(0, stretch);
            if (wanted(loudest))
                break;
        }
        recorder.kill();
        recorder.waitForFinished();
        return loudest;
    }
};

TEST_F(PulseAudioOutputTest, AVoiceIsHeardToItsEndAndTheStreamClosesAfterTheQuiet)
{
    PulseAudioOutput output(server.address());
    auto voice = output.voice(tone(0.3));
    EXPECT_FALSE(output.streaming()) << "nothing is opened before the first sound";
    EXPECT_EQ(streams(), 0);

    QElapsedTimer played;
    played.start();
    voice->play(false);
    EXPECT_TRUE(voice->isPlaying());
    ASSERT_TRUE(opens(output, *voice));
    EXPECT_EQ(streams(), 1);
    ASSERT_TRUE(eventually([&] { return !voice->isPlaying(); })) << "a single play ends";
    EXPECT_GE(played.elapsed(), 300) << "ended before the clip could be heard";

    QElapsedTimer quiet;
    quiet.start();
    ASSERT_TRUE(eventually([&] { return !output.streaming(); }));
    EXPECT_GE(quiet.elapsed(), 2500) << "closed before a few quiet seconds";
    EXPECT_EQ(streams(), 0);
}

TEST_F(PulseAudioOutputTest, WhatPlaysIsWhatTheOutputHearsAtTheVoicesVolume)
{
    PulseAudioOutput output(server.address());
    auto voice = output.voice(tone(0.5));
    voice->play(true);
    ASSERT_TRUE(opens(output, *voice));
    // Its peaks, give or take the server's resampling.
    const auto full = [](int loudest) { return std::abs(loudest - 20000) <= 1500; };
    const int heardFull = listenUntil(full);
    EXPECT_TRUE(full(heardFull)) << "the tone at full volume: loudest heard " << heardFull;
    voice->setVolume(0.25);
    EXPECT_DOUBLE_EQ(voice->volume(), 0.25);
    // Once past what the server had buffered at full volume.
    const auto quarter = [](int loudest) { return std::abs(loudest - 5000) <= 500; };
    const int heardQuarter = listenUntil(quarter);
    EXPECT_TRUE(quarter(heardQuarter)) << "the tone at a quarter: loudest heard " << heardQuarter;
    voice->stop();
    EXPECT_FALSE(voice->isPlaying());
    const auto silent = [](int loudest) { return loudest >= 0 && loudest < 50; };
    const int heardStopped = listenUntil(silent);
    EXPECT_TRUE(silent(heardStopped)) << "a stopped voice is silent: loudest heard " << heardStopped;
}

TEST_F(PulseAudioOutputTest, AServerThatGoesAwaySilencesTheVoicesAndIsSaidOnce)
{
    LogCapture log;
    PulseAudioOutput output(server.address());
    auto voice = output.voice(tone(0.5));
    voice->play(true);
    ASSERT_TRUE(opens(output, *voice));
    server.stop();
    ASSERT_TRUE(eventually([&] { return !voice->isPlaying(); }));
    EXPECT_FALSE(output.streaming());
    voice->play(true);
    ASSERT_TRUE(eventually([&] { return !voice->isPlaying(); })) << "no server to play on";
    const QStringList lines = log.lines(QStringLiteral("audio"));
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("вывод звука прервался: "))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("нет устройства вывода — звуки молчат"));
}

TEST(PulseAudioOutputWithoutServer, VoicesFallSilentAndTheLogSaysSoOnce)
{
    LogCapture log;
    PulseAudioOutput output("unix:/nonexistent/pulse/native");
    auto a = output.voice(tone(0.1));
    auto b = output.voice(tone(0.1));
    a->play(false);
    b->play(true);
    ASSERT_TRUE(eventually([&] { return !a->isPlaying() && !b->isPlaying(); }));
    a->play(false);
    ASSERT_TRUE(eventually([&] { return !a->isPlaying(); }));
    EXPECT_FALSE(output.streaming());
    EXPECT_EQ(log.lines(QStringLiteral("audio")),
              QStringList{QStringLiteral("нет устройства вывода — звуки молчат")});
    // Volumes are still kept, for when there is a server.
    a->setVolume(0.4);
    EXPECT_DOUBLE_EQ(a->volume(), 0.4);
}

} // namespace
