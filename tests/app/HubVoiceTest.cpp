/*
 * Drives the hub's voice path with fakes: a hold on the roaming cat asks for recognition, a grant
 * starts the microphone, the recogniser answers, and the outcome is read from the bubble, the
 * voice log or the cat's current step. The fakes grant and answer only when told, so a test has to
 * hold, grant, answer and release in that order. Delays pass only when the test advances the
 * virtual time.
 */
#include "HubFixture.h"

#include "cat/brain/CatBrain.h"
#include "cat/roam/Roamer.h"
#include "expression/speech/Speech.h"
#include "expression/speech/SpeechUI.h"
#include "expression/voice/VoiceCommands.h"
#include "games/FakeGame.h"
#include "games/engine/GameController.h"
#include "shell/NotchPanel.h"

namespace {

// Holding the roaming cat still listens; what is heard reaches the cat.
class HubVoiceTest : public AppDelegateTest {
protected:
    void SetUp() override
    {
        defaults->set(QStringLiteral("tongueMode"), QStringLiteral("always"));
        screens.set({external});
        launch();
        time.advance(1);
    }
    // Empty when there is no speech or its panel is hidden, so an empty expectation below means
    // that the cat shows no thought.
    QString bubbleText() const
    {
        Speech* speech = hub->speech();
        return speech && speech->panel().isVisible() ? speech->ui().text() : QString();
    }
    // The user holds the cat, speaks `heard` and lets go; the recogniser's last word is final.
    void say(const QString& heard)
    {
        // The partial answer comes during the hold and the final one after the release. No time
        // passes in between, so finishWait cannot run out first.
        hub->roamer()->onVoiceHold(true);
        speechAuthorizer.grant();
        recognizer.answer(heard, false);
        hub->roamer()->onVoiceHold(false);
        recognizer.answer(heard, true);
    }
    // True only during the first step of the trick; a cat further on in it no longer counts.
    bool sitting() const
    {
        const CatBrain& brain = hub->brain();
        return brain.currentStep() && *brain.currentStep() == brain.trickSteps(Trick::sit).front();
    }
};

// The recogniser never answers here: the microphone stops at the release itself, but the end of
// listening is checked only once finishWait has passed.
TEST_F(HubVoiceTest, AHoldListensWithAThoughtAndATapAndReleasingEndsIt)
{
    defaults->set(QStringLiteral("setting.haptics"), true);
    hub->roamer()->onVoiceHold(true);
    ASSERT_EQ(speechAuthorizer.recognition.size(), 1);
    speechAuthorizer.grant();
    ASSERT_TRUE(hub->voice().listening());
    EXPECT_TRUE(microphone.running());
    EXPECT_EQ(haptics.performed, QList<HapticPattern>{HapticPattern::generic});
    time.advance(AppDelegate::tongueOutDelay);
    EXPECT_EQ(bubbleText(), QStringLiteral("слушаю…"));

    hub->roamer()->onVoiceHold(false);
    EXPECT_FALSE(microphone.running());
    time.advance(VoiceCommands::finishWait);
    EXPECT_FALSE(hub->voice().listening());
    EXPECT_EQ(bubbleText(), QStringLiteral("ничего не услышал"));
    EXPECT_TRUE(log.contains("voice", "команда: не понял кот: дома"));
}

TEST_F(HubVoiceTest, WhatWasHeardBecomesAThoughtOrTheCommand)
{
    struct Case {
        const char* heard;
        QString bubble;
        QString logLine;
    };
    // Blanks around the words are trimmed, and blanks alone count as nothing heard. A command that
    // is understood shows no thought.
    const Case cases[] = {
        {"  как дела\t", QStringLiteral("не понял: «как дела»"), QStringLiteral("команда: не понял кот: дома")},
        {" \t ", QStringLiteral("ничего не услышал"), QStringLiteral("команда: не понял кот: дома")},
        {"голос", QString(), QStringLiteral("команда: meow кот: дома")},
    };
    for (const Case& c : cases) {
        say(QString::fromUtf8(c.heard));
        EXPECT_EQ(bubbleText(), c.bubble) << c.heard;
        EXPECT_TRUE(log.contains("voice", c.logLine)) << c.heard;
        // Lets one case's thought go before the next; the last case expects no bubble.
        time.advance(10);
    }
}

// The capital letter and the exclamation mark do not keep the word from matching.
TEST_F(HubVoiceTest, ATrickSaidAtHomeIsDone)
{
    say(QStringLiteral("Сидеть!"));
    time.advance(AppDelegate::tongueOutDelay);
    EXPECT_TRUE(sitting());
    EXPECT_TRUE(log.contains("voice", "команда: trick(sit) кот: дома"));
}

TEST_F(HubVoiceTest, TheSwitchOffMakesAHoldDoNothing)
{
    // Switched off after the launch, so the setting has to take effect without a restart. The hold
    // stops before permission is even asked.
    defaults->set(QStringLiteral("setting.voice"), false);
    hub->roamer()->onVoiceHold(true);
    EXPECT_TRUE(speechAuthorizer.recognition.isEmpty());
    hub->roamer()->onVoiceHold(false);
    EXPECT_FALSE(hub->voice().listening());
}

TEST_F(HubVoiceTest, ARefusalIsAThought)
{
    recognizer.isAvailable = false;
    recognizer.reason = QStringLiteral("не выбрана модель речи — см. «Управление»");
    hub->roamer()->onVoiceHold(true);
    speechAuthorizer.grant();
    EXPECT_EQ(bubbleText(), QStringLiteral("не выбрана модель речи — см. «Управление»"));
    EXPECT_FALSE(microphone.running());
}

TEST_F(HubVoiceTest, AResultWhileAGameRunsIsIgnored)
{
    hub->roamer()->onVoiceHold(true);
    speechAuthorizer.grant();
    // The factory has to be replaced before playGame() uses it. The game begins in mid-hold, so
    // the final answer still ends the listening but leaves no command in the log, not even one
    // that was not understood.
    hub->games().makeGame = [](GameKind) { return std::make_unique<FakeGame>(); };
    hub->playGame(GameKind::snake);
    ASSERT_TRUE(hub->gameRuns());
    hub->roamer()->onVoiceHold(false);
    recognizer.answer(QStringLiteral("спать"), true);
    EXPECT_FALSE(hub->voice().listening());
    EXPECT_TRUE(log.lines("voice").filter(QStringLiteral("команда:")).isEmpty());
}

} // namespace
