#pragma once

#include <QList>
#include <QString>

#include <optional>

class SoundServer;

// The computer's audio outputs as a menu lists them, and the choice of one.
// An output of the sound server that has two or more connectors the user
// can switch between (speakers and a headphone jack) is listed once per
// connector. Every call asks the server afresh; nothing is kept.
namespace AudioOutputs {

struct Output {
    // The output's name on the sound server.
    QString device;
    // The connector, for an output listed once per connector.
    std::optional<QString> source;
    // What the user reads.
    QString name;
    bool isCurrent = false;

    // The device, "-", and the connector's name when there is one.
    QString id() const;

    friend bool operator==(const Output&, const Output&) = default;
};

// In the server's order; empty when the server cannot be read (it logs that
// once under "audio" itself). The current entry is the default output's
// active connector, or the default output itself when it is not split.
QList<Output> list(SoundServer& server);

// Makes the entry's output the default one and switches it to the entry's
// connector; logs the outcome under "audio". `isCurrent` is not looked at.
void select(SoundServer& server, const Output& output);

} // namespace AudioOutputs
