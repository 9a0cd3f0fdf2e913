/*
 * Plays voices through an audio sink that pulls its data from the mixer. A voice's play() goes to
 * start(), which opens the sink if there is none and adds the voice to the mix; the sink then
 * reads MixStream, which calls pull() to render mono and encode it in the device's format. After
 * enough silence, or when the sink stops with an error, close() ends the voices and releases the
 * sink, and the next start() opens a new one.
 */
#include "platform/audio/QtAudioOutput.h"

#include "platform/audio/AudioClip.h"
#include "platform/log/DebugLog.h"

#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr double quietSecondsBeforeClose = 3.0;
constexpr double bufferSeconds = 0.06;

// The mixer seen as a readable device, pulled by the sink.
class MixStream final : public QIODevice {
public:
    explicit MixStream(QtAudioOutput* output)
        : QIODevice(output)
        , output_(output)
    {
        open(QIODevice::ReadOnly);
    }
    // A live stream has no size or position to seek to.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxBytes) override { return output_->pull(data, maxBytes); }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QtAudioOutput* output_;
};

class QtVoice final : public AudioVoice {
public:
    QtVoice(QtAudioOutput* output, std::shared_ptr<const AudioClip> clip)
        : output_(output)
        , state_(std::make_shared<AudioMixer::Voice>())
    {
        state_->clip = std::move(clip);
    }
    // The mixer may still hold the shared state after this object is gone; clearing the flag makes
    // the next render drop it.
    ~QtVoice() override { state_->playing = false; }

    void play(bool looping) override
    {
        state_->looping = looping;
        // The output may be destroyed before its voices; the guarded pointer is null then and the
        // voice stays silent.
        if (!output_ || !output_->start(state_))
            state_->playing = false;
    }
    void stop() override { state_->playing = false; }
    bool isPlaying() const override { return state_->playing; }
    // Sets only the wanted volume; the mixer glides to it over its next block.
    void setVolume(double volume) override { state_->volume = std::clamp(volume, 0.0, 1.0); }
    double volume() const override { return state_->volume; }

private:
    QPointer<QtAudioOutput> output_;
    std::shared_ptr<AudioMixer::Voice> state_;
};

} // namespace

QtAudioOutput::QtAudioOutput(QObject* parent)
    : QObject(parent)
{
}

QtAudioOutput::QtAudioOutput(const QAudioDevice& device, QObject* parent)
    : QObject(parent)
    , fixedDevice_(device)
{
}

QtAudioOutput::~QtAudioOutput()
{
    close();
}

std::unique_ptr<AudioVoice> QtAudioOutput::voice(std::shared_ptr<const AudioClip> clip)
{
    return std::make_unique<QtVoice>(this, std::move(clip));
}

bool QtAudioOutput::start(const std::shared_ptr<AudioMixer::Voice>& voice)
{
    if (!sink_ && !open())
        return false;
    mixer_->start(voice);
    quietFrames_ = 0;
    return true;
}

bool QtAudioOutput::open()
{
    const QAudioDevice device = fixedDevice_ ? *fixedDevice_ : QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        if (!toldNoDevice_)
            DebugLog::write(QStringLiteral("audio"), QStringLiteral("нет устройства вывода — звуки молчат"));
        toldNoDevice_ = true;
        return false;
    }
    QAudioFormat format = device.preferredFormat();
    switch (format.sampleFormat()) {
    case QAudioFormat::UInt8:
    case QAudioFormat::Int16:
    case QAudioFormat::Int32:
    case QAudioFormat::Float:
        break;
    default:
        // encode() writes just the four formats above, so an unknown one is replaced.
        format.setSampleFormat(QAudioFormat::Int16);
    }
    if (format.sampleRate() <= 0)
        format.setSampleRate(44100);
    if (format.channelCount() <= 0)
        format.setChannelCount(2);

    format_ = format;
    // The mixer's steps depend on the output rate, so a device with another rate needs a new
    // mixer.
    if (!mixer_ || mixer_->rate() != format.sampleRate())
        mixer_ = std::make_unique<AudioMixer>(format.sampleRate());
    auto* sink = new QAudioSink(device, format, this);
    // The duration is in microseconds: 0.06 s is 60000, or 2880 frames at 48000 Hz.
    sink->setBufferSize(format.bytesForDuration(qint64(bufferSeconds * 1e6)));
    connect(sink, &QAudioSink::stateChanged, this, [this, sink](QAudio::State state) {
        // A stop without an error is an ordinary one, and a sink already replaced no longer
        // matters.
        if (state != QAudio::StoppedState || sink != sink_ || sink->error() == QAudio::NoError)
            return;
        if (!toldError_)
            DebugLog::write(QStringLiteral("audio"), QStringLiteral("вывод звука прервался:"),
                            int(sink->error()));
        toldError_ = true;
        // Let go later: this runs inside the sink's own signal.
        QTimer::singleShot(0, this, [this] { close(); });
    });
    // Set before the sink starts, so that a failure signalled during start() passes the handler's
    // check against sink_.
    sink_ = sink;
    stream_ = new MixStream(this);
    sink->start(stream_);
    // A later loss of the device is logged anew.
    toldNoDevice_ = false;
    return true;
}

void QtAudioOutput::close()
{
    // Voices are ended first, so they report that they no longer play once the sink is gone.
    if (mixer_)
        mixer_->stopAll();
    if (sink_) {
        // The sink stops before its stream is let go, and both are deleted later because their own
        // calls may still be on the stack.
        sink_->stop();
        sink_->deleteLater();
    }
    sink_ = nullptr;
    if (stream_)
        stream_->deleteLater();
    stream_ = nullptr;
}

qint64 QtAudioOutput::pull(char* data, qint64 maxBytes)
{
    if (!mixer_)
        return 0;
    const int frameBytes = format_.bytesPerFrame();
    // Only whole frames are written: with 8-byte frames a request for 1003 bytes yields 125
    // frames, and 1000 is returned.
    const int frames = int(maxBytes / frameBytes);
    std::vector<float> mono(std::size_t(std::max(frames, 0)));
    mixer_->render(mono.data(), frames);
    encode(mono.data(), frames, format_, data);
    if (!mixer_->idle()) {
        // An empty mix still delivers silence while its frames are counted; at 48000 Hz the sink
        // closes after more than 144000 of them. A voice in the mix resets the count.
        quietFrames_ = 0;
    } else if ((quietFrames_ += frames) > quietSecondsBeforeClose * format_.sampleRate()) {
        quietFrames_ = 0;
        // The sink is pulling right now; close once it has returned.
        QTimer::singleShot(0, this, [this] {
            // A voice may have started between the posting of this call and its run, so idleness
            // is checked again.
            if (mixer_ && mixer_->idle())
                close();
        });
    }
    return qint64(frames) * frameBytes;
}

// Expects values in [-1, 1], as render() leaves them; larger ones would not fit the integer
// formats.
void QtAudioOutput::encode(const float* mono, int frames, const QAudioFormat& format, char* out)
{
    const int channels = format.channelCount();
    const int size = format.bytesPerSample();
    for (int i = 0; i < frames; ++i) {
        const float value = mono[i];
        char sample[4] = {};
        switch (format.sampleFormat()) {
        case QAudioFormat::UInt8:
            // Unsigned with silence at 128: -1 gives 1 and 1 gives 255.
            sample[0] = char(quint8(std::lround(value * 127) + 128));
            break;
        case QAudioFormat::Int16: {
            const qint16 v = qint16(std::lround(value * 32767));
            std::memcpy(sample, &v, sizeof v);
            break;
        }
        case QAudioFormat::Int32: {
            // Computed in double because a float cannot hold 2147483647: it would round up to
            // 2147483648 and overflow at full scale.
            const qint32 v = qint32(std::lround(double(value) * 2147483647.0));
            std::memcpy(sample, &v, sizeof v);
            break;
        }
        case QAudioFormat::Float:
            std::memcpy(sample, &value, sizeof value);
            break;
        default:
            break;
        }
        // Channels are interleaved: for 16-bit stereo, frame 3 on channel 1 lands at byte (3 * 2 +
        // 1) * 2 = 14.
        for (int c = 0; c < channels; ++c)
            std::memcpy(out + (i * channels + c) * size, sample, std::size_t(size));
    }
}
