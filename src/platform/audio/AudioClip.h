#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// One sound file read into memory as mono 16-bit samples. Immutable once
// made, so voices on any thread may share it.
class AudioClip {
public:
    AudioClip(QString path, int sampleRate, std::vector<std::int16_t> samples);

    // Reads a WAV file: integer PCM of 8, 16, 24 or 32 bits or 32-bit float,
    // any number of channels (mixed down to one). Nothing when the file is
    // missing or not such a file. Safe on any thread.
    static std::shared_ptr<const AudioClip> read(const QString& path);
    static std::shared_ptr<const AudioClip> fromWav(const QByteArray& bytes, const QString& path = {});

    const QString& path() const { return path_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    double duration() const { return double(samples_.size()) / sampleRate_; }

private:
    QString path_;
    int sampleRate_;
    std::vector<std::int16_t> samples_;
};
