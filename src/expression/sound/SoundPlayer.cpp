/*
 * Picks a file for a cat sound and plays it through the bank. Short sounds choose among their
 * variants at random, while the purr uses the first variant and stays in purr_ until it is told to
 * end. moodChanged() turns moods into these calls, and the time stored by meow() keeps a requested
 * meow from being doubled by the mood that follows.
 */
#include "expression/sound/SoundPlayer.h"

#include "cat/sprites/Wardrobe.h"
#include "expression/sound/SoundVoice.h"
#include "platform/core/Random.h"
#include "platform/log/DebugLog.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "shell/CatSettings.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

constexpr double volume = 0.45;
constexpr double purrVolume = 0.3;
constexpr double purrFade = 0.3;
constexpr double meowGap = 1.5;

const QStringList& extensions()
{
    static const QStringList list{QStringLiteral("m4a"), QStringLiteral("wav"), QStringLiteral("caf"),
                                  QStringLiteral("mp3")};
    return list;
}

bool dragonCoat()
{
    return isDragon(CatSettings::skin());
}

} // namespace

SoundPlayer::SoundPlayer(AudioOutput& output, Scheduler& scheduler, Clock& clock, Random& random,
                         QStringList folders, QObject* parent)
    : QObject(parent)
    , bank_(output, scheduler, std::move(folders))
    , scheduler_(scheduler)
    , clock_(clock)
    , random_(random)
{
}

SoundPlayer::~SoundPlayer() = default;

bool SoundPlayer::enabled()
{
    return CatSettings::sounds();
}

QString SoundPlayer::base(CatSound sound, bool dragon)
{
    if (dragon && sound == CatSound::meow)
        return QStringLiteral("roar");
    if (dragon && sound == CatSound::purr)
        return QStringLiteral("dpurr");
    return rawValue(sound);
}

QStringList SoundPlayer::variants(CatSound sound, bool dragon) const
{
    const QString name = base(sound, dragon);
    QStringList files;
    // The empty suffix is last, so the plain file comes first only when no numbered one exists.
    // Gaps do no harm: with just "meow2" and "meow" present, the list holds those two.
    for (const QString& suffix : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                  QStringLiteral("4"), QStringLiteral("5"), QString()}) {
        if (const auto path = bank_.find(name + suffix, extensions()))
            files << *path;
    }
    return files;
}

std::shared_ptr<SoundVoice> SoundPlayer::voiceFor(CatSound sound, bool variantAtRandom)
{
    const QStringList files = variants(sound, dragonCoat());
    if (files.isEmpty())
        return nullptr;
    // A fixed choice brings the purr back to the same voice while files and coat stay the same; a
    // random one could start a second loop over one still fading.
    return bank_.voice(variantAtRandom ? random_.pick(files) : files.first());
}

void SoundPlayer::play(CatSound sound)
{
    if (!enabled() || sound == CatSound::purr)
        return;
    if (const auto voice = voiceFor(sound, true))
        voice->play(volume);
}

void SoundPlayer::purring(bool on)
{
    if (!on) {
        // purr_ is emptied while the voice still sounds, so a purr asked for during the fade is
        // not turned away by the isPlaying() check below.
        const auto old = std::exchange(purr_, nullptr);
        if (!old)
            return;
        // A purr started again meanwhile plays the same voice, which then
        // keeps playing.
        old->fadeOut(purrFade);
        return;
    }
    if (!enabled() || (purr_ && purr_->isPlaying()))
        return;
    const auto voice = voiceFor(CatSound::purr, false);
    if (!voice)
        return;
    voice->play(0, true);
    voice->fade(purrVolume, purrFade);
    purr_ = voice;
}

void SoundPlayer::demo()
{
    // Goes to the bank directly, not through play(), so the files sound even with the switch off,
    // and the purr is included, once and without looping.
    const bool dragon = dragonCoat();
    QStringList files;
    for (CatSound sound : {CatSound::meow, CatSound::happy, CatSound::alert, CatSound::scared, CatSound::swat,
                           CatSound::shutter, CatSound::coin, CatSound::purr})
        files << variants(sound, dragon);
    DebugLog::write(QStringLiteral("sound"), QStringLiteral("найдено файлов:"), int(files.size()));
    double offset = 0;
    for (const QString& path : files) {
        const auto voice = bank_.voice(path);
        scheduler_.post(offset, this, [this, path] {
            const auto v = bank_.voice(path);
            if (!v)
                return;
            DebugLog::write(QStringLiteral("sound"), QFileInfo(path).fileName());
            v->play(volume);
        });
        // Each start is spaced by the clip before it: a 1 s clip moves the next by 1.4 s, a 0.1 s
        // clip by the minimum of 0.6 s, and an unreadable one by 0.9 s.
        offset += voice ? std::max(voice->duration() + 0.4, 0.6) : 0.9;
    }
}

void SoundPlayer::meow()
{
    lastMeow_ = clock_.uptime();
    play(CatSound::meow);
}

void SoundPlayer::moodChanged(QStringView mood)
{
    // Runs for every mood, so any mood other than purring ends the loop before its own sound
    // starts.
    purring(mood == u"purring");
    if (mood == u"meowing") {
        // After meow() at uptime 100, a meowing mood at 101 stays silent and one at 102 sounds.
        // The initial -10 lets the first mood meow through even at uptime 0.
        if (clock_.uptime() - lastMeow_ > meowGap)
            play(CatSound::meow);
    } else if (mood == u"scared") {
        play(CatSound::scared);
    } else if (mood == u"happy") {
        play(CatSound::happy);
    } else if (mood == u"alert") {
        play(CatSound::alert);
    }
}
