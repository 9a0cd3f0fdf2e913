/*
 * Checks the mixing of several voices into one float buffer, with the expected samples worked out
 * by hand. Samples are 16 bits wide and come out divided by 32768, so 16384 gives 0.5 unless the
 * volume scales it. Each test builds voices, starts them on a mixer of its own and renders blocks,
 * keeping its own pointer to a voice where it reads the playing flag afterwards.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::shared_ptr<AudioMixer::Voice> voice(std::vector<std::int16_t> samples, int rate = 100,
                                         bool looping = false)
{
    auto v = std::make_shared<AudioMixer::Voice>();
    v->clip = std::make_shared<const AudioClip>(QString(), rate, std::move(samples));
    v->looping = looping;
    return v;
}

std::vector<float> render(AudioMixer& mixer, int frames)
{
    // Filled with 99, a value the clamped mix cannot reach, so a frame that render skips fails the
    // comparison instead of passing as silence.
    std::vector<float> out(std::size_t(frames), 99.0f);
    mixer.render(out.data(), frames);
    return out;
}

TEST(AudioMixer, AOneShotPlaysToItsEndThenLeavesTheMix)
{
    AudioMixer mixer(100);
    auto v = voice({16384, 16384, 16384});
    mixer.start(v);
    EXPECT_FALSE(mixer.idle());
    const auto out = render(mixer, 5);
    EXPECT_EQ(out, (std::vector<float>{0.5f, 0.5f, 0.5f, 0.0f, 0.0f}));
    EXPECT_FALSE(v->playing);
    EXPECT_TRUE(mixer.idle());
}

TEST(AudioMixer, ALoopWrapsRoundWithoutAGap)
{
    AudioMixer mixer(100);
    auto v = voice({8192, -8192}, 100, true);
    mixer.start(v);
    const auto out = render(mixer, 5);
    EXPECT_EQ(out, (std::vector<float>{0.25f, -0.25f, 0.25f, -0.25f, 0.25f}));
    EXPECT_TRUE(v->playing);
}

TEST(AudioMixer, VoicesAddUpAndTheSumIsClamped)
{
    AudioMixer mixer(100);
    auto a = voice({24576, 24576, -8192}, 100, true);
    auto b = voice({24576, -8192, -8192}, 100, true);
    mixer.start(a);
    mixer.start(b);
    // 24576 is 0.75 and -8192 is -0.25: the sums are 1.5, cut to 1, then 0.5 and -0.5.
    EXPECT_EQ(render(mixer, 3), (std::vector<float>{1.0f, 0.5f, -0.5f}));
}

TEST(AudioMixer, AVolumeChangeIsSpreadOverOneBlock)
{
    AudioMixer mixer(100);
    auto v = voice(std::vector<std::int16_t>(10, 16384), 100, true);
    v->volume = 1;
    mixer.start(v);
    // Over 4 frames the volume falls by 0.25 each, and the step is taken before the sample is
    // scaled: 0.75 * 0.5 is 0.375 at first, and the last frame is already at 0.
    v->volume = 0;
    const auto out = render(mixer, 4);
    EXPECT_FLOAT_EQ(out[0], 0.375f);
    EXPECT_FLOAT_EQ(out[1], 0.25f);
    EXPECT_FLOAT_EQ(out[3], 0.0f);
    EXPECT_EQ(render(mixer, 2), (std::vector<float>{0.0f, 0.0f}));
}

TEST(AudioMixer, ClipsOfAnotherRateAreResampled)
{
    AudioMixer mixer(200);
    auto v = voice({0, 16384}, 100);
    mixer.start(v);
    // Twice as many output samples, the middle ones interpolated, the last
    // one fading towards the silence after the end.
    EXPECT_EQ(render(mixer, 5), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.25f, 0.0f}));
}

TEST(AudioMixer, StartingAgainRestartsAndStopAllEndsEverything)
{
    AudioMixer mixer(100);
    auto v = voice({100, 200, 300, 400}, 100, true);
    mixer.start(v);
    render(mixer, 3);
    mixer.start(v);
    EXPECT_FLOAT_EQ(render(mixer, 1)[0], 100 / 32768.0f);
    mixer.stopAll();
    EXPECT_FALSE(v->playing);
    EXPECT_TRUE(mixer.idle());
    EXPECT_EQ(render(mixer, 2), (std::vector<float>{0.0f, 0.0f}));
}

} // namespace
