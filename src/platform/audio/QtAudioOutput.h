#pragma once

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class QAudioSink;
class QIODevice;

// The real output: one Qt Multimedia sink fed by our own mixer. The sink is
// opened when a voice starts and closed after a few quiet seconds, so an idle
// app keeps no audio stream open; each opening takes the current default
// device unless a device was given.
class QtAudioOutput final : public QObject, public AudioOutput {
    Q_OBJECT
public:
    // Follows the system's default output.
    explicit QtAudioOutput(QObject* parent = nullptr);
    // Always plays on `device`; a null device means there is none.
    explicit QtAudioOutput(const QAudioDevice& device, QObject* parent = nullptr);
    ~QtAudioOutput() override;

    std::unique_ptr<AudioVoice> voice(std::shared_ptr<const AudioClip> clip) override;

    // Starts a voice in the mix; false (and the voice stays silent) when no
    // device can play it.
    bool start(const std::shared_ptr<AudioMixer::Voice>& voice);
    // Fills an output buffer with whole frames of the mix.
    qint64 pull(char* data, qint64 maxBytes);
    // Writes mono samples as frames of `format`, the same value on every channel.
    static void encode(const float* mono, int frames, const QAudioFormat& format, char* out);

private:
    bool open();
    void close();

    std::optional<QAudioDevice> fixedDevice_;
    QAudioFormat format_;
    std::unique_ptr<AudioMixer> mixer_;
    QPointer<QAudioSink> sink_;
    QIODevice* stream_ = nullptr;
    int quietFrames_ = 0;
    bool toldNoDevice_ = false;
    bool toldError_ = false;
};
