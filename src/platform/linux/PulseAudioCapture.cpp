/*
 * Records mono float samples through libpulse and hands them to a callback on the main thread.
 * start() first asks the server through inputPresent(), then opens the stream and starts a thread
 * that blocks in Recording::read(). Each chunk travels as a queued call to the recording's
 * receiver. The Recording owns the thread, the stream and the receiver, so destroying it is what
 * ends a recording.
 */
#include "platform/linux/PulseAudioCapture.h"

#include "platform/linux/PulseLibrary.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr int chunkMillis = 20;
constexpr std::chrono::milliseconds answerLimit{500};

QString refusal(const PulseLibrary* pa, int error)
{
    return QStringLiteral("микрофон не открылся: %1").arg(QString::fromUtf8(pa->pa_strerror(error)));
}

} // namespace

// Shared by the main thread and the reading thread; the receiver lives on the
// main thread and is the context its chunks are delivered in, so a chunk
// read after `stop` is dropped with it.
struct PulseAudioCapture::Recording {
    // start() makes a Recording only after inputPresent() has found the library, so this is not
    // null there.
    const PulseLibrary* pa = PulseLibrary::get();
    pa_simple* stream = nullptr;
    std::size_t chunk = 0;
    std::atomic<bool> stopping{false};
    std::thread reader;
    std::unique_ptr<QObject> receiver = std::make_unique<QObject>();
    std::function<void(const std::vector<float>&)> samples;

    void read()
    {
        while (!stopping) {
            std::vector<float> out(chunk);
            int error = 0;
            // Returns only when the whole chunk is filled or on an error, and an error ends the
            // thread.
            if (pa->pa_simple_read(stream, out.data(), out.size() * sizeof(float), &error) < 0)
                return;
            // The buffer moves into the queued call, so the two threads never work on the same
            // chunk.
            QMetaObject::invokeMethod(
                receiver.get(),
                [this, out = std::move(out)] {
                    if (!stopping && samples)
                        samples(out);
                },
                Qt::QueuedConnection);
        }
    }

    ~Recording()
    {
        // The order matters: the reader uses the stream, so it must have ended before the stream
        // is freed. The receiver goes after this body, when nothing posts to it any more, and
        // takes its undelivered chunks with it.
        stopping = true;
        if (reader.joinable())
            reader.join();
        if (stream)
            pa->pa_simple_free(stream);
    }
};

PulseAudioCapture::PulseAudioCapture(QByteArray server)
    : server_(std::move(server))
{
}

PulseAudioCapture::~PulseAudioCapture() { stop(); }

std::optional<QString> PulseAudioCapture::start(int sampleRate,
                                                std::function<void(const std::vector<float>&)> samples)
{
    // A recording in progress ends here even when the new one is then refused.
    stop();
    if (sampleRate <= 0)
        return QStringLiteral("частота %1 не годится").arg(sampleRate);
    // pa_simple waits for a server without a limit: one that does not answer
    // within the question's limit is not waited for.
    if (!inputPresent(server_))
        return QStringLiteral("нет устройства ввода");
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, uint32_t(sampleRate), 1};
    auto recording = std::make_unique<Recording>();
    const PulseLibrary* pa = recording->pa;
    // 16000 Hz gives 16000 * 20 / 1000 = 320 samples, or 1280 bytes. Below 50 Hz the division
    // gives 0, and a chunk of one sample is used instead.
    recording->chunk = std::max<std::size_t>(1, std::size_t(sampleRate) * chunkMillis / 1000);
    // The server hands over a chunk at a time rather than its own larger default.
    pa_buffer_attr attributes{};
    attributes.maxlength = uint32_t(-1);
    attributes.fragsize = uint32_t(recording->chunk * sizeof(float));
    int error = 0;
    recording->stream =
        pa->pa_simple_new(server_.isEmpty() ? nullptr : server_.constData(), "Kestrova", PA_STREAM_RECORD,
                          nullptr, "voice commands", &format, nullptr, &attributes, &error);
    if (!recording->stream)
        return refusal(pa, error);
    recording->samples = std::move(samples);
    // The stream and the chunk size are set by now, so the thread reads them without a lock. The
    // raw pointer stays good when the unique_ptr moves, and the destructor joins the thread before
    // the object goes.
    recording->reader = std::thread([raw = recording.get()] { raw->read(); });
    recording_ = std::move(recording);
    return std::nullopt;
}

void PulseAudioCapture::stop()
{
    // The reader ends after the chunk it waits for, at most one chunk's time.
    recording_.reset();
}

bool PulseAudioCapture::running() const { return recording_ != nullptr; }

bool PulseAudioCapture::inputPresent(const QByteArray& server)
{
    struct Query {
        bool done = false;
        bool found = false;
    } query;
    // No library is no server: nothing to record from.
    const PulseLibrary* pa = PulseLibrary::get();
    if (!pa)
        return false;
    pa_mainloop* loop = pa->pa_mainloop_new();
    if (!loop)
        return false;
    pa_context* context = pa->pa_context_new(pa->pa_mainloop_get_api(loop), "Kestrova");
    bool asked = false;
    if (context && pa->pa_context_connect(context, server.isEmpty() ? nullptr : server.constData(),
                                          PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        // One deadline covers both connecting and listing.
        const auto deadline = std::chrono::steady_clock::now() + answerLimit;
        while (!query.done) {
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            const pa_context_state_t state = pa->pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(state))
                break;
            // The loop turns many times while the context is ready, but the list is asked for
            // once.
            if (state == PA_CONTEXT_READY && !asked) {
                asked = true;
                pa_operation* listing = pa->pa_context_get_source_info_list(
                    context,
                    [](pa_context*, const pa_source_info* info, int last, void* data) {
                        auto* query = static_cast<Query*>(data);
                        // `last` is non-zero at the end of the list and on an error; either ends
                        // the wait. A source that monitors no sink is a real input.
                        if (last)
                            query->done = true;
                        else if (info && info->monitor_of_sink == PA_INVALID_INDEX)
                            query->found = true;
                    },
                    &query);
                if (!listing)
                    break;
                // This gives up only our reference; the listing goes on and its callback still
                // comes.
                pa->pa_operation_unref(listing);
            }
            // Each turn waits no longer than the time left, so a silent server cannot hold the
            // caller past the deadline.
            if (pa->pa_mainloop_prepare(loop, int(left.count())) < 0 || pa->pa_mainloop_poll(loop) < 0 ||
                pa->pa_mainloop_dispatch(loop) < 0)
                break;
        }
    }
    if (context) {
        // `query` lives on this stack, so the context has to go before the function returns and
        // leaves a callback with a dangling pointer.
        pa->pa_context_disconnect(context);
        pa->pa_context_unref(context);
    }
    pa->pa_mainloop_free(loop);
    return query.found;
}
