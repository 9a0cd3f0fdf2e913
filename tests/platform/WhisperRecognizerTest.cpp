/*
 * Follows WhisperRecognizer from the model path in the settings to the text it hears. Most tests
 * need no model: small files with or without a believable header show how a path is judged, what
 * the log says and which reason is given. The last test does need one, and is skipped unless the
 * environment names it; it has espeak-ng speak a phrase, resamples the sound and passes it through
 * start, append and endAudio. All of it is built only where KESTROVA_WHISPER is defined.
 */
#ifdef KESTROVA_WHISPER

#include "platform/speech/whisper/WhisperRecognizer.h"

#include "platform/audio/AudioClip.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaults.h"

#include <QDir>
#include <QDataStream>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString modelKey = QString::fromLatin1(WhisperRecognizer::modelKey);

// A file that begins as a whisper.cpp model does (magic "ggml", then the
// vocabulary's size) and holds nothing after.
void writeHeader(const QString& path, qint32 vocabulary)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    // QDataStream writes big-endian unless told otherwise. In this order the magic lies on disk as
    // 6c 6d 67 67, and 51864 after it as 98 ca 00 00, eight bytes in all.
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(0x67676d6c) << vocabulary;
}

// A model path that cannot be used leaves the recogniser unavailable and is
// named once in the log, however often a hold asks.
TEST(WhisperRecognizer, anUnusableModelIsToldOnceByItsPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notAModel = dir.filePath(QStringLiteral("notes.bin"));
    QFile file(notAModel);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    // Closed so that the bytes are on disk before a recogniser reads them; `file` itself lives to
    // the end of the test.
    file.close();
    const QString missing = dir.filePath(QStringLiteral("ggml-base.bin"));
    const QString english = dir.filePath(QStringLiteral("ggml-base.en.bin"));
    // One less than the 51865 that the next test takes for a multilingual model, so the two sizes
    // mark the edge between the kinds.
    writeHeader(english, 51864);

    struct Case {
        const char* name;
        std::optional<QString> path;
        QString line;
        QString reason;
    };
    // Three of the cases share this reason, and only their log lines tell them apart.
    const QString unfit = QStringLiteral("файл модели речи не подходит");
    const Case cases[] = {
        {"none set", std::nullopt, QStringLiteral("нет модели распознавания: путь к модели whisper в setting.voiceModel не задан"),
         QStringLiteral("не выбрана модель речи — см. «Управление»")},
        {"missing", missing, QStringLiteral("нет модели распознавания: ") + missing,
         QStringLiteral("файл модели речи не найден")},
        {"a folder", dir.path(), QStringLiteral("модель распознавания не читается: ") + dir.path(), unfit},
        {"not a model", notAModel, QStringLiteral("не модель распознавания: ") + notAModel, unfit},
        {"English only", english, QStringLiteral("модель распознавания знает только английский: ") + english, unfit},
    };
    for (const Case& c : cases) {
        // New settings, log and recogniser for each case, so that a path or a line from one cannot
        // reach the next.
        ScopedDefaults defaults;
        if (c.path)
            defaults->set(modelKey, *c.path);
        LogCapture log;
        WhisperRecognizer recognizer;
        EXPECT_FALSE(recognizer.available()) << c.name;
        // Asked a second time on purpose: a repeated line would make the list below two long.
        EXPECT_FALSE(recognizer.available()) << c.name;
        EXPECT_EQ(log.lines(QStringLiteral("voice")).filter(QStringLiteral("модел")), QStringList{c.line}) << c.name;
        EXPECT_EQ(recognizer.unavailableReason(), c.reason) << c.name;
    }
}

// Availability reads the model's header only: a multilingual header is
// enough, as a whole load would hold the interface for seconds.
TEST(WhisperRecognizer, aMultilingualHeaderMakesItAvailableWithoutLoadingTheModel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString model = dir.filePath(QStringLiteral("ggml-small.bin"));
    writeHeader(model, 51865);
    ScopedDefaults defaults;
    defaults->set(modelKey, model);
    LogCapture log;
    WhisperRecognizer recognizer;
    EXPECT_TRUE(recognizer.available());
    EXPECT_EQ(recognizer.unavailableReason(), QString());
    // The log is compared unfiltered, so the model's path must be the only thing said under
    // "voice".
    EXPECT_EQ(log.lines(QStringLiteral("voice")), QStringList{QStringLiteral("модель распознавания: ") + model});
}

TEST(WhisperRecognizer, aNewPathIsTriedAgain)
{
    ScopedDefaults defaults;
    LogCapture log;
    WhisperRecognizer recognizer;
    defaults->set(modelKey, QStringLiteral("/nowhere/a.bin"));
    EXPECT_FALSE(recognizer.available());
    // The same recogniser sees the setting change, so the failure remembered for a.bin must not
    // answer for b.bin.
    defaults->set(modelKey, QStringLiteral("/nowhere/b.bin"));
    EXPECT_FALSE(recognizer.available());
    EXPECT_EQ(log.lines(QStringLiteral("voice")),
              (QStringList{"нет модели распознавания: /nowhere/a.bin", "нет модели распознавания: /nowhere/b.bin"}));
}

TEST(WhisperRecognizer, silenceIsEveryQuietSample)
{
    struct Case {
        std::vector<float> samples;
        bool silent;
    };
    // The edge lies above 0.009 and no higher than 0.01, whatever the sign. One loud sample among
    // quiet ones is enough to break the silence, and no samples at all count as silent.
    const Case cases[] = {
        {{}, true},
        {std::vector<float>(16000, 0.0f), true},
        {std::vector<float>(16000, 0.009f), true},
        {{0.0f, -0.5f, 0.0f}, false},
        {{0.0f, 0.01f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WhisperRecognizer::silent(c.samples), c.silent) << c.samples.size();
}

// espeak-ng's Russian voice says the phrase; the samples at 16 kHz.
std::vector<float> spoken(const QString& phrase, const QString& folder)
{
    const QString wav = folder + QStringLiteral("/phrase.wav");
    QProcess espeak;
    espeak.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("ru"), QStringLiteral("-w"), wav, phrase});
    // waitForFinished is also false when the program could not be started, so a machine without
    // espeak-ng gets an empty result here.
    if (!espeak.waitForFinished(30000) || espeak.exitCode() != 0)
        return {};
    const auto clip = AudioClip::read(wav);
    if (!clip)
        return {};
    std::vector<float> out(std::size_t(clip->duration() * SpeechRecognizer::sampleRate));
    const auto& in = clip->samples();
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The place of output sample i in the clip, usually between two samples. For a clip at
        // 22050 Hz, i = 100 falls at 137.8125, so the result is 0.1875 of sample 137 plus 0.8125
        // of sample 138.
        const double at = double(i) * clip->sampleRate() / SpeechRecognizer::sampleRate;
        // Both neighbours are held to the last sample, so the end of the clip is not read past.
        const auto j = std::min(std::size_t(at), in.size() - 1);
        const auto k = std::min(j + 1, in.size() - 1);
        const double t = at - double(j);
        // Dividing by 32768 brings the 16-bit range to -1..1.
        out[i] = float(((1 - t) * in[j] + t * in[k]) / 32768.0);
    }
    return out;
}

// The real model on a spoken phrase: only with a model named in
// KESTROVA_VOICE_MODEL (no package ships one).
TEST(WhisperRecognizer, aSpokenCommandIsHeard)
{
    const QString model = qEnvironmentVariable("KESTROVA_VOICE_MODEL");
    if (model.isEmpty())
        GTEST_SKIP() << "no speech model: KESTROVA_VOICE_MODEL names a multilingual whisper.cpp model";
    ScopedDefaults defaults;
    defaults->set(modelKey, model);
    QTemporaryDir dir;
    const struct {
        const char* phrase;
        // A part the heard text must contain, so other forms of the word pass: "сид" is in both
        // "сидеть" and "сиди".
        const char* heard;
    } cases[] = {{"сидеть", "сид"}, {"домой", "домой"}, {"спать", "спа"}};
    for (const auto& c : cases) {
        const std::vector<float> audio = spoken(QString::fromUtf8(c.phrase), dir.path());
        ASSERT_FALSE(audio.empty()) << "espeak-ng said nothing";
        WhisperRecognizer recognizer;
        ASSERT_TRUE(recognizer.available());
        std::optional<QString> text;
        bool done = false;
        // Every call replaces the text, and only one with `d` set ends the wait below. It is set
        // before start() so that no result is missed.
        recognizer.onResult = [&](std::optional<QString> t, bool d) {
            text = std::move(t);
            done = d;
        };
        recognizer.start({});
        recognizer.append(audio);
        recognizer.endAudio();
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 120000));
        ASSERT_TRUE(text.has_value());
        EXPECT_TRUE(text->toLower().contains(QString::fromUtf8(c.heard))) << text->toStdString();
    }
}

} // namespace

#endif
