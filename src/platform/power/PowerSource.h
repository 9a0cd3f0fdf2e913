#pragma once

#include <QObject>

#include <optional>

// Where the computer's power comes from and how full its battery is.
class PowerSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    struct Reading {
        // On mains power; a computer without a battery always is.
        bool external = true;
        // The battery's charge, 0 to 100; nothing without a battery.
        std::optional<int> percent;

        friend bool operator==(const Reading&, const Reading&) = default;
    };

    // Starts following the power supply; false when this computer offers no
    // way to (said once in the log), and then nothing changes.
    virtual bool start() = 0;
    // The state now; nothing when it cannot be read at the moment.
    virtual std::optional<Reading> read() = 0;

Q_SIGNALS:
    void changed();
};
