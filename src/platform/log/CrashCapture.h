#pragma once

#include <atomic>

// Last words of a dying process: on a fatal signal or an exception nobody
// caught, a title line and a backtrace go straight to the log's descriptor,
// past the log's queue, and the process then dies as it would have.
namespace CrashCapture {

// Installs the handlers for the rest of the run. They write to whatever
// descriptor `logFD` holds at the moment of the crash (nothing when it is
// below 0), so they follow every reopening of the log.
void install(const std::atomic<int>& logFD);
// Stops writing to `logFD` (its owner is going away); the handlers stay.
void forget(const std::atomic<int>& logFD);

} // namespace CrashCapture
