/*
 * Plays one clip on its output voice and runs volume fades as timed steps. fade_ holds either the
 * running fade or the delayed stop that follows a fade-out, so cancelling that one handle calls
 * off both.
 */
#include "expression/sound/SoundVoice.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>

namespace {

// Steps of a fade; the output smooths between them.
constexpr double fadeStep = 1.0 / 50;
// A faded-out voice stops this long after reaching silence.
constexpr double stopDelay = 0.05;

} // namespace

// clip_ is declared before voice_, so it is already set when output.voice() receives it.
SoundVoice::SoundVoice(std::shared_ptr<const AudioClip> clip, AudioOutput& output, Scheduler& scheduler)
    : clip_(std::move(clip))
    , voice_(output.voice(clip_))
    , scheduler_(scheduler)
{
}

SoundVoice::~SoundVoice() = default;

const QString& SoundVoice::path() const
{
    return clip_->path();
}

double SoundVoice::duration() const
{
    return clip_->duration();
}

void SoundVoice::play(double volume, bool looping)
{
    fade_.cancel();
    voice_->setVolume(volume);
    voice_->play(looping);
}

void SoundVoice::stop()
{
    fade_.cancel();
    voice_->stop();
}

bool SoundVoice::isPlaying() const
{
    return voice_->isPlaying();
}

void SoundVoice::setVolume(double volume)
{
    fade_.cancel();
    voice_->setVolume(volume);
}

double SoundVoice::volume() const
{
    return voice_->volume();
}

void SoundVoice::fade(double target, double seconds)
{
    fade(target, seconds, nullptr);
}

void SoundVoice::fadeOut(double seconds)
{
    fade(0, seconds, [this] { fade_ = scheduler_.after(stopDelay, [this] { voice_->stop(); }); });
}

void SoundVoice::fade(double target, double seconds, std::function<void()> then)
{
    const double from = voice_->volume();
    // Rounds up to whole steps: 0.3 s gives 15. The 1e-9 keeps a tiny division error from adding a
    // sixteenth, and the minimum of one avoids dividing by zero below.
    const int steps = std::max(1, int(std::ceil(seconds / fadeStep - 1e-9)));
    auto taken = std::make_shared<int>(0);
    // The handle is a member, so the closure never outlives this voice.
    fade_ = scheduler_.every(seconds / steps, [this, from, target, steps, taken, then = std::move(then)] {
        const int k = ++*taken;
        if (k < steps) {
            voice_->setVolume(from + (target - from) * k / steps);
            return;
        }
        voice_->setVolume(target);
        // Must precede then(), which may store a new timer in fade_, as fadeOut() does; cancelling
        // afterwards would lose the delayed stop.
        fade_.cancel();
        if (then)
            then();
    });
}
