#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// How an output reaches the ear: a part of the computer, a device plugged in
// or paired (a headset, a USB or Bluetooth speaker), or no device at all (a
// software mix or a null output).
enum class OutputTransport { builtIn, external, virtualDevice };

// One connector of an output (speakers, a headphone jack).
struct SoundPort {
    QString name;
    QString description;
    bool available = true; // false when the server knows nothing is plugged in

    friend bool operator==(const SoundPort&, const SoundPort&) = default;
};

// One output of the sound server. Outputs are told apart by `name`: the
// server's numbers for them change when it restarts.
struct SoundOutput {
    QString name;
    QString description; // the name people see
    OutputTransport transport = OutputTransport::builtIn;
    // The loudest channel, 0 to 1 (1 is the top, also when boosted above it);
    // nothing when the server's answer held no usable volume.
    std::optional<double> volume;
    bool muted = false;
    QList<SoundPort> ports;
    QString activePort; // empty when the output has no ports

    friend bool operator==(const SoundOutput&, const SoundOutput&) = default;
};

// The desktop's sound server: its outputs, the one it plays to by default,
// their volume and mute. Reads are synchronous and kept short; a server that
// does not answer gives nothing.
class SoundServer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual std::optional<SoundOutput> defaultOutput() = 0;
    // Every output, in the server's order.
    virtual QList<SoundOutput> outputs() = 0;
    // Makes `output` the one played to by default and then, unless `port` is
    // empty, switches it to that port. The answer is the first step's
    // status: 0 when the server took it, else the server's error number
    // (also when it is not there or does not answer in time).
    virtual int select(const QString& output, const QString& port) = 0;

Q_SIGNALS:
    // The server plays to another output by default now (or came back).
    void defaultOutputChanged();
    // An output's volume, mute or ports changed, or an output came or went.
    void outputsChanged();
};
