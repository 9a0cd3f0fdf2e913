#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: a Qt core application, XDG folders in a
// private temporary folder, a log that drops its lines, and a scratch file for
// loaders that read from disk.
namespace FuzzSupport {
// Once per process; the targets call it from LLVMFuzzerInitialize.
void start();
// Writes `bytes` to this process's scratch file and gives its path.
QString scratchFile(const QByteArray& bytes);
QByteArray bytesOf(const std::uint8_t* data, std::size_t size);
// Stops the process the way a sanitizer finding does, so the fuzzer keeps the input.
[[noreturn]] void broken(const char* what);
} // namespace FuzzSupport
