#pragma once

#include <cstddef>
#include <cstdint>

// Names the program's own functions in a crash backtrace from the symbol
// table its file carries on disk. That table is never loaded, so it costs no
// memory while the program runs; exporting every symbol to the loader's table
// instead kept about a megabyte resident for the odd crash.
namespace ExecutableSymbols {

// Notes the program's file and where it is loaded; call once, outside any
// signal handler.
void prepare();

// The function of the program holding `address`: its name (cut to fit, with
// a closing NUL) in `name` and how far into it the address lies in
// `offset`. False for an address outside the program, a program file without
// its symbol table (stripped) or before prepare(). Only open, pread and
// close, into the caller's buffers: a signal handler may call it.
bool lookUp(std::uintptr_t address, char* name, std::size_t size, std::uintptr_t& offset);

// The program's file as prepare() found it ("" before).
const char* path();

} // namespace ExecutableSymbols
