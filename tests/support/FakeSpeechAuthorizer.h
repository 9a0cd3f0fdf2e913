#pragma once

#include "platform/speech/SpeechAuthorizer.h"

#include <QList>

// Keeps each request until the test answers it, so a release can come while
// one is pending.
class FakeSpeechAuthorizer final : public SpeechAuthorizer {
public:
    void requestRecognition(std::function<void(bool)> answer) override { recognition.append(std::move(answer)); }
    void requestMicrophone(std::function<void(bool)> answer) override { microphone.append(std::move(answer)); }

    // Answers the oldest pending request of the kind.
    static void answer(QList<std::function<void(bool)>>& pending, bool granted)
    {
        if (!pending.isEmpty())
            pending.takeFirst()(granted);
    }
    // Grants both, one after the other, as Linux does.
    void grant()
    {
        answer(recognition, true);
        answer(microphone, true);
    }

    QList<std::function<void(bool)>> recognition;
    QList<std::function<void(bool)>> microphone;
};
