#pragma once

#include <QString>

#include <cstdint>

// What the log header says about this build and machine.
namespace SystemInfo {
QString version(); // "?" when unknown
QString build();
// What the app's web requests call themselves: "Kestrova <version>", and
// the project's public page in parentheses when the build names one.
QString userAgent();
// PRETTY_NAME of os-release, e.g. "Debian GNU/Linux 12 (bookworm)".
QString systemName();
QString systemNameFrom(const QString& osReleaseText);
// The machine's product name from the firmware tables, "?" when unreadable.
QString machineModel();
std::uint64_t physicalMemory();
} // namespace SystemInfo
