#ifdef KESTROVA_WHISPER

#include "platform/speech/whisper/WhisperRecognizer.h"

#include "support/LogCapture.h"
#include "support/ScopedDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString modelKey = QString::fromLatin1(WhisperRecognizer::modelKey);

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
    file.close();
    const QString missing = dir.filePath(QStringLiteral("ggml-base.bin"));

    struct Case {
        const char* name;
        std::optional<QString> path;
        QString line;
    };
    const Case cases[] = {
        {"none set", std::nullopt, QStringLiteral("нет модели распознавания: путь к модели whisper в setting.voiceModel не задан")},
        {"missing", missing, QStringLiteral("нет модели распознавания: ") + missing},
        {"a folder", dir.path(), QStringLiteral("модель распознавания не читается: ") + dir.path()},
        {"not a model", notAModel, QStringLiteral("не модель распознавания: ") + notAModel},
    };
    for (const Case& c : cases) {
        ScopedDefaults defaults;
        if (c.path)
            defaults->set(modelKey, *c.path);
        LogCapture log;
        WhisperRecognizer recognizer;
        EXPECT_FALSE(recognizer.available()) << c.name;
        EXPECT_FALSE(recognizer.available()) << c.name;
        EXPECT_EQ(log.lines(QStringLiteral("voice")).filter(QStringLiteral("модел")), QStringList{c.line}) << c.name;
    }
}

TEST(WhisperRecognizer, aNewPathIsTriedAgain)
{
    ScopedDefaults defaults;
    LogCapture log;
    WhisperRecognizer recognizer;
    defaults->set(modelKey, QStringLiteral("/nowhere/a.bin"));
    EXPECT_FALSE(recognizer.available());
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

} // namespace

#endif
