#pragma once

#include <QDateTime>

#include <optional>

// Stored dates are seconds since 1 January 2001, 00:00 UTC: the format every
// stored file of the app uses.
namespace JsonDates {
// Dates this far either side of 2001 (about 3,000 years) are the range a
// stored date may have; beyond it the arithmetic on milliseconds overflows.
constexpr double farthestSeconds = 1e11;

double toReferenceSeconds(const QDateTime& date);
// Nothing for a number outside the range (or not a number).
std::optional<QDateTime> fromReferenceSeconds(double seconds);
} // namespace JsonDates
