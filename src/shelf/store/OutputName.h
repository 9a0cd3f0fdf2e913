#pragma once

#include <QString>

// Names of the files the shelf makes.
namespace OutputName {
// The path of the first name free in `folder`: "stem.ext", then "stem 2.ext",
// "stem 3.ext" and on. Anything at a path makes it taken, a dangling link too.
QString firstFree(const QString& folder, const QString& stem, const QString& extension);
}
