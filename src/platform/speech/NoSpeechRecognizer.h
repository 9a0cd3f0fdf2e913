#pragma once

#include "platform/speech/SpeechRecognizer.h"

// Stands where no Russian recogniser is built in: never available, and says
// once in the log what is missing, so a hold explains itself to whoever
// reads the log.
class NoSpeechRecognizer final : public SpeechRecognizer {
public:
    bool available() override;
    QString unavailableReason() const override { return QStringLiteral("в этой сборке нет распознавания речи"); }
    bool onDevice() const override { return true; }
    bool streaming() const override { return false; }
    void start(const QStringList&) override {}
    void append(const std::vector<float>&) override {}
    void endAudio() override {}
    void cancel() override {}

private:
    bool told_ = false;
};
