#pragma once

#include <QDateTime>

// Stored dates are seconds since 1 January 2001, 00:00 UTC, as the stored
// files of the original design keep them.
namespace JsonDates {
double toReferenceSeconds(const QDateTime& date);
QDateTime fromReferenceSeconds(double seconds);
} // namespace JsonDates
