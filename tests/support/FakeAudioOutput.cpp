/*
 * Keeps a register of living voices and a log of plays. Each voice enters itself in its output on
 * construction and leaves on destruction, so the output must outlive its voices.
 */
#include "support/FakeAudioOutput.h"

#include "platform/audio/AudioClip.h"

#include <QFileInfo>

#include <algorithm>

FakeAudioVoice::FakeAudioVoice(FakeAudioOutput& output, QString fileName)
    : output_(output)
    , fileName_(std::move(fileName))
{
    output_.voices_.push_back(this);
}

FakeAudioVoice::~FakeAudioVoice()
{
    std::erase(output_.voices_, this);
}

void FakeAudioVoice::play(bool looping)
{
    looping_ = looping;
    playing_ = true;
    // The volume is copied as it stands now; a later setVolume does not alter this entry.
    output_.plays_.push_back({fileName_, volume_, looping});
}

std::unique_ptr<AudioVoice> FakeAudioOutput::voice(std::shared_ptr<const AudioClip> clip)
{
    ++made_;
    return std::make_unique<FakeAudioVoice>(*this, QFileInfo(clip->path()).fileName());
}

QStringList FakeAudioOutput::played() const
{
    QStringList names;
    for (const Play& p : plays_)
        names << p.fileName;
    return names;
}

FakeAudioVoice* FakeAudioOutput::voiceOf(const QString& fileName) const
{
    // Voices stand in order of creation, so when two living ones share a file name the older is
    // found.
    const auto it = std::find_if(voices_.begin(), voices_.end(),
                                 [&](const FakeAudioVoice* v) { return v->fileName() == fileName; });
    return it == voices_.end() ? nullptr : *it;
}

QStringList FakeAudioOutput::playing() const
{
    QStringList names;
    for (const FakeAudioVoice* v : voices_)
        if (v->isPlaying())
            names << v->fileName();
    return names;
}
