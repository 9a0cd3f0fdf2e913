#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Records the default input as mono samples in [-1, 1] at the rate asked
// for, handed over on the main thread as they come.
class AudioCapture {
public:
    virtual ~AudioCapture() = default;

    // Starts recording; the error's description when it could not start.
    virtual std::optional<QString> start(int sampleRate, std::function<void(const std::vector<float>&)> samples) = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;
};
