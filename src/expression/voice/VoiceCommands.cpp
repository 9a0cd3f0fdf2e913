/*
 * Runs one push-to-talk from hold to command. press() asks for two permissions in turn,
 * authorized() checks that the hold still lasts, and begin() starts the recogniser and feeds it
 * microphone samples. release() stops the recording and gives the recogniser a limited time to
 * answer; finish() then parses the last text heard and reports it. `held_` follows the user's
 * hold, whereas `listening_` lasts from a successful start until finish(), so it outlives the
 * release.
 */
#include "expression/voice/VoiceCommands.h"

#include "platform/audio/AudioCapture.h"
#include "platform/log/DebugLog.h"
#include "platform/speech/SpeechAuthorizer.h"
#include "platform/speech/SpeechRecognizer.h"
#include "shell/CatSettings.h"

#include <QPointer>

namespace {

const QString recognitionRefusal = QStringLiteral("нужно разрешение: Настройки → Конфиденциальность → Распознавание речи");
const QString microphoneRefusal = QStringLiteral("нужно разрешение: Настройки → Конфиденциальность → Микрофон");

// What the speech is likely to hold: the tricks' titles, the commonest
// commands and the cat's name.
QStringList contextualStrings()
{
    QStringList strings;
    for (const Trick trick : allCases<Trick>())
        strings.append(title(trick));
    strings << QStringLiteral("место") << QStringLiteral("домой") << QStringLiteral("спать") << QStringLiteral("голос")
            << CatSettings::catName();
    return strings;
}

} // namespace

VoiceCommands::VoiceCommands(Services services, QObject* parent) : QObject(parent), services_(services)
{
    services_.recognizer.onResult = [this](const std::optional<QString>& text, bool done) { heardResult(text, done); };
}

VoiceCommands::~VoiceCommands()
{
    // Cleared first, since the callback holds `this` and cancelling below could otherwise call
    // into an object being destroyed.
    services_.recognizer.onResult = nullptr;
    if (listening_) {
        services_.capture.stop();
        services_.recognizer.cancel();
    }
}

bool VoiceCommands::enabled() { return CatSettings::voice(); }

void VoiceCommands::press()
{
    // A press during the wait after a release is ignored too, because `listening_` stays set until
    // finish().
    if (!enabled() || listening_)
        return;
    held_ = true;
    // A second hold before the first one's answer is the hold that answer finds.
    if (authorizing_)
        return;
    authorizing_ = true;
    // The permission answers may come after this object is gone; the guarded pointer is then null
    // and they are dropped.
    QPointer<VoiceCommands> self(this);
    services_.authorizer.requestRecognition([self](bool granted) {
        if (!self)
            return;
        if (!granted) {
            self->authorized(false, recognitionRefusal);
            return;
        }
        self->services_.authorizer.requestMicrophone([self](bool granted) {
            if (self)
                self->authorized(granted, microphoneRefusal);
        });
    });
}

void VoiceCommands::authorized(bool granted, const QString& refusal)
{
    // Reset before the outcome is looked at, so that after a refusal the next press can ask again.
    authorizing_ = false;
    if (!granted) {
        deny(refusal);
        return;
    }
    // Listening that began after the release would record until the next hold.
    if (!held_) {
        DebugLog::write("voice", "отпустили до разрешения — не слушаю");
        return;
    }
    begin();
}

void VoiceCommands::begin()
{
    SpeechRecognizer& recognizer = services_.recognizer;
    if (!recognizer.available()) {
        const QString why = recognizer.unavailableReason();
        deny(why.isEmpty() ? QStringLiteral("распознавание речи сейчас недоступно") : why);
        return;
    }
    // Without this, a hold in which nothing is recognised would report the previous hold's text.
    heard_.clear();
    // Started ahead of the capture so that the first samples find a running recogniser. That is
    // why a microphone failure has to cancel it.
    recognizer.start(contextualStrings());
    const auto error = services_.capture.start(SpeechRecognizer::sampleRate, [&recognizer](const std::vector<float>& samples) {
        recognizer.append(samples);
    });
    if (error) {
        recognizer.cancel();
        deny(QStringLiteral("микрофон не включился"));
        DebugLog::write("voice", "микрофон:", *error);
        return;
    }
    listening_ = true;
    // Ends only the recording. Listening goes on until a final result arrives or the wait that
    // starts at the release runs out.
    recordingLimit_ = services_.scheduler.after(longestRecording, [this] {
        DebugLog::write("voice", "держат дольше 30 с — запись остановлена");
        endRecording();
    });
    if (onListening)
        onListening(true);
    DebugLog::write("voice", "слушаю, на устройстве:", recognizer.onDevice());
}

void VoiceCommands::release()
{
    // Recorded even when not listening: a permission answer still on its way must find the hold
    // over.
    held_ = false;
    if (!listening_)
        return;
    endRecording();
    const double wait = services_.recognizer.streaming() ? finishWait : finishWaitWhole;
    finishWork_ = services_.scheduler.after(wait, [this] { finish(); });
}

// Does nothing once the capture has stopped, so a release after the time limit does not end the
// audio twice. The capture stops first, so no samples follow the end mark.
void VoiceCommands::endRecording()
{
    recordingLimit_.cancel();
    if (!services_.capture.running())
        return;
    services_.capture.stop();
    services_.recognizer.endAudio();
}

void VoiceCommands::heardResult(const std::optional<QString>& text, bool done)
{
    if (!listening_)
        return;
    // The newest text replaces the earlier one, and a result without text keeps what was heard so
    // far.
    if (text)
        heard_ = *text;
    // A final result while the cat is still held does not end listening.
    if (done && !services_.capture.running())
        finish();
}

// Reached from the timer or from a final result, whichever is first; the flag turns the later one
// away. It is cleared before cancel(), so a result delivered during the cancelling is ignored.
void VoiceCommands::finish()
{
    if (!listening_)
        return;
    listening_ = false;
    finishWork_.cancel();
    recordingLimit_.cancel();
    services_.capture.stop();
    services_.recognizer.cancel();
    if (onListening)
        onListening(false);
    DebugLog::write("voice", "услышал:", heard_);
    if (onResult)
        onResult(parse(heard_), heard_);
}

void VoiceCommands::deny(const QString& message)
{
    if (onDenied)
        onDenied(message);
}
