#pragma once

#include "platform/audio/AudioCapture.h"

#include <QPointer>

#include <memory>

class QAudioSource;
class QIODevice;

// The default input through Qt Multimedia (on the sound server), asked for
// 16-bit mono at the caller's rate; the server converts whatever the device
// records. A source is made for each recording and dropped when it stops.
class QtAudioCapture final : public AudioCapture {
public:
    QtAudioCapture();
    ~QtAudioCapture() override;

    std::optional<QString> start(int sampleRate, std::function<void(const std::vector<float>&)> samples) override;
    void stop() override;
    bool running() const override { return source_ != nullptr; }

private:
    void read();

    std::unique_ptr<QAudioSource> source_;
    QPointer<QIODevice> device_;
    std::function<void(const std::vector<float>&)> samples_;
};
