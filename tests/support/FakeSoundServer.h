#pragma once

#include "platform/audio/SoundServer.h"

#include <QPair>

#include <functional>

// A sound server in memory; each change the test makes is announced as the
// real one announces it. Outputs keep the order they were added in.
class FakeSoundServer final : public SoundServer {
public:
    std::optional<SoundOutput> defaultOutput() override
    {
        ++reads;
        if (onRead)
            onRead();
        const SoundOutput* output = find(default_);
        if (down || !output)
            return std::nullopt;
        return *output;
    }
    QList<SoundOutput> outputs() override
    {
        ++reads;
        return down ? QList<SoundOutput>() : outputs_;
    }
    // Takes the choice as a server would (an unknown output is refused with
    // the error number 5, an unknown port changes nothing) and keeps it in `selected`.
    int select(const QString& output, const QString& port) override
    {
        selected.append({output, port});
        if (down)
            return 6;
        SoundOutput* chosen = find(output);
        if (!chosen)
            return 5;
        for (const SoundPort& known : chosen->ports) {
            if (known.name == port)
                chosen->activePort = port;
        }
        setDefault(output);
        return 0;
    }

    // The server does not answer.
    bool down = false;
    // How many times the default output or the outputs were read.
    int reads = 0;
    // Runs while the default output is read, as things go on while a real
    // server's answer is awaited.
    std::function<void()> onRead;
    // Every choice of output and port, in order.
    QList<QPair<QString, QString>> selected;

    // Adds an output, or replaces the one of the same name in its place.
    void add(const SoundOutput& output)
    {
        if (SoundOutput* known = find(output.name))
            *known = output;
        else
            outputs_.append(output);
    }
    void setDefault(const QString& name)
    {
        if (name == default_)
            return;
        default_ = name;
        Q_EMIT defaultOutputChanged();
    }
    void setVolume(const QString& name, std::optional<double> volume)
    {
        find(name)->volume = volume;
        Q_EMIT outputsChanged();
    }
    void setMuted(const QString& name, bool muted)
    {
        find(name)->muted = muted;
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
    SoundOutput* find(const QString& name)
    {
        for (SoundOutput& output : outputs_) {
            if (output.name == name)
                return &output;
        }
        return nullptr;
    }

    QList<SoundOutput> outputs_;
    QString default_;
};
