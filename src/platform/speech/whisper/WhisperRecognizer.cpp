/*
 * Gathers one stretch of speech as float samples and turns it into Russian text with whisper.cpp
 * on a background queue. A stretch runs start(), append() as audio comes in, then endAudio(),
 * which hands the samples to the queue and has the answer posted to the main thread. The shared
 * counter stretch_ ties this together: start(), cancel() and the destructor raise it, and work
 * holding an older number stops or has its answer dropped. available() picks the model's path from
 * the settings, and endAudio() relies on the path it left.
 */
#include "platform/speech/whisper/WhisperRecognizer.h"

#include "platform/core/MainThread.h"
#include "platform/core/SerialQueue.h"
#include "platform/log/DebugLog.h"
#include "platform/speech/WhisperModelFile.h"
#include "platform/storage/Defaults.h"

#include <whisper.h>

#include <QFile>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {

// What a refused hold tells the user; the log names the path and the fault.
const QString noModel = QStringLiteral("не выбрана модель речи — см. «Управление»");
const QString missing = QStringLiteral("файл модели речи не найден");
const QString unusable = QStringLiteral("файл модели речи не подходит");

// A model loaded for one use and freed after it.
struct LoadedModel {
    explicit LoadedModel(const QString& path)
    {
        whisper_context_params params = whisper_context_default_params();
        params.use_gpu = false;
        // Null when whisper.cpp cannot load the file, so the context must be checked before use.
        context = whisper_init_from_file_with_params(QFile::encodeName(path).constData(), params);
    }
    ~LoadedModel() { whisper_free(context); }
    LoadedModel(const LoadedModel&) = delete;
    LoadedModel& operator=(const LoadedModel&) = delete;

    whisper_context* context = nullptr;
};

static_assert(WhisperModelFile::magic == GGML_FILE_MAGIC);

// whisper.cpp reports on stderr by default; only its errors matter, and they go to the log.
void logWhisper(ggml_log_level level, const char* text, void*)
{
    if (level == GGML_LOG_LEVEL_ERROR)
        DebugLog::write("voice", "whisper:", QString::fromUtf8(text).trimmed());
}

} // namespace

WhisperRecognizer::WhisperRecognizer() : queue_(std::make_unique<SerialQueue>())
{
    whisper_log_set(logWhisper, nullptr);
}

WhisperRecognizer::~WhisperRecognizer()
{
    // The running stretch stops at its next step, and the queue's thread ends with it.
    ++*stretch_;
    // Reset by hand while context_ and stretch_ still exist, since a job finishing now still uses
    // them to post its answer.
    queue_.reset();
}

bool WhisperRecognizer::available()
{
    const QString path = Defaults::standard().string(QString::fromLatin1(modelKey)).value_or(QString());
    // triedPath_ starts without a value, so even an unset key, read as an empty path, differs from
    // it once and gets its reason and log line. After that the same path is not checked again.
    if (triedPath_ != path)
        load(path);
    return !model_.isEmpty();
}

void WhisperRecognizer::load(const QString& path)
{
    triedPath_ = path;
    model_.clear();
    // Set first as the reason for every refusal below that names no other; only success clears it.
    reason_ = unusable;
    if (path.isEmpty()) {
        reason_ = noModel;
        DebugLog::write("voice", "нет модели распознавания: путь к модели whisper в", QString::fromLatin1(modelKey),
                        "не задан");
        return;
    }
    // Only the header is read here, on the main thread: loading a model takes
    // seconds. Each stretch loads it on the queue, so its memory is held only
    // while it works; a model broken past its header fails there.
    switch (WhisperModelFile::check(path)) {
    case WhisperModelFile::Fit::missing:
        reason_ = missing;
        DebugLog::write("voice", "нет модели распознавания:", path);
        return;
    case WhisperModelFile::Fit::unreadable:
        DebugLog::write("voice", "модель распознавания не читается:", path);
        return;
    case WhisperModelFile::Fit::notAModel:
        DebugLog::write("voice", "не модель распознавания:", path);
        return;
    case WhisperModelFile::Fit::englishOnly:
        DebugLog::write("voice", "модель распознавания знает только английский:", path);
        return;
    case WhisperModelFile::Fit::model:
        break;
    }
    DebugLog::write("voice", "модель распознавания:", path);
    model_ = path;
    reason_.clear();
}

void WhisperRecognizer::start(const QStringList& context)
{
    ++*stretch_;
    audio_.clear();
    QStringList words = context;
    // An empty word would leave a bare ", , " in the prompt.
    words.removeAll(QString());
    prompt_ = words.join(QStringLiteral(", "));
}

void WhisperRecognizer::append(const std::vector<float>& samples)
{
    // The min keeps the unsigned subtraction from wrapping. With room for 10 samples and 25
    // arriving, the first 10 are kept and the rest dropped.
    const std::size_t room = longestStretch - std::min(longestStretch, audio_.size());
    audio_.insert(audio_.end(), samples.begin(), samples.begin() + std::ptrdiff_t(std::min(room, samples.size())));
}

void WhisperRecognizer::endAudio()
{
    const int stretch = *stretch_;
    auto answer = [this, stretch](std::optional<QString> text) {
        MainThread::post(&context_, [this, stretch, text] {
            // Compared again on delivery, because a cancel() or a new start() may come after the
            // text was posted.
            if (stretch == *stretch_ && onResult)
                onResult(text, true);
        });
    };
    if (model_.isEmpty() || silent(audio_)) {
        // An empty text means nothing was said; a failed recognition answers nullopt instead.
        answer(QString());
        return;
    }
    // The job owns its path, audio and prompt, so a new start() can refill the members while it
    // runs.
    queue_->async([path = model_, audio = std::move(audio_), prompt = prompt_.toUtf8(), current = stretch_, stretch,
                   answer] {
        // A stretch overtaken while it waited in the queue ends before the costly model load.
        if (*current != stretch)
            return;
        whisper_full_params params = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
        params.language = "ru";
        params.n_threads = std::clamp(QThread::idealThreadCount(), 1, 4);
        params.no_timestamps = true;
        params.single_segment = true;
        params.print_progress = false;
        params.print_realtime = false;
        params.print_special = false;
        params.print_timestamps = false;
        params.suppress_nst = true;
        params.initial_prompt = prompt.constData();
        // whisper.cpp takes a plain function pointer, so the lambda captures nothing and gets the
        // counter and its number through the user data. Returning true stops the run.
        params.abort_callback = [](void* data) {
            const auto* pair = static_cast<const std::pair<std::atomic<int>*, int>*>(data);
            return pair->first->load() != pair->second;
        };
        // Must outlive whisper_full(), which reads it through the pointer.
        std::pair<std::atomic<int>*, int> watch{current.get(), stretch};
        params.abort_callback_user_data = &watch;
        const LoadedModel model(path);
        if (!model.context || whisper_full(model.context, params, audio.data(), int(audio.size())) != 0) {
            // An aborted run also ends up here, and that is no failure worth logging.
            if (*current == stretch)
                DebugLog::write("voice", "распознавание не удалось");
            answer(std::nullopt);
            return;
        }
        QString text;
        const int segments = whisper_full_n_segments(model.context);
        for (int i = 0; i < segments; ++i)
            text += QString::fromUtf8(whisper_full_get_segment_text(model.context, i));
        answer(text.trimmed());
    });
    audio_.clear();
}

void WhisperRecognizer::cancel() { ++*stretch_; }

bool WhisperRecognizer::silent(const std::vector<float>& samples)
{
    // The sign is dropped first: -0.02 counts as sound, 0.009 does not. With no samples at all the
    // answer is true, so an empty stretch never reaches the model.
    return std::none_of(samples.begin(), samples.end(), [](float s) { return std::fabs(s) >= silenceLevel; });
}
