/*
 * Plays one-shot cues and a single looping music track from one bank of voices. A request goes
 * from base name to path to voice, and a missing or unreadable file ends it quietly. music_ holds
 * the track in charge; starting or switching music empties it first, so musicPath() is empty after
 * a start that fails.
 */
#include "expression/sound/GameAudio.h"

#include "expression/sound/SoundVoice.h"
#include "shell/CatSettings.h"

#include <algorithm>

namespace {

constexpr double loudVolume = 1.0;
constexpr double cueVolume = 0.5;
constexpr double musicVolume = 0.3;
constexpr double musicFadeIn = 0.8;
constexpr double switchFade = 0.3;

const QStringList& extensions()
{
    // The order is a preference: a base name that exists as both m4a and wav plays the m4a.
    static const QStringList list{QStringLiteral("m4a"), QStringLiteral("wav"), QStringLiteral("mp3"),
                                  QStringLiteral("caf")};
    return list;
}

} // namespace

GameAudio::GameAudio(AudioOutput& output, Scheduler& scheduler, QStringList folders)
    : bank_(output, scheduler, std::move(folders))
{
}

GameAudio::~GameAudio() = default;

bool GameAudio::soundsOn()
{
    return CatSettings::gameSounds();
}

bool GameAudio::musicOn()
{
    return CatSettings::gameMusic();
}

QString GameAudio::fileName(GameSound sound)
{
    return QStringLiteral("g_") + rawValue(sound);
}

std::optional<QString> GameAudio::find(const QString& base) const
{
    return bank_.find(base, extensions());
}

std::shared_ptr<SoundVoice> GameAudio::voice(const QString& base)
{
    const auto path = find(base);
    return path ? bank_.voice(*path) : nullptr;
}

void GameAudio::play(GameSound sound, bool loud)
{
    if (!soundsOn())
        return;
    if (const auto cue = voice(fileName(sound)))
        cue->play(loud ? loudVolume : cueVolume);
}

void GameAudio::stopMusic(double fade)
{
    // Emptied before the fade, so musicPath() already reports no music while the old voice is
    // still fading.
    const auto old = std::exchange(music_, nullptr);
    if (!old)
        return;
    if (fade <= 0) {
        old->stop();
        return;
    }
    // Started again meanwhile (a switch back to the same file), the voice
    // keeps playing.
    old->fadeOut(fade);
}

void GameAudio::switchMusic(const QString& musicName)
{
    // This comes before the switch and file checks, so the old track ends even when nothing can
    // replace it.
    stopMusic(switchFade);
    if (!musicOn())
        return;
    const auto next = voice(musicName);
    if (!next)
        return;
    next->play(musicVolume, true);
    music_ = next;
}

void GameAudio::startMusic(const QString& musicName, const QStringList& fallbacks)
{
    stopMusic(0);
    if (!musicOn())
        return;
    QString chosen = musicName;
    if (!find(chosen)) {
        const auto it = std::find_if(fallbacks.cbegin(), fallbacks.cend(),
                                     [this](const QString& name) { return find(name).has_value(); });
        if (it == fallbacks.cend())
            return;
        chosen = *it;
    }
    const auto next = voice(chosen);
    if (!next)
        return;
    // The silent start matters, because fade() climbs from the voice's current volume: here from 0
    // to 0.3 in 40 steps of 0.02 s.
    next->play(0, true);
    next->fade(musicVolume, musicFadeIn);
    music_ = next;
}

void GameAudio::unload()
{
    // Lets go of the music's own reference, which would otherwise keep that voice alive after the
    // bank is cleared.
    if (const auto old = std::exchange(music_, nullptr))
        old->stop();
    bank_.clear();
}

QString GameAudio::musicPath() const
{
    return music_ ? music_->path() : QString();
}
