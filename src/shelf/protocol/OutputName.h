#pragma once

#include <QString>

// Names of the files the shelf makes.
namespace OutputName {
// The path of the first name free in `folder`: "stem.ext", then "stem 2.ext",
// "stem 3.ext" and on. Anything at a path makes it taken, a dangling link too.
// A stem too long to be written there (`AtomicFile::longestName`: 240 bytes
// a name, as a rule) is cut where a character ends, so that the number and
// extension stay.
QString firstFree(const QString& folder, const QString& stem, const QString& extension);
// Like `firstFree`, and the name is taken at once by creating an empty file
// there exclusively, so two writers, in this process or another, never
// choose the same one. Empty when no name could be taken (the folder cannot
// be written). The folder is made when missing.
QString reserve(const QString& folder, const QString& stem, const QString& extension);
// A name typed by the user, fit to be one file's stem: path separators,
// line breaks and the characters other systems refuse become blanks, and
// leading dots go with the blanks among them (a dot first would hide the
// file). Other blanks at the ends stay.
// `fallback` when nothing but blanks is left.
QString fromTyped(QString name, const QString& fallback);
} // namespace OutputName
