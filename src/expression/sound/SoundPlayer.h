#pragma once

#include "expression/sound/SoundBank.h"
#include "platform/core/NamedEnum.h"

#include <QObject>
#include <QStringList>

#include <memory>

class AudioOutput;
class Clock;
class Random;
class Scheduler;
class SoundVoice;

// The cat's sounds. Each may have several files: "meow1" … "meow5" and
// "meow"; one is picked at random on every play.
NAMED_ENUM(CatSound, meow, purr, happy, scared, alert, shutter, swat, coin)

// Plays the cat's short sounds and its purring loop, obeying the sound
// switch "setting.sounds". Dragon coats have their own meow ("roar") and
// purr ("dpurr") files; the coat is read at every play. Every file gets one
// prepared voice, read at its first play: a clip is a few kilobytes of WAV
// that reads in well under a millisecond, so a resting run holds none.
class SoundPlayer : public QObject {
    Q_OBJECT
public:
    SoundPlayer(AudioOutput& output, Scheduler& scheduler, Clock& clock, Random& random,
                QStringList folders = SoundBank::bundledFolders(), QObject* parent = nullptr);
    ~SoundPlayer() override;

    // "setting.sounds": on unless a Boolean false is stored.
    static bool enabled();

    // One variant of the sound, once. Nothing for purr or with sounds off.
    void play(CatSound sound);
    // Starts the purr loop (fading in) or fades it out and stops it. Stopping
    // works with sounds off too, so switching them off ends a purr.
    void purring(bool on);
    // Plays every file of every sound one after another, to check the set.
    void demo();
    // A meow asked for by the user (a click, a poke).
    void meow();
    // The sounds of a mood change, given the mood's case name: purring
    // purrs, meowing meows (unless meow() just did), scared, happy and alert
    // play their sound.
    void moodChanged(QStringView mood);

    static QString base(CatSound sound, bool dragon);
    // The existing files of a sound: "<base>1" … "<base>5", then "<base>".
    QStringList variants(CatSound sound, bool dragon) const;

private:
    std::shared_ptr<SoundVoice> voiceFor(CatSound sound, bool variantAtRandom);

    SoundBank bank_;
    Scheduler& scheduler_;
    Clock& clock_;
    Random& random_;
    std::shared_ptr<SoundVoice> purr_;
    double lastMeow_ = -10;
};
