#pragma once

#include "shelf/protocol/ShelfJob.h"

#include <QByteArray>
#include <QImage>

#include <optional>

class JobReport;

// Conversion, shrinking and compression of pictures, one file after another.
namespace ImageJobs {

inline constexpr int compressionAttempts = 12;
// A picture shrunk below this on either side is given up.
inline constexpr int smallestSide = 33;

// The longest side a conversion asks for: `longest` halved (whole pixels,
// rounded down) when `half`, then at most `maxSide`.
int wantedSide(int longest, bool half, std::optional<int> maxSide);
// A JPEG of at most `budget` bytes: quality 0.92, else a search between 0.4
// and 0.92 in six steps, else the picture shrunk to 85 % and tried again,
// at most 12 times; nothing when no attempt fits or a side falls below 33.
std::optional<QByteArray> fitted(QImage image, qint64 budget);

void convert(const ShelfJob& job, JobReport& report);
void compress(const ShelfJob& job, JobReport& report);

} // namespace ImageJobs
