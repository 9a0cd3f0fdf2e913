#pragma once

#include "platform/audio/AudioOutput.h"

#include <QByteArray>

#include <memory>

// The real output: our own mixer played as one mono stream on the sound
// server (PulseAudio, or PipeWire's server for PulseAudio clients), mixed
// on libpulse's thread so a busy main thread never starves it. Nothing is
// connected before the first sound. The stream opens on the server's default
// output when a voice starts and closes after a few quiet seconds, so an idle
// app keeps no stream open. Without a server or an output the log says so
// once and the voices fall silent; the next sound asks the server again.
class PulseAudioOutput final : public AudioOutput {
public:
    // `server`: the server's address; empty for the desktop's own.
    explicit PulseAudioOutput(QByteArray server = {});
    ~PulseAudioOutput() override;

    std::unique_ptr<AudioVoice> voice(std::shared_ptr<const AudioClip> clip) override;

    // Whether a stream is open on the server now.
    bool streaming() const;

    struct Engine;

private:
    std::shared_ptr<Engine> engine_;
};
