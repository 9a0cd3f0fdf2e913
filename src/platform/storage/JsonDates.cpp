/*
 * Converts dates to and from stored seconds by shifting Unix milliseconds to 2001.
 */
#include "platform/storage/JsonDates.h"

#include <QTimeZone>

#include <cmath>

namespace {
constexpr qint64 referenceEpochMs = 978307200000; // 2001-01-01T00:00:00Z
}

double JsonDates::toReferenceSeconds(const QDateTime& date)
{
    return double(date.toMSecsSinceEpoch() - referenceEpochMs) / 1000.0;
}

std::optional<QDateTime> JsonDates::fromReferenceSeconds(double seconds)
{
    // Written this way round, NaN fails the test too.
    if (!(std::abs(seconds) <= farthestSeconds))
        return std::nullopt;
    // Rounded, not truncated: 1.005 * 1000 lands just under 1005 and would lose a millisecond.
    return QDateTime::fromMSecsSinceEpoch(referenceEpochMs + qint64(std::llround(seconds * 1000.0)), Qt::UTC);
}
