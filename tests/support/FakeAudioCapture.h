/*
 * Stands in for a microphone: start keeps the caller's sink, feed pushes silent samples into it,
 * and stop drops it.
 */
#pragma once

#include "platform/audio/AudioCapture.h"

// Records nothing by itself: the test feeds samples while it runs.
class FakeAudioCapture final : public AudioCapture {
public:
    std::optional<QString> start(int rate, std::function<void(const std::vector<float>&)> sink) override
    {
        // A refused start returns before the sink is stored, so it does not turn running() true.
        if (failure)
            return failure;
        sampleRate = rate;
        samples = std::move(sink);
        return std::nullopt;
    }
    void stop() override { samples = nullptr; }
    bool running() const override { return samples != nullptr; }

    void feed(std::size_t count)
    {
        if (samples)
            samples(std::vector<float>(count, 0.0f));
    }

    std::optional<QString> failure;
    int sampleRate = 0;
    std::function<void(const std::vector<float>&)> samples;
};
