#pragma once

#include "expression/voice/VoiceCommand.h"
#include "platform/time/Scheduler.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AudioCapture;
class SpeechAuthorizer;
class SpeechRecognizer;

// Push-to-talk voice commands in Russian: while the user holds the roaming
// cat still the microphone is recorded and recognised, and on letting go
// what was heard becomes one command by a fixed keyword table. Main thread.
class VoiceCommands final : public QObject {
    Q_OBJECT
public:
    using Command = VoiceCommand;

    struct Services {
        Scheduler& scheduler;
        SpeechAuthorizer& authorizer;
        SpeechRecognizer& recognizer;
        AudioCapture& capture;
    };

    // How long after the release a streaming recogniser may still answer; one
    // without partial results gets longer, as it only starts work then.
    static constexpr double finishWait = 2.0;
    static constexpr double finishWaitWhole = 10.0;
    // A hold longer than this stops recording (a stuck button must not fill memory).
    static constexpr double longestRecording = 30.0;

    explicit VoiceCommands(Services services, QObject* parent = nullptr);
    ~VoiceCommands() override;

    // "setting.voice": on unless stored off.
    static bool enabled();
    bool listening() const { return listening_; }

    // The hold has begun / ended.
    void press();
    void release();

    // The command a heard text asks for, by the keyword table; none when no row matches.
    static std::optional<Command> parse(const QString& text);

    // Told true when listening has begun, false when it has ended.
    std::function<void(bool)> onListening;
    // The outcome of one push-to-talk: the command (none when not understood) and the heard text.
    std::function<void(std::optional<Command>, const QString&)> onResult;
    // A Russian message when listening cannot start.
    std::function<void(const QString&)> onDenied;

private:
    void authorized(bool granted, const QString& refusal);
    void begin();
    void heardResult(const std::optional<QString>& text, bool done);
    void endRecording();
    void finish();
    void deny(const QString& message);

    Services services_;
    QString heard_;
    bool listening_ = false;
    // From the press until its authorisation has answered.
    bool authorizing_ = false;
    // The user's hold, which the authorisation's answer must still find.
    bool held_ = false;
    TimerHandle finishWork_;
    TimerHandle recordingLimit_;
};
