#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// Turns one stretch of Russian speech into text. Audio comes in as 16 kHz
// mono samples in [-1, 1] while the user speaks; the work runs off the main
// thread and its answers come back on it through `onResult`.
class SpeechRecognizer {
public:
    static constexpr int sampleRate = 16000;

    virtual ~SpeechRecognizer() = default;

    // Whether it can recognise now (a usable model is there).
    virtual bool available() = 0;
    // Why not, in the user's words, after `available` said no; empty when
    // there is nothing more to say.
    virtual QString unavailableReason() const { return {}; }
    // Whether it runs on this computer (nothing leaves it).
    virtual bool onDevice() const = 0;
    // Whether it reports partial results while the audio still comes in; one
    // that does not only answers once the audio has ended.
    virtual bool streaming() const = 0;

    // Begins one stretch; `context` lists words and phrases the speech is
    // likely to hold.
    virtual void start(const QStringList& context) = 0;
    virtual void append(const std::vector<float>& samples) = 0;
    // No more audio for this stretch: the final result follows.
    virtual void endAudio() = 0;
    // Drops the stretch: no result of it arrives after this.
    virtual void cancel() = 0;

    // A transcription (the best so far) when there is one, and whether the
    // stretch is done: its final result, or an error that ended it.
    std::function<void(std::optional<QString> text, bool done)> onResult;
};
