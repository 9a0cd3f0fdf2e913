#pragma once

#include "platform/speech/SpeechRecognizer.h"

#include <QObject>

#include <atomic>
#include <optional>
#include <memory>

class SerialQueue;

// Russian speech through whisper.cpp and a multilingual model file of the
// user's choice ("setting.voiceModel"). The model answers once the audio
// has ended (no partial results); it runs on a thread of its own. A path
// that is missing, unreadable, not a model or an English-only model leaves
// it unavailable, told once per path in the log.
class WhisperRecognizer final : public SpeechRecognizer {
public:
    static constexpr const char* modelKey = "setting.voiceModel";
    // Audio quieter than this throughout is silence: the model would
    // otherwise make words up from it.
    static constexpr float silenceLevel = 0.01f;
    // The longest stretch kept: the model reads 30 s at a time.
    static constexpr std::size_t longestStretch = 30 * sampleRate;

    WhisperRecognizer();
    ~WhisperRecognizer() override;

    bool available() override;
    QString unavailableReason() const override { return reason_; }
    bool onDevice() const override { return true; }
    bool streaming() const override { return false; }
    void start(const QStringList& context) override;
    void append(const std::vector<float>& samples) override;
    void endAudio() override;
    void cancel() override;

    // Whether every sample stays below the silence level.
    static bool silent(const std::vector<float>& samples);

private:
    void load(const QString& path);

    // The usable model's path; empty while there is none.
    QString model_;
    // Why there is none, for the user.
    QString reason_;
    // The path last loaded or found wanting; each is told once.
    std::optional<QString> triedPath_;
    std::vector<float> audio_;
    QString prompt_;
    // Each stretch's number; a result of an older one is dropped.
    std::shared_ptr<std::atomic<int>> stretch_ = std::make_shared<std::atomic<int>>(0);
    QObject context_;
    std::unique_ptr<SerialQueue> queue_;
};
