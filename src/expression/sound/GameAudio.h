#pragma once

#include "expression/sound/SoundBank.h"
#include "platform/core/NamedEnum.h"

#include <QStringList>

#include <memory>

class AudioOutput;
class Scheduler;
class SoundVoice;

// The games' cues, by file "g_" + case name.
NAMED_ENUM(GameSound, beep, go, point, bonus, jump, hit, over, cup)

// The games' sound cues and their looping music ("music_" files). Cues obey
// "setting.gameSounds", music "setting.gameMusic"; both are read at every
// call. Voices are made on first use and kept until unload().
class GameAudio {
public:
    GameAudio(AudioOutput& output, Scheduler& scheduler, QStringList folders = SoundBank::bundledFolders());
    ~GameAudio();
    GameAudio(const GameAudio&) = delete;
    GameAudio& operator=(const GameAudio&) = delete;

    static bool soundsOn();
    static bool musicOn();
    static QString fileName(GameSound sound);

    // The cue once, at full volume when loud, else at half.
    void play(GameSound sound, bool loud = false);
    // Starts a game's music: `musicName` (a "music_" file) fading in; when
    // there is no such file, the first of `fallbacks` that exists. Any music
    // playing stops at once first.
    void startMusic(const QString& musicName, const QStringList& fallbacks);
    // Fades the current music out over 0.3 s and loops the named file instead.
    void switchMusic(const QString& musicName);
    // Fades the music out over `fade` seconds (at once when 0 or less).
    void stopMusic(double fade);
    // Stops everything and lets every voice go.
    void unload();

    // The music playing now, as its file path; empty when none.
    QString musicPath() const;

private:
    std::shared_ptr<SoundVoice> voice(const QString& base);
    std::optional<QString> find(const QString& base) const;

    SoundBank bank_;
    std::shared_ptr<SoundVoice> music_;
};
