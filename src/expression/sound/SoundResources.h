#pragma once

#include <cstddef>

// The sound set built into the app, under ":/Sounds".
namespace SoundResources {

// Makes the built-in sounds readable; later calls do nothing.
void install();

// Gives back the resident pages of the packed set once a built-in file has
// been read: the set is several megabytes, and a sound read later brings back
// only its own pages from the binary. Returns the bytes given up
// for (0 when the kernel refused, which is logged).
std::size_t release();

} // namespace SoundResources
