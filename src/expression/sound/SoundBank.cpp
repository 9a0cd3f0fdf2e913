/*
 * Resolves base names to files and keeps one voice per path, so everyone who asks for a path
 * shares its playback and volume. Callers go through find() first and hand its result to voice().
 */
#include "expression/sound/SoundBank.h"

#include "expression/sound/SoundResources.h"
#include "expression/sound/SoundVoice.h"
#include "platform/audio/AudioClip.h"

#include <QFileInfo>

SoundBank::SoundBank(AudioOutput& output, Scheduler& scheduler, QStringList folders)
    : output_(output)
    , scheduler_(scheduler)
    , folders_(std::move(folders))
{
}

SoundBank::~SoundBank() = default;

QStringList SoundBank::bundledFolders()
{
    SoundResources::install();
    return {QStringLiteral(":"), QStringLiteral(":/Sounds")};
}

QStringList SoundBank::bundledAlertFolders()
{
    SoundResources::install();
    return {QStringLiteral(":/Sounds/Alerts")};
}

std::optional<QString> SoundBank::find(const QString& base, const QStringList& extensions) const
{
    // With m4a before wav and the folders ":" and ":/Sounds", "meow" is tried as ":/meow.m4a",
    // ":/Sounds/meow.m4a", then ":/meow.wav".
    for (const QString& extension : extensions) {
        for (const QString& folder : folders_) {
            const QString path = folder + QLatin1Char('/') + base + QLatin1Char('.') + extension;
            if (QFileInfo(path).isFile())
                return path;
        }
    }
    return std::nullopt;
}

std::shared_ptr<SoundVoice> SoundBank::voice(const QString& path)
{
    if (const auto it = voices_.constFind(path); it != voices_.cend())
        return *it;
    auto clip = AudioClip::read(path);
    // A built-in file's packed pages were wanted for this one read.
    if (path.startsWith(u':'))
        SoundResources::release();
    // Checked after the release, so a failed read gives its pages back too.
    if (!clip)
        return nullptr;
    auto voice = std::make_shared<SoundVoice>(std::move(clip), output_, scheduler_);
    voices_.insert(path, voice);
    return voice;
}

void SoundBank::clear()
{
    // Dropping the bank's references would not silence a voice that a caller still holds, so each
    // is stopped first.
    for (const auto& voice : std::as_const(voices_))
        voice->stop();
    voices_.clear();
}
