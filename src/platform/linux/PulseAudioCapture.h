#pragma once

#include "platform/audio/AudioCapture.h"

#include <QByteArray>

#include <memory>

// The default input on the sound server (PulseAudio, or PipeWire's server for
// PulseAudio clients) through libpulse-simple, asked for float mono at the
// caller's rate; the server converts whatever the device records. A server
// that does not answer within half a second, or has no input but the
// monitors of its outputs, refuses the recording. The stream opens on the
// main thread, so a refusal is known at once; a thread of its own reads it,
// and the samples reach the main thread in 20 ms chunks.
class PulseAudioCapture final : public AudioCapture {
public:
    // `server`: the server's address; empty for the desktop's own.
    explicit PulseAudioCapture(QByteArray server = {});
    ~PulseAudioCapture() override;

    std::optional<QString> start(int sampleRate, std::function<void(const std::vector<float>&)> samples) override;
    void stop() override;
    bool running() const override;

    // Whether the server has an input that is not the monitor of an output;
    // false when it does not answer within half a second.
    static bool inputPresent(const QByteArray& server = {});

private:
    struct Recording;

    QByteArray server_;
    std::unique_ptr<Recording> recording_;
};
