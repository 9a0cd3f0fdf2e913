/*
 * Turns the sound server's outputs into menu entries and applies a chosen one. list() gives the
 * device and connector names that select() later hands back to the server, so an entry needs no
 * other lookup.
 */
#include "expression/audio/AudioOutputs.h"

#include "platform/audio/SoundServer.h"
#include "platform/log/DebugLog.h"

namespace AudioOutputs {

QString Output::id() const
{
    return device + QLatin1Char('-') + source.value_or(QString());
}

QList<Output> list(SoundServer& server)
{
    const std::optional<SoundOutput> fallback = server.defaultOutput();
    const QString current = fallback ? fallback->name : QString();
    QList<Output> entries;
    for (const SoundOutput& output : server.outputs()) {
        const QString name = output.description.isEmpty() ? QStringLiteral("Устройство") : output.description;
        // With no default output `current` is empty, and then no entry is marked.
        const bool isDefault = !current.isEmpty() && output.name == current;
        QList<SoundPort> sources;
        for (const SoundPort& port : output.ports) {
            if (port.available)
                sources.append(port);
        }
        // Counted after unavailable connectors are dropped: an output with three, one of them
        // available, stays a single entry without a connector.
        if (sources.size() < 2) {
            entries.append({output.name, std::nullopt, name, isDefault});
            continue;
        }
        for (const SoundPort& port : sources) {
            // A connector without a description shows the output's name; if the active one is
            // unknown, none is marked.
            entries.append({output.name, port.name, port.description.isEmpty() ? name : port.description,
                            isDefault && !output.activePort.isEmpty() && port.name == output.activePort});
        }
    }
    return entries;
}

void select(SoundServer& server, const Output& output)
{
    const int status = server.select(output.device, output.source.value_or(QString()));
    DebugLog::write("audio", "выход:", output.name, "status", status);
}

} // namespace AudioOutputs
