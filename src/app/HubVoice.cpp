/*
 * Turns a hold into listening, and what was heard into something the cat does. The roamer's hold
 * presses and releases the voice controller, whose callbacks come back as the listening bubble, a
 * refusal's text or a result. A recognised command goes on to a trick, a photo, a walk or an event
 * for the brain, and anything else is answered in a bubble. No state is kept here: whether a game
 * runs, the screen sleeps or the cat is out is asked of the hub when a callback runs.
 */
#include "app/HubVoice.h"

#include "app/AppDelegate.h"
#include "app/HubCallback.h"
#include "app/HubCommands.h"
#include "app/HubReactions.h"
#include "cat/brain/CatBrain.h"
#include "cat/brain/CatEvent.h"
#include "cat/roam/Roamer.h"
#include "expression/voice/VoiceCommands.h"
#include "platform/input/Haptics.h"
#include "platform/log/DebugLog.h"
#include "shell/CatSettings.h"

namespace HubVoice {

namespace {

using HubReactions::catOut;

const QString listeningText = QStringLiteral("слушаю…");

// Spaces and tabs only: a line break the recogniser kept stays.
QString trimmedOfBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    // The bound on start keeps a text of blanks alone from being indexed past its end; both
    // indexes then meet and the result is empty. For two spaces, "ab" and a space, start stops at
    // 2 and end at 4, which gives "ab".
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

void listening(AppDelegate& hub, Haptics& haptics)
{
    if (hub.gameRuns() || hub.screenAsleep() || hub.tongueHidden())
        return;
    CatSettings::feel(haptics, HapticPattern::generic);
    if (catOut(hub)) {
        hub.bubble(listeningText, BubbleStyle::think);
        return;
    }
    // At home the cat also gets a listen event, sent just before the bubble; a cat that is out
    // gets the bubble alone.
    hub.tongueFirst(onHub(hub, [](AppDelegate& h) {
        h.brain().send(CatEvent::plain(CatEventKind::listen));
        h.bubble(listeningText, BubbleStyle::think);
    }));
}

// A command for the cat at home only.
void sendAtHome(AppDelegate& hub, CatEventKind kind)
{
    // Sleep, wake and meow spoken while the cat is out are dropped without a bubble.
    if (!catOut(hub))
        hub.brain().send(CatEvent::plain(kind));
}

void carryOut(AppDelegate& hub, const VoiceCommand& command)
{
    switch (command.action) {
    case VoiceAction::trick:
        HubCommands::performTrick(hub, command.trick, HubCommands::menuTries);
        break;
    case VoiceAction::home:
        // There may be no roamer; the calls home and to a walk then do nothing.
        if (hub.roamer())
            hub.brain().roamComeHome();
        break;
    case VoiceAction::sleep:
        sendAtHome(hub, CatEventKind::sleep);
        break;
    case VoiceAction::wake:
        sendAtHome(hub, CatEventKind::wake);
        break;
    case VoiceAction::meow:
        sendAtHome(hub, CatEventKind::meow);
        break;
    case VoiceAction::photo:
        HubCommands::takePhoto(hub);
        break;
    case VoiceAction::walk:
        if (hub.roamer())
            hub.roamer()->tryWalk(true);
        break;
    }
}

void result(AppDelegate& hub, const std::optional<VoiceCommand>& command, const QString& heard)
{
    // Checked again here because a game or sleep can begin between the start of listening and its
    // result.
    if (hub.gameRuns() || hub.screenAsleep())
        return;
    DebugLog::write("voice", "команда:", command ? describe(*command) : QStringLiteral("не понял"), "кот:",
                    catOut(hub) ? "снаружи" : "дома");
    if (command) {
        carryOut(hub, *command);
        return;
    }
    // Spaces and tabs alone count as nothing heard, while a lone line break still counts as text
    // and is quoted.
    const QString said = trimmedOfBlanks(heard);
    hub.bubble(said.isEmpty() ? QStringLiteral("ничего не услышал") : QStringLiteral("не понял: «%1»").arg(said),
               BubbleStyle::think);
}

} // namespace

std::unique_ptr<VoiceCommands> makeVoice(const HubServices& services)
{
    return std::make_unique<VoiceCommands>(
        VoiceCommands::Services{services.scheduler, services.speechAuthorizer, services.recognizer, services.microphone});
}

void setUpVoice(AppDelegate& hub, Haptics& haptics)
{
    VoiceCommands& voice = hub.voice();
    if (Roamer* roamer = hub.roamer())
        roamer->onVoiceHold = onHub<bool>(hub, [](AppDelegate& h, bool held) {
            VoiceCommands& voice = h.voice();
            // The release comes before the enabled check, so a hold still ends if voice was
            // switched off while it lasted.
            if (!held)
                voice.release();
            else if (VoiceCommands::enabled() && !voice.listening())
                voice.press();
        });
    // The callback keeps a reference to the haptics, which must therefore outlive the controller's
    // use of it.
    voice.onListening = onHub<bool>(hub, [&haptics](AppDelegate& h, bool began) {
        if (began)
            listening(h, haptics);
    });
    voice.onDenied = onHub<const QString&>(hub, [](AppDelegate& h, const QString& text) {
        h.bubble(text, BubbleStyle::think);
    });
    voice.onResult = onHub<std::optional<VoiceCommand>, const QString&>(hub, result);
}

} // namespace HubVoice
