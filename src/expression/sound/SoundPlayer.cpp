#include "expression/sound/SoundPlayer.h"

#include "cat/sprites/Wardrobe.h"
#include "expression/sound/SoundResources.h"
#include "expression/sound/SoundVoice.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/MainThread.h"
#include "platform/core/Random.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/Defaults.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "shell/CatSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

#include <vector>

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
    // A run that starts with sounds off warms up once they are switched on;
    // other settings changing (the start writes some) leave the warm-up to its owner.
    connect(&Defaults::standard(), &Defaults::changed, this, [this](const QString& key) {
        if (key == QStringLiteral("setting.sounds"))
            warmUp();
    });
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

void SoundPlayer::warmUp()
{
    if (!enabled() || warmed_)
        return;
    warmed_ = true;
    QStringList files;
    for (CatSound sound : allCases<CatSound>())
        files << variants(sound, false);
    files << variants(CatSound::meow, true) << variants(CatSound::purr, true);
    files.removeIf([this](const QString& path) { return bank_.contains(path); });

    // The weak pointer is looked at only back on the main thread, where the
    // player lives and dies.
    QThreadPool::globalInstance()->start([files, self = QPointer<SoundPlayer>(this)] {
        std::vector<std::shared_ptr<const AudioClip>> clips;
        for (const QString& path : files)
            if (auto clip = AudioClip::read(path))
                clips.push_back(std::move(clip));
        MainThread::post(QCoreApplication::instance(), [self, clips = std::move(clips)] {
            if (!self)
                return;
            for (const auto& clip : clips)
                self->bank_.add(clip);
            DebugLog::write(QStringLiteral("sound"), QStringLiteral("подготовлено:"), int(clips.size()));
            // What the run keeps is decoded now; the rest of the set waits in the binary.
            SoundResources::release();
        });
    });
}

void SoundPlayer::demo()
{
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
    purring(mood == u"purring");
    if (mood == u"meowing") {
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
