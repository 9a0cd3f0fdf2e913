#pragma once

#include "platform/speech/SpeechRecognizer.h"

// Answers only when the test makes it; remembers what it was given.
class FakeSpeechRecognizer final : public SpeechRecognizer {
public:
    bool available() override { return isAvailable; }
    QString unavailableReason() const override { return reason; }
    bool onDevice() const override { return true; }
    bool streaming() const override { return isStreaming; }
    void start(const QStringList& strings) override
    {
        ++starts;
        context = strings;
        samples = 0;
        audioEnded = false;
        active = true;
    }
    void append(const std::vector<float>& audio) override { samples += audio.size(); }
    void endAudio() override { audioEnded = true; }
    void cancel() override { active = false; }

    // A result of the current stretch, as the real one posts it.
    void answer(std::optional<QString> text, bool done)
    {
        if (active && onResult)
            onResult(std::move(text), done);
    }

    bool isAvailable = true;
    QString reason;
    bool isStreaming = true;
    int starts = 0;
    QStringList context;
    std::size_t samples = 0;
    bool audioEnded = false;
    bool active = false;
};
