#pragma once

#include "platform/audio/AudioOutput.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class FakeAudioOutput;

// A voice that only remembers what it was told.
class FakeAudioVoice final : public AudioVoice {
public:
    FakeAudioVoice(FakeAudioOutput& output, QString fileName);
    ~FakeAudioVoice() override;

    void play(bool looping) override;
    void stop() override { playing_ = false; }
    bool isPlaying() const override { return playing_; }
    void setVolume(double volume) override { volume_ = volume; }
    double volume() const override { return volume_; }

    const QString& fileName() const { return fileName_; }
    bool looping() const { return looping_; }
    // A single play reaching its end.
    void finish() { playing_ = false; }

private:
    FakeAudioOutput& output_;
    QString fileName_;
    double volume_ = 1;
    bool looping_ = false;
    bool playing_ = false;
};

// An output without sound that records every voice and every play.
class FakeAudioOutput final : public AudioOutput {
public:
    struct Play {
        QString fileName; // the clip's file name, "meow2.wav"
        double volume;
        bool looping;
    };

    std::unique_ptr<AudioVoice> voice(std::shared_ptr<const AudioClip> clip) override;

    const std::vector<Play>& plays() const { return plays_; }
    // The file names of the plays so far, in order.
    QStringList played() const;
    void clearPlays() { plays_.clear(); }
    // The living voice of a file; none when it has none.
    FakeAudioVoice* voiceOf(const QString& fileName) const;
    // The file names of the voices sounding now.
    QStringList playing() const;
    int voicesMade() const { return made_; }
    int liveVoices() const { return int(voices_.size()); }

private:
    friend class FakeAudioVoice;

    std::vector<FakeAudioVoice*> voices_;
    std::vector<Play> plays_;
    int made_ = 0;
};
