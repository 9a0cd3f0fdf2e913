#pragma once

#include <QDateTime>

// Stored dates are seconds since 1 January 2001, 00:00 UTC: the format every
// stored file of the app uses.
namespace JsonDates {
double toReferenceSeconds(const QDateTime& date);
QDateTime fromReferenceSeconds(double seconds);
} // namespace JsonDates
