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
    if (!clip)
        return nullptr;
    auto voice = std::make_shared<SoundVoice>(std::move(clip), output_, scheduler_);
    voices_.insert(path, voice);
    return voice;
}

bool SoundBank::add(std::shared_ptr<const AudioClip> clip)
{
    if (!clip || voices_.contains(clip->path()))
        return false;
    const QString path = clip->path();
    voices_.insert(path, std::make_shared<SoundVoice>(std::move(clip), output_, scheduler_));
    return true;
}

void SoundBank::clear()
{
    for (const auto& voice : std::as_const(voices_))
        voice->stop();
    voices_.clear();
}
