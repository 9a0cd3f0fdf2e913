/*
 * Keeps a list of sounding voices and adds them up block by block. start() rewinds a voice and
 * lists it; render() reads each one at its own pace, then drops those that ended or whose playing
 * flag was cleared from outside.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

void AudioMixer::start(const std::shared_ptr<Voice>& voice)
{
    voice->position = 0;
    // The first block begins at the wanted volume instead of gliding from an older one.
    voice->applied = voice->volume;
    voice->playing = true;
    // A voice listed twice would be added twice and run at double speed.
    if (std::find(active_.begin(), active_.end(), voice) == active_.end())
        active_.push_back(voice);
}

void AudioMixer::render(float* out, int frames)
{
    std::fill(out, out + frames, 0.0f);
    for (const auto& voice : active_) {
        const auto& samples = voice->clip->samples();
        if (samples.empty())
            voice->playing = false;
        if (!voice->playing)
            continue;
        const double length = double(samples.size());
        // Clip samples per output sample: a 22050 Hz clip on a 44100 Hz output moves by 0.5.
        const double step = double(voice->clip->sampleRate()) / rate_;
        const double from = voice->applied;
        const double to = voice->volume;
        for (int i = 0; i < frames; ++i) {
            const auto index = std::size_t(voice->position);
            const double frac = voice->position - double(index);
            // The sample after the last is the first again for a loop, silence otherwise.
            const double next =
                index + 1 < samples.size() ? samples[index + 1] : (voice->looping ? samples[0] : 0);
            const double value = (samples[index] + (next - samples[index]) * frac) / 32768.0;
            // Over 4 frames a change from 0 to 1 gives 0.25, 0.5, 0.75 and 1.
            const double gain = from + (to - from) * (i + 1) / frames;
            out[i] += float(value * gain);
            voice->position += step;
            if (voice->position >= length) {
                if (!voice->looping) {
                    voice->playing = false;
                    break;
                }
                // Keeps the fraction past the end so the loop stays in time, and brings the
                // position back in range even when one step exceeds the clip.
                voice->position = std::fmod(voice->position, length);
            }
        }
        voice->applied = to;
    }
    std::erase_if(active_, [](const auto& v) { return !v->playing; });
    for (int i = 0; i < frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::stopAll()
{
    for (const auto& voice : active_)
        voice->playing = false;
    active_.clear();
}
