/*
 * Checks how heard text becomes a command and how a hold on the cat becomes one reported result.
 * The parsing tests feed phrases to VoiceCommands::parse, whose answer also depends on the cat's
 * name in the settings. The others drive a controller built on fakes: press() asks for permission,
 * a grant starts the microphone and the recogniser, release() ends the audio, and a final answer
 * or a deadline closes the stretch. Time is virtual and moves only through advance(), so the
 * deadlines are tested on both sides without waiting. The callbacks append to lists, which lets a
 * test see a second or missing report.
 */
#include "expression/voice/VoiceCommands.h"

#include "shell/CatSettings.h"
#include "support/FakeAudioCapture.h"
#include "support/FakeSpeechAuthorizer.h"
#include "support/FakeSpeechRecognizer.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace {

using Command = VoiceCommands::Command;

Command trick(Trick t) { return {VoiceAction::trick, t}; }
Command plain(VoiceAction action) { return {action}; }

struct ParseCase {
    const char* heard;
    std::optional<Command> expected;
};

// GoogleTest finds this by argument type and uses it to print the parameter, so a failing row
// shows its phrase instead of raw bytes. It has to stay in the namespace of ParseCase.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.heard; }

class VoiceParse : public testing::TestWithParam<ParseCase> {
protected:
    // parse() reads the stored cat name, so the settings are scoped for each row as well.
    ScopedDefaults defaults;
};

TEST_P(VoiceParse, givesTheFirstMatchingRow)
{
    const auto got = VoiceCommands::parse(QString::fromUtf8(GetParam().heard));
    // Both must agree on whether there is a command before either optional is dereferenced below.
    ASSERT_EQ(got.has_value(), GetParam().expected.has_value()) << (got ? describe(*got).toStdString() : "none");
    if (got) {
        EXPECT_EQ(describe(*got), describe(*GetParam().expected));
    }
}

// When several keywords fit, the first matching row of the parser's table wins, so the order of
// that table is part of what is tested. In «5сидеть» the digit ends one word and lets the keyword
// begin the next.
INSTANTIATE_TEST_SUITE_P(
    Table, VoiceParse,
    testing::Values(
        // A row per command.
        ParseCase{"Домой!", plain(VoiceAction::home)}, ParseCase{"ко мне", plain(VoiceAction::home)},
        ParseCase{"иди сюда, котик", plain(VoiceAction::home)}, ParseCase{"спать", plain(VoiceAction::sleep)},
        ParseCase{"Отбой", plain(VoiceAction::sleep)}, ParseCase{"Подъём", plain(VoiceAction::wake)},
        ParseCase{"мяу-мяу", plain(VoiceAction::meow)}, ParseCase{"улыбочку", plain(VoiceAction::photo)},
        ParseCase{"погуляй", plain(VoiceAction::walk)}, ParseCase{"СИДЕТЬ", trick(Trick::sit)},
        ParseCase{"ложись", trick(Trick::lie)}, ParseCase{"дай лапу", trick(Trick::paw)},
        ParseCase{"служи", trick(Trick::beg)}, ParseCase{"прыгай", trick(Trick::jump)},
        ParseCase{"покружись", trick(Trick::chaseTail)}, ParseCase{"бах!", trick(Trick::playDead)},
        ParseCase{"поклонись", trick(Trick::bow)}, ParseCase{"ищи", trick(Trick::dig)},
        // The home row is tested before the sit trick.
        ParseCase{"Сядь на место", plain(VoiceAction::home)},
        // A keyword begins a word: never in its middle.
        ParseCase{"Апорт", trick(Trick::jump)}, ParseCase{"спишь?", plain(VoiceAction::sleep)},
        ParseCase{"фотка", std::nullopt}, ParseCase{"сфоткай", plain(VoiceAction::photo)},
        ParseCase{"лапу", trick(Trick::paw)}, ParseCase{"шапка", std::nullopt},
        // «ё» reads as «е», in the text and in the keywords.
        ParseCase{"Притворись мёртвым", trick(Trick::playDead)},
        // Digits and punctuation separate words and make none.
        ParseCase{"123, 456!?", std::nullopt}, ParseCase{"", std::nullopt}, ParseCase{"  \t", std::nullopt},
        ParseCase{"5сидеть", trick(Trick::sit)}, ParseCase{"как дела", std::nullopt}));

TEST(VoiceParseName, theCatsNameIsNoKeyword)
{
    ScopedDefaults defaults;
    // This name starts with the same letters as «лапу», which on its own gives the paw trick. The
    // name therefore has to be discounted before keywords are looked for, while «дай лапу» after
    // it must still match.
    CatSettings::setCatName(QStringLiteral("Лапка"));
    struct Case {
        const char* heard;
        std::optional<Command> expected;
    };
    const Case cases[] = {
        {"Лапка, спать", plain(VoiceAction::sleep)},
        {"Лапка", std::nullopt},
        {"ЛАПКА!", std::nullopt},
        // Inside a longer word too.
        {"лапкаспать", plain(VoiceAction::sleep)},
        {"Лапка, дай лапу", trick(Trick::paw)},
    };
    for (const Case& c : cases) {
        const auto got = VoiceCommands::parse(QString::fromUtf8(c.heard));
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.heard;
        if (got) {
            EXPECT_EQ(describe(*got), describe(*c.expected)) << c.heard;
        }
    }
}

// The voice controller over fakes, recording what it tells the hub.
struct VoiceWorld {
    ScopedDefaults defaults;
    VirtualTime time;
    FakeSpeechAuthorizer authorizer;
    FakeSpeechRecognizer recognizer;
    FakeAudioCapture capture;
    LogCapture log;
    // Members are built in the order they are declared, so the fakes must stand above the
    // controller that receives them. They are also destroyed after it.
    VoiceCommands voice{{time, authorizer, recognizer, capture}};

    QList<bool> listening;
    QStringList denied;
    struct Outcome {
        std::optional<Command> command;
        QString heard;
    };
    // Kept as a list, not as the last value, so that a stretch reported twice shows up as a size
    // of 2.
    QList<Outcome> results;

    VoiceWorld()
    {
        // The callbacks capture this world's address, so it must not be copied or moved once
        // built.
        voice.onListening = [this](bool on) { listening.append(on); };
        voice.onDenied = [this](const QString& text) { denied.append(text); };
        voice.onResult = [this](std::optional<Command> command, const QString& heard) {
            results.append({command, heard});
        };
    }

    // Holds the cat and lets the authoriser grant at once.
    void holdGranted()
    {
        // The press has to come first, because it queues the request that grant() then answers.
        voice.press();
        authorizer.grant();
    }
};

class VoiceCommandsTest : public testing::Test {
protected:
    VoiceWorld w;
};

TEST_F(VoiceCommandsTest, listensWhileHeldAndFinishesTwoSecondsAfterRelease)
{
    w.holdGranted();
    ASSERT_TRUE(w.voice.listening());
    EXPECT_EQ(w.listening, QList<bool>{true});
    EXPECT_EQ(w.capture.sampleRate, 16000);
    EXPECT_TRUE(w.log.contains("voice", "слушаю, на устройстве: true"));
    // The context: the tricks' titles, the common commands, the cat's (empty) name.
    EXPECT_EQ(w.recognizer.context.size(), 14);
    EXPECT_EQ(w.recognizer.context.first(), QStringLiteral("Сидеть"));
    // Nine trick titles fill indexes 0 to 8, so the five common entries start at 9 and make 14.
    // The unset name still takes the last place as an empty string.
    EXPECT_EQ(w.recognizer.context.mid(9), (QStringList{"место", "домой", "спать", "голос", ""}));

    w.capture.feed(1600);
    // All samples fed to the microphone reach the recogniser; at 16000 a second, 1600 of them are
    // 0.1 s of sound.
    EXPECT_EQ(w.recognizer.samples, 1600u);
    w.recognizer.answer(QStringLiteral("сид"), false);
    // A later partial answer replaces the earlier one, so «Сидеть» is reported and not «сид».
    w.recognizer.answer(QStringLiteral("Сидеть"), false);
    w.voice.release();
    // Release stops the microphone and ends the audio at once, but the stretch itself stays open
    // for the recogniser's last words.
    EXPECT_FALSE(w.capture.running());
    EXPECT_TRUE(w.recognizer.audioEnded);

    // The end is due 2 s after release: nothing at 1.99 s, the result at 1.99 + 0.01 = 2.00 s.
    w.time.advance(1.99);
    EXPECT_TRUE(w.results.isEmpty());
    w.time.advance(0.01);
    ASSERT_EQ(w.results.size(), 1);
    EXPECT_EQ(describe(*w.results[0].command), QStringLiteral("trick(sit)"));
    EXPECT_EQ(w.results[0].heard, QStringLiteral("Сидеть"));
    EXPECT_EQ(w.listening, (QList<bool>{true, false}));
    EXPECT_FALSE(w.voice.listening());
    EXPECT_TRUE(w.log.contains("voice", "услышал: Сидеть"));
}

TEST_F(VoiceCommandsTest, aFinalResultAfterReleaseFinishesAtOnce)
{
    w.holdGranted();
    w.voice.release();
    // No time is advanced before the check, so the result can only come from the final answer, not
    // from the deadline.
    w.recognizer.answer(QStringLiteral("домой"), true);
    ASSERT_EQ(w.results.size(), 1);
    EXPECT_EQ(describe(*w.results[0].command), QStringLiteral("home"));
    // The pending end does not report a second time.
    w.time.advance(5);
    EXPECT_EQ(w.results.size(), 1);
}

TEST_F(VoiceCommandsTest, aFinalResultWhileHeldKeepsListening)
{
    w.holdGranted();
    // A final answer does not close the stretch while the cat is held and recording goes on. Its
    // text is kept and reported once release has started the 2 s wait.
    w.recognizer.answer(QStringLiteral("спать"), true);
    EXPECT_TRUE(w.voice.listening());
    EXPECT_TRUE(w.results.isEmpty());
    w.voice.release();
    w.time.advance(2.0);
    ASSERT_EQ(w.results.size(), 1);
    EXPECT_EQ(describe(*w.results[0].command), QStringLiteral("sleep"));
}

TEST_F(VoiceCommandsTest, anErrorCountsAsDoneWithWhatWasHeard)
{
    w.holdGranted();
    w.recognizer.answer(QStringLiteral("мяу"), false);
    w.voice.release();
    // An answer without text, marked final, stands for the error. It closes the stretch but must
    // not wipe the «мяу» heard before it.
    w.recognizer.answer(std::nullopt, true);
    ASSERT_EQ(w.results.size(), 1);
    EXPECT_EQ(describe(*w.results[0].command), QStringLiteral("meow"));
}

TEST_F(VoiceCommandsTest, nothingHeardReportsNoCommandAndAnEmptyText)
{
    w.holdGranted();
    w.voice.release();
    w.time.advance(2.0);
    ASSERT_EQ(w.results.size(), 1);
    // The result is still reported when nothing was heard, so whoever waits for onResult learns
    // that the stretch is over.
    EXPECT_FALSE(w.results[0].command.has_value());
    EXPECT_TRUE(w.results[0].heard.isEmpty());
}

TEST_F(VoiceCommandsTest, aRecogniserWithoutPartialResultsGetsTenSeconds)
{
    // Without partial answers there is no text to fall back on at 2 s, so the wait after release
    // is 10 s. At 9.9 s the stretch is still open and a final answer still counts.
    w.recognizer.isStreaming = false;
    w.holdGranted();
    w.voice.release();
    w.time.advance(9.9);
    EXPECT_TRUE(w.voice.listening());
    w.recognizer.answer(QStringLiteral("гуляй"), true);
    ASSERT_EQ(w.results.size(), 1);
    EXPECT_EQ(describe(*w.results[0].command), QStringLiteral("walk"));

    // And with no answer at all, the end comes at 10 s.
    w.holdGranted();
    w.voice.release();
    w.time.advance(9.99);
    // The first stretch was answered at 9.9 s, so its own deadline would fall 0.1 s into this
    // wait. The count staying at 1 shows that it does not cut the second stretch short.
    EXPECT_EQ(w.results.size(), 1);
    w.time.advance(0.01);
    EXPECT_EQ(w.results.size(), 2);
}

TEST_F(VoiceCommandsTest, everyRefusalLeavesItIdle)
{
    struct Case {
        const char* name;
        // Runs before the press, to set up what the fakes will report.
        std::function<void(VoiceWorld&)> arrange;
        // Runs after the press, when there are requests to answer. Recognition is answered before
        // the microphone.
        std::function<void(VoiceWorld&)> answer;
        QString message;
    };
    const Case cases[] = {
        {"no recogniser", [](VoiceWorld& v) { v.recognizer.isAvailable = false; },
         [](VoiceWorld& v) { v.authorizer.grant(); }, QStringLiteral("распознавание речи сейчас недоступно")},
        {"no recogniser, and it says why",
         [](VoiceWorld& v) {
             v.recognizer.isAvailable = false;
             v.recognizer.reason = QStringLiteral("не выбрана модель речи — см. «Управление»");
         },
         [](VoiceWorld& v) { v.authorizer.grant(); }, QStringLiteral("не выбрана модель речи — см. «Управление»")},
        {"recognition refused", [](VoiceWorld&) {},
         [](VoiceWorld& v) { FakeSpeechAuthorizer::answer(v.authorizer.recognition, false); },
         QStringLiteral("нужно разрешение: Настройки → Конфиденциальность → Распознавание речи")},
        {"microphone refused", [](VoiceWorld&) {},
         [](VoiceWorld& v) {
             FakeSpeechAuthorizer::answer(v.authorizer.recognition, true);
             FakeSpeechAuthorizer::answer(v.authorizer.microphone, false);
         },
         QStringLiteral("нужно разрешение: Настройки → Конфиденциальность → Микрофон")},
        {"microphone did not start", [](VoiceWorld& v) { v.capture.failure = QStringLiteral("нет устройства ввода"); },
         [](VoiceWorld& v) { v.authorizer.grant(); }, QStringLiteral("микрофон не включился")},
    };
    for (const Case& c : cases) {
        // A fresh world for each case, so the single expected message cannot be mixed with those
        // of earlier cases.
        VoiceWorld v;
        c.arrange(v);
        v.voice.press();
        c.answer(v);
        EXPECT_EQ(v.denied, QStringList{c.message}) << c.name;
        EXPECT_FALSE(v.voice.listening()) << c.name;
        EXPECT_FALSE(v.capture.running()) << c.name;
        // A refused hold never reports that listening began, so no matching end is reported
        // either.
        EXPECT_TRUE(v.listening.isEmpty()) << c.name;
        EXPECT_FALSE(v.recognizer.active) << c.name;
        // Idle again: the next hold asks again.
        v.voice.press();
        // Answered requests leave the queue, so a size of 1 means that this press has queued a new
        // one.
        EXPECT_EQ(v.authorizer.recognition.size(), 1) << c.name;
    }
    VoiceWorld v;
    v.capture.failure = QStringLiteral("нет устройства ввода");
    v.holdGranted();
    // The hub gets only the general message that the microphone did not start; the reason given by
    // the capture goes to the log.
    EXPECT_TRUE(v.log.contains("voice", "микрофон: нет устройства ввода"));
}

TEST_F(VoiceCommandsTest, theSwitchOffMakesAHoldDoNothing)
{
    w.defaults->set(QStringLiteral("setting.voice"), false);
    w.voice.press();
    // The switch is looked at before permission is asked for, so a hold with voice off leaves no
    // request behind.
    EXPECT_TRUE(w.authorizer.recognition.isEmpty());
    EXPECT_FALSE(w.voice.listening());
    // A value that is not a Boolean counts as on.
    w.defaults->set(QStringLiteral("setting.voice"), QStringLiteral("no"));
    w.voice.press();
    EXPECT_EQ(w.authorizer.recognition.size(), 1);
}

TEST_F(VoiceCommandsTest, aReleaseBeforeTheAnswerDoesNotStartTheMicrophone)
{
    w.voice.press();
    w.voice.release();
    // The grant arrives when nobody is holding the cat. It must start nothing, or the microphone
    // would run with no release to end it.
    w.authorizer.grant();
    EXPECT_FALSE(w.voice.listening());
    EXPECT_FALSE(w.capture.running());
    EXPECT_EQ(w.recognizer.starts, 0);
    EXPECT_TRUE(w.listening.isEmpty());

    // A new hold before the answer is the hold the answer finds.
    w.voice.press();
    w.voice.release();
    w.voice.press();
    // The second press joins the request still waiting from the first instead of queueing another,
    // so one grant serves the current hold.
    EXPECT_EQ(w.authorizer.recognition.size(), 1);
    w.authorizer.grant();
    EXPECT_TRUE(w.voice.listening());
    EXPECT_TRUE(w.capture.running());
}

TEST_F(VoiceCommandsTest, recordingStopsAfterThirtySecondsOfHolding)
{
    w.holdGranted();
    w.time.advance(29.9);
    EXPECT_TRUE(w.capture.running());
    // 29.9 + 0.1 reaches the 30 s limit. Recording ends as it does on release, though the cat is
    // still held.
    w.time.advance(0.1);
    EXPECT_FALSE(w.capture.running());
    EXPECT_TRUE(w.recognizer.audioEnded);
    EXPECT_TRUE(w.log.contains("voice", "держат дольше 30 с — запись остановлена"));
    // Its final result then ends listening though the cat is still held.
    w.recognizer.answer(QStringLiteral("ко мне"), true);
    ASSERT_EQ(w.results.size(), 1);
    EXPECT_EQ(describe(*w.results[0].command), QStringLiteral("home"));
    w.voice.release();
    // Goes well past the 2 s wait, to show that a release after the result neither starts a new
    // wait nor reports again.
    w.time.advance(20);
    EXPECT_EQ(w.results.size(), 1);
}

TEST_F(VoiceCommandsTest, aPressWhileListeningIsIgnoredAndLateResultsAreDropped)
{
    w.holdGranted();
    w.voice.press();
    // The second press neither restarts the recogniser nor asks for permission again.
    EXPECT_EQ(w.recognizer.starts, 1);
    EXPECT_TRUE(w.authorizer.recognition.isEmpty());
    w.voice.release();
    w.time.advance(2.0);
    ASSERT_EQ(w.results.size(), 1);
    // The finished stretch was cancelled: nothing of it arrives any more.
    EXPECT_FALSE(w.recognizer.active);
    // A release with nothing in progress must be harmless: no deadline is set and no second result
    // follows.
    w.voice.release();
    w.time.advance(10);
    EXPECT_EQ(w.results.size(), 1);
}

} // namespace
