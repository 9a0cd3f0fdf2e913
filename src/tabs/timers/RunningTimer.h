#pragma once

#include "platform/storage/JsonDates.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>

// One started timer. It runs while it has an end and is paused without one.
struct RunningTimer {
    // The longest length, addition or remainder a stored timer may hold, either
    // sign: far beyond any timer, and small enough that every date and clock
    // text computed from it stays in range.
    static constexpr double longest = JsonDates::farthestSeconds;

    QUuid id;
    QString name;
    qint64 color = 0; // palette index, drawn modulo 8
    qint64 seconds = 0; // the length it was started with; additions leave it alone
    double total = 0; // what progress is measured against: seconds plus every addition
    std::optional<QDateTime> end;
    double left = 0; // while paused, what remained at the pause; 0 while running

    bool paused() const { return !end; }
    // Seconds to go at `at`: `left` while paused, else until the end and never below 0.
    double timeLeft(const QDateTime& at) const;
    // The elapsed share at `at`, 0 to 1; 0 for a timer without length.
    double progress(const QDateTime& at) const;

    QJsonObject toJson() const;
    // Nothing when a required field is missing, of the wrong type or out of range.
    static std::optional<RunningTimer> fromJson(const QJsonObject& object);

    friend bool operator==(const RunningTimer&, const RunningTimer&) = default;
};
