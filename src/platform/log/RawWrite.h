#pragma once

#include <cstddef>

// Writes every byte with raw write() calls, going on after an interruption.
// Allocates nothing and takes no lock, so a signal handler may use it.
bool writeAll(int fd, const char* data, std::size_t size);
