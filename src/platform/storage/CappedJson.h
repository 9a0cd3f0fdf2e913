#pragma once

#include <QByteArray>

#include <optional>

class QIODevice;

// A stored JSON text read in chunks, with every string longer than `longest`
// bytes of UTF-8 cut short just past that length: a file holding one huge
// string is read without ever holding it whole. A string is cut between
// characters (an escape, a surrogate pair and a multi-byte character stay
// whole), so a cut one is still a string, one character longer than
// `longest` at most four bytes, which tells its reader that it was cut.
// Everything else passes as it came; whether the result is valid JSON is the
// parser's to say. Nothing when the device cannot be read.
namespace CappedJson {
std::optional<QByteArray> read(QIODevice& device, qsizetype longest);
} // namespace CappedJson
