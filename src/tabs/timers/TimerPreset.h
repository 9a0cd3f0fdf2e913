#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>

#include <optional>

// A timer recipe: what a started timer is called, how long it runs and its
// palette index. Presets that differ in any field, colour included, differ.
struct TimerPreset {
    QString name;
    qint64 seconds = 0;
    qint64 color = 0;

    // The preset's identity in lists of chips: "Чай|300|2".
    QString id() const;

    QJsonObject toJson() const;
    // Nothing when a field is missing or of the wrong type.
    static std::optional<TimerPreset> fromJson(const QJsonObject& object);

    friend bool operator==(const TimerPreset&, const TimerPreset&) = default;
};

inline size_t qHash(const TimerPreset& preset, size_t seed = 0)
{
    return qHashMulti(seed, preset.name, preset.seconds, preset.color);
}
