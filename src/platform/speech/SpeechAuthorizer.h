#pragma once

#include <functional>

// Asks the user for what listening needs. Each answer arrives on the main
// thread, possibly later.
class SpeechAuthorizer {
public:
    virtual ~SpeechAuthorizer() = default;

    virtual void requestRecognition(std::function<void(bool granted)> answer) = 0;
    virtual void requestMicrophone(std::function<void(bool granted)> answer) = 0;
};

// Linux asks no permission for either: both are granted at once.
class GrantingSpeechAuthorizer final : public SpeechAuthorizer {
public:
    void requestRecognition(std::function<void(bool)> answer) override { answer(true); }
    void requestMicrophone(std::function<void(bool)> answer) override { answer(true); }
};
