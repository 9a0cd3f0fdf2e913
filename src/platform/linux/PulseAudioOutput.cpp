/*
 * Plays voices as one mono stream that is opened on demand and closed after a stretch of silence.
 * PulseVoice::play() puts its state in the mixer through Engine::start(), which starts the loop,
 * the context and the stream as far as they are missing. From then on the server asks for samples
 * through writable(), which renders the mix. Failures from either thread meet in failed(), and the
 * objects are released later in tidy(). Voices hold the engine weakly, so they may outlive the
 * output.
 */
#include "platform/linux/PulseAudioOutput.h"

#include "platform/audio/AudioMixer.h"
#include "platform/linux/PulseLibrary.h"
#include "platform/log/DebugLog.h"

#include <algorithm>
#include <mutex>

namespace {

constexpr int rate = 48000;
constexpr pa_sample_spec streamFormat{PA_SAMPLE_FLOAT32NE, rate, 1};
constexpr double quietSecondsBeforeClose = 3.0;
constexpr pa_usec_t bufferUsec = 60 * PA_USEC_PER_MSEC;

bool over(const PulseLibrary* pa, pa_context* context)
{
    // Good covers connecting and ready only, so a context whose connect call failed at once counts
    // as over too, and tidy() releases it.
    return !PA_CONTEXT_IS_GOOD(pa->pa_context_get_state(context));
}

bool over(const PulseLibrary* pa, pa_stream* stream)
{
    return !PA_STREAM_IS_GOOD(pa->pa_stream_get_state(stream));
}

} // namespace

// Everything but the mixer is touched under the loop's lock: on the main
// thread by taking it, on the loop's thread in libpulse's callbacks, which
// run holding it. The mixer has a lock of its own, taken after the loop's
// when both are needed, so the main thread never waits on the server.
struct PulseAudioOutput::Engine {
    QByteArray server;
    // libpulse, opened with the first sound.
    const PulseLibrary* pa = nullptr;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    // Set while a tidy() call is pending, so that no second one is queued.
    pa_defer_event* tidying = nullptr;
    bool streamReady = false;
    // Frames rendered while the mixer was idle, counted since the last sound.
    int quietFrames = 0;
    // Each of the two messages is logged once, until a stream becomes ready again.
    bool toldNoOutput = false;
    bool toldBroken = false;

    std::mutex mixerMutex;
    AudioMixer mixer{rate};

    ~Engine()
    {
        if (!loop)
            return;
        // Holding the lock keeps the callbacks out while what they use is taken apart.
        pa->pa_threaded_mainloop_lock(loop);
        if (tidying)
            pa->pa_threaded_mainloop_get_api(loop)->defer_free(tidying);
        dropStream();
        dropContext();
        pa->pa_threaded_mainloop_unlock(loop);
        // The lock must be released first: stopping waits for the loop's thread, which needs the
        // lock to finish.
        pa->pa_threaded_mainloop_stop(loop);
        pa->pa_threaded_mainloop_free(loop);
    }

    // Main thread: puts the voice in the mix and sees that a stream plays it.
    void start(const std::shared_ptr<AudioMixer::Voice>& voice)
    {
        {
            // Let go before the loop's lock is taken. The callbacks take the loop's lock first and
            // then this one, so holding it while waiting for the loop could deadlock.
            std::lock_guard lock(mixerMutex);
            mixer.start(voice);
        }
        if (!loop && !startLoop())
            return;
        pa->pa_threaded_mainloop_lock(loop);
        // The count of silence starts anew, so a tidy() already pending does not close the stream
        // under the new voice.
        quietFrames = 0;
        if (!stream) {
            // A dead context may still wait for tidy(); it is replaced here so that this sound
            // gets a fresh connection.
            if (context && over(pa, context))
                dropContext();
            if (!context)
                connect();
            else if (pa->pa_context_get_state(context) == PA_CONTEXT_READY)
                openStream();
            // Still connecting: the context opens the stream once it is ready.
        }
        pa->pa_threaded_mainloop_unlock(loop);
    }

    bool startLoop()
    {
        pa = PulseLibrary::get();
        if (!pa) {
            failed();
            return false;
        }
        loop = pa->pa_threaded_mainloop_new();
        if (loop && pa->pa_threaded_mainloop_start(loop) >= 0)
            return true;
        if (loop)
            pa->pa_threaded_mainloop_free(loop);
        // With no loop the next start() tries again, and neither tidyLater() nor the destructor
        // touches it.
        loop = nullptr;
        failed();
        return false;
    }

    void connect()
    {
        context = pa->pa_context_new(pa->pa_threaded_mainloop_get_api(loop), "Kestrova");
        if (!context) {
            failed();
            return;
        }
        // Set before connecting, so that no change of state goes unheard.
        pa->pa_context_set_state_callback(context, contextState, this);
        if (pa->pa_context_connect(context, server.isEmpty() ? nullptr : server.constData(),
                                   PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            failed();
    }

    void openStream()
    {
        stream = pa->pa_stream_new(context, "Kestrova", &streamFormat, nullptr);
        if (!stream) {
            failed();
            return;
        }
        streamReady = false;
        pa->pa_stream_set_state_callback(stream, streamState, this);
        pa->pa_stream_set_write_callback(stream, writable, this);
        pa_buffer_attr attributes;
        attributes.maxlength = std::uint32_t(-1);
        // 60 ms at 48000 Hz is 2880 frames of 4 bytes, so 11520 bytes. With
        // PA_STREAM_ADJUST_LATENCY this is the target for the whole latency, and the fields set to
        // -1 are left to the server.
        attributes.tlength = std::uint32_t(pa->pa_usec_to_bytes(bufferUsec, &streamFormat));
        attributes.prebuf = std::uint32_t(-1);
        attributes.minreq = std::uint32_t(-1);
        attributes.fragsize = std::uint32_t(-1);
        // No device named: the server's default output, as it is now.
        if (pa->pa_stream_connect_playback(stream, nullptr, &attributes, PA_STREAM_ADJUST_LATENCY, nullptr,
                                           nullptr) < 0)
            failed();
    }

    void dropStream()
    {
        if (!stream)
            return;
        // The callbacks are cleared first, so closing the stream on purpose does not come back as
        // failed().
        pa->pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa->pa_stream_set_write_callback(stream, nullptr, nullptr);
        pa->pa_stream_disconnect(stream);
        pa->pa_stream_unref(stream);
        stream = nullptr;
        streamReady = false;
    }

    void dropContext()
    {
        if (!context)
            return;
        pa->pa_context_set_state_callback(context, nullptr, nullptr);
        pa->pa_context_disconnect(context);
        pa->pa_context_unref(context);
        context = nullptr;
    }

    // The server or the stream let us down: the voices fall silent and the
    // broken parts go at the loop's next turn (not inside their own callbacks).
    void failed()
    {
        bool wanted;
        {
            // Read before stopAll(), which would hide whether anything was meant to sound.
            std::lock_guard lock(mixerMutex);
            wanted = !mixer.idle();
            mixer.stopAll();
        }
        // A connection lost while nothing plays is news to nobody.
        if (wanted || stream)
            tell();
        // Cleared only after tell(), which uses it to tell an interrupted stream from one that
        // never opened.
        streamReady = false;
        tidyLater();
    }

    void tell()
    {
        if (streamReady) {
            if (!toldBroken)
                DebugLog::write("audio", "вывод звука прервался:",
                                QString::fromUtf8(pa->pa_strerror(context ? pa->pa_context_errno(context)
                                                                          : PA_ERR_UNKNOWN)));
            toldBroken = true;
        } else {
            if (!toldNoOutput)
                DebugLog::write("audio", "нет устройства вывода — звуки молчат");
            toldNoOutput = true;
        }
    }

    void tidyLater()
    {
        if (!loop || tidying)
            return;
        pa_mainloop_api* api = pa->pa_threaded_mainloop_get_api(loop);
        tidying = api->defer_new(api, tidy, this);
    }

    // On the loop's thread: lets go of what failed, and of a stream that has
    // only played silence for a while.
    static void tidy(pa_mainloop_api* api, pa_defer_event* event, void* data)
    {
        auto* engine = static_cast<Engine*>(data);
        // A deferred event fires on every turn of the loop until it is freed, and clearing the
        // pointer lets tidyLater() ask again.
        api->defer_free(event);
        engine->tidying = nullptr;
        bool idle;
        {
            // Asked anew, since a voice may have started after writable() requested this call.
            std::lock_guard lock(engine->mixerMutex);
            idle = engine->mixer.idle();
        }
        // The limit is 3.0 * 48000 = 144000 frames. With writes of 2880 frames the 50th idle one
        // only reaches it and the 51st passes it.
        const bool quiet = idle && engine->quietFrames > quietSecondsBeforeClose * rate;
        // When only silence closes the stream, the context stays connected, and the next start()
        // can open a stream at once.
        if (engine->stream && (over(engine->pa, engine->stream) || quiet))
            engine->dropStream();
        if (engine->context && over(engine->pa, engine->context)) {
            // A stream cannot work without its context, so it goes first, whatever its own state.
            engine->dropStream();
            engine->dropContext();
        }
    }

    static void contextState(pa_context* context, void* data)
    {
        auto* engine = static_cast<Engine*>(data);
        switch (engine->pa->pa_context_get_state(context)) {
        case PA_CONTEXT_READY: {
            bool idle;
            {
                std::lock_guard lock(engine->mixerMutex);
                idle = engine->mixer.idle();
            }
            // The voices may have stopped while the connection was being made. Then no stream is
            // opened, and a later start() finds the context ready and opens one.
            if (!engine->stream && !idle)
                engine->openStream();
            break;
        }
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            engine->failed();
            break;
        default:
            break;
        }
    }

    static void streamState(pa_stream* stream, void* data)
    {
        auto* engine = static_cast<Engine*>(data);
        switch (engine->pa->pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            // A stream that works makes both messages worth logging again if it fails later.
            engine->streamReady = true;
            engine->toldNoOutput = false;
            engine->toldBroken = false;
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            engine->failed();
            break;
        default:
            break;
        }
    }

    static void writable(pa_stream* stream, std::size_t bytes, void* data)
    {
        auto* engine = static_cast<Engine*>(data);
        void* buffer = nullptr;
        if (engine->pa->pa_stream_begin_write(stream, &buffer, &bytes) < 0 || !buffer)
            return;
        // pa_stream_begin_write may grant fewer bytes than were asked for, so the frames are
        // counted from what it left in `bytes`.
        const int frames = int(bytes / sizeof(float));
        bool idle;
        {
            std::lock_guard lock(engine->mixerMutex);
            engine->mixer.render(static_cast<float*>(buffer), frames);
            idle = engine->mixer.idle();
        }
        engine->pa->pa_stream_write(stream, buffer, std::size_t(frames) * sizeof(float), nullptr, 0,
                                    PA_SEEK_RELATIVE);
        // One sounding block resets the count, so only unbroken silence closes the stream.
        if (!idle)
            engine->quietFrames = 0;
        else if ((engine->quietFrames += frames) > quietSecondsBeforeClose * rate)
            engine->tidyLater();
    }
};

namespace {

// One clip's handle for the caller. Its state is shared with the mixer, which the loop's thread
// renders from, so it is touched under the mixer's lock for as long as the engine exists.
class PulseVoice final : public AudioVoice {
public:
    PulseVoice(const std::shared_ptr<PulseAudioOutput::Engine>& engine, std::shared_ptr<const AudioClip> clip)
        : engine_(engine)
        , state_(std::make_shared<AudioMixer::Voice>())
    {
        state_->clip = std::move(clip);
    }
    ~PulseVoice() override { stop(); }

    void play(bool looping) override
    {
        const auto engine = engine_.lock();
        if (!engine) {
            state_->playing = false;
            return;
        }
        {
            // The lock ends with this block because start() takes the same mutex, which cannot be
            // locked twice by one thread.
            std::lock_guard lock(engine->mixerMutex);
            state_->looping = looping;
        }
        engine->start(state_);
    }
    void stop() override
    {
        guarded([this] { state_->playing = false; });
    }
    bool isPlaying() const override
    {
        return guarded([this] { return state_->playing; });
    }
    void setVolume(double volume) override
    {
        // Volumes outside the range are pulled in: 1.5 becomes 1.0 and -0.2 becomes 0.0.
        guarded([this, volume] { state_->volume = std::clamp(volume, 0.0, 1.0); });
    }
    double volume() const override
    {
        return guarded([this] { return state_->volume; });
    }

private:
    // Runs `action` on the voice's state under the mixer's lock; without an
    // engine no other thread can see the state.
    template <typename Action> auto guarded(Action action) const -> decltype(action())
    {
        // Declared before the lock, so the engine and its mutex outlast the unlocking at the end
        // of the function.
        const auto engine = engine_.lock();
        if (!engine)
            return action();
        std::lock_guard lock(engine->mixerMutex);
        return action();
    }

    std::weak_ptr<PulseAudioOutput::Engine> engine_;
    std::shared_ptr<AudioMixer::Voice> state_;
};

} // namespace

PulseAudioOutput::PulseAudioOutput(QByteArray server)
    : engine_(std::make_shared<Engine>())
{
    engine_->server = std::move(server);
}

PulseAudioOutput::~PulseAudioOutput() = default;

std::unique_ptr<AudioVoice> PulseAudioOutput::voice(std::shared_ptr<const AudioClip> clip)
{
    // Nothing is opened for this; the library and the server are first needed when a voice plays.
    return std::make_unique<PulseVoice>(engine_, std::move(clip));
}

bool PulseAudioOutput::streaming() const
{
    // The main thread alone sets `loop`, so it is read here without a lock. When it is set, `pa`
    // is set too.
    if (!engine_->loop)
        return false;
    engine_->pa->pa_threaded_mainloop_lock(engine_->loop);
    const bool open = engine_->streamReady;
    engine_->pa->pa_threaded_mainloop_unlock(engine_->loop);
    return open;
}
