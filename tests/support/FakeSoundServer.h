#pragma once

#include "platform/audio/SoundServer.h"

#include <QMap>

// A sound server in memory; each change the test makes is announced as the
// real one announces it.
class FakeSoundServer final : public SoundServer {
public:
    std::optional<SoundOutput> defaultOutput() override
    {
        if (down || !outputs_.contains(default_))
            return std::nullopt;
        return outputs_.value(default_);
    }
    QList<SoundOutput> outputs() override { return down ? QList<SoundOutput>() : outputs_.values(); }

    // The server does not answer.
    bool down = false;

    void add(const SoundOutput& output) { outputs_.insert(output.name, output); }
    void setDefault(const QString& name)
    {
        if (name == default_)
            return;
        default_ = name;
        Q_EMIT defaultOutputChanged();
    }
    void setVolume(const QString& name, std::optional<double> volume)
    {
        outputs_[name].volume = volume;
        Q_EMIT outputsChanged();
    }
    void setMuted(const QString& name, bool muted)
    {
        outputs_[name].muted = muted;
        Q_EMIT outputsChanged();
    }

    static SoundOutput output(const QString& name, OutputTransport transport, double volume = 0.5)
    {
        SoundOutput output;
        output.name = name;
        output.description = name;
        output.transport = transport;
        output.volume = volume;
        return output;
    }

private:
    QMap<QString, SoundOutput> outputs_;
    QString default_;
};
