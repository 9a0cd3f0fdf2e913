/*
 * Remembers the default output's name, volume and mute state, and calls back when a later look
 * finds the volume risen to `top` or the sound newly muted. attach() sets the starting point
 * without a callback; check() compares against it and moves it on. Both callbacks share one pause,
 * kept in lastSaid_.
 */
#include "system/watchers/VolumeWatcher.h"

#include "shell/CatSettings.h"
#include "platform/audio/SoundServer.h"
#include "platform/log/DebugLog.h"
#include "platform/time/Clock.h"

VolumeWatcher::VolumeWatcher(SoundServer& sound, Clock& clock, QObject* parent)
    : QObject(parent), sound_(sound), clock_(clock)
{
}

void VolumeWatcher::start()
{
    if (started_)
        return;
    started_ = true;
    connect(&sound_, &SoundServer::defaultOutputChanged, this, &VolumeWatcher::attach);
    connect(&sound_, &SoundServer::outputsChanged, this, &VolumeWatcher::check);
    attach();
}

void VolumeWatcher::attach()
{
    const std::optional<SoundOutput> output = sound_.defaultOutput();
    device_ = output ? output->name : QString();
    // -1 stands for an unknown volume, from which check() counts no step to the top.
    lastVolume_ = output && output->volume ? *output->volume : -1;
    lastMuted_ = output && output->muted;
}

void VolumeWatcher::check()
{
    const std::optional<SoundOutput> output = sound_.defaultOutput();
    // Word of the outputs can come before word of a new default output: a
    // new output's values are its starting point, not a step.
    if (output && output->name != device_) {
        attach();
        return;
    }
    const double volume = output && output->volume ? *output->volume : lastVolume_;
    const bool muted = output && output->muted;
    const double now = clock_.uptime();
    if (CatSettings::on(CatSettings::Flag::volume) && now - lastSaid_ > spacing) {
        // Only the step from below `top` counts, so staying there or unmuting at full volume is
        // silent.
        if (!muted && volume >= top && lastVolume_ >= 0 && lastVolume_ < top) {
            lastSaid_ = now;
            DebugLog::write("system", "громкость на максимуме");
            if (onMax)
                onMax();
        } else if (muted && !lastMuted_) {
            lastSaid_ = now;
            DebugLog::write("system", "звук выключен");
            if (onMute)
                onMute();
        }
    }
    // The state moves on even when the switch is off or the pause still runs, so a step made then
    // is dropped and not reported later.
    lastVolume_ = volume;
    lastMuted_ = muted;
}
