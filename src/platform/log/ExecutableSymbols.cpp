/*
 * Names the program's own functions by reading the symbol table of its ELF file on disk. prepare()
 * must run first: it records the program's path, load bias and code range, which lookUp() then
 * only reads. lookUp() uses plain descriptor reads and stack buffers, with no allocation, because
 * the crash handlers call it.
 */
#include "platform/log/ExecutableSymbols.h"

#include <algorithm>
#include <cstring>

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

namespace {

char programPath[4096] = "";
// The load bias (a symbol's value plus it is its address) and the span of
// the program's executable segments.
std::uintptr_t bias = 0;
// A half-open range. Both ends are 0 until prepare() runs, so lookUp() refuses every address
// before that.
std::uintptr_t codeStart = 0;
std::uintptr_t codeEnd = 0;

// The first object the loader lists is the program itself.
int noteProgram(dl_phdr_info* info, std::size_t, void*)
{
    bias = info->dlpi_addr;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X))
            continue;
        const std::uintptr_t start = bias + segment.p_vaddr;
        // codeEnd is still 0 at the first executable segment, whose start is then taken whatever
        // it is.
        if (codeEnd == 0 || start < codeStart)
            codeStart = start;
        if (start + segment.p_memsz > codeEnd)
            codeEnd = start + segment.p_memsz;
    }
    // A nonzero result ends the walk, so shared libraries are not visited.
    return 1;
}

// Goes on after short reads. False means an error or the end of the file, and `into` may then be
// partly filled.
bool readAt(int fd, void* into, std::size_t size, off_t at)
{
    auto* bytes = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t got = ::pread(fd, bytes, size, at);
        if (got <= 0)
            return false;
        bytes += got;
        size -= std::size_t(got);
        at += got;
    }
    return true;
}

bool readSection(int fd, const ElfW(Ehdr)& header, unsigned index, ElfW(Shdr)& section)
{
    return index < header.e_shnum && header.e_shentsize == sizeof section &&
           readAt(fd, &section, sizeof section, off_t(header.e_shoff + index * sizeof section));
}

// The function symbol holding `value`: the one whose extent covers it, else
// the nearest below it (a symbol of no stated size).
bool findFunction(int fd, const ElfW(Shdr)& table, ElfW(Xword) value, ElfW(Sym)& found)
{
    // For value 0x1250, A (0x1000, size 0x100) is taken first, then B (0x1200, size 0) as nearer,
    // then C (0x1240, size 0x40), which covers it. After that, no merely near symbol can replace
    // C.
    bool covering = false, any = false;
    constexpr std::size_t chunkSize = 128;
    ElfW(Sym) chunk[chunkSize];
    const std::size_t count = table.sh_entsize == sizeof(ElfW(Sym)) ? table.sh_size / sizeof(ElfW(Sym)) : 0;
    for (std::size_t first = 0; first < count; first += chunkSize) {
        // 300 symbols are read as 128, 128 and 44, which bounds the stack used on a signal
        // handler's small stack.
        const std::size_t n = count - first < chunkSize ? count - first : chunkSize;
        if (!readAt(fd, chunk, n * sizeof(ElfW(Sym)), off_t(table.sh_offset + first * sizeof(ElfW(Sym)))))
            return false;
        for (std::size_t i = 0; i < n; ++i) {
            const ElfW(Sym)& symbol = chunk[i];
            if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_shndx == SHN_UNDEF || symbol.st_value > value)
                continue;
            if (value < symbol.st_value + symbol.st_size) {
                found = symbol;
                covering = true;
            } else if (!covering && (!any || symbol.st_value > found.st_value)) {
                found = symbol;
            }
            any = true;
        }
    }
    return any;
}

} // namespace

void ExecutableSymbols::prepare()
{
    // readlink writes no terminator, hence the byte held back. On failure the path stays empty and
    // lookUp() answers false.
    const ssize_t length = ::readlink("/proc/self/exe", programPath, sizeof programPath - 1);
    programPath[length > 0 ? length : 0] = '\0';
    dl_iterate_phdr(noteProgram, nullptr);
}

const char* ExecutableSymbols::path()
{
    return programPath;
}

bool ExecutableSymbols::lookUp(std::uintptr_t address, char* name, std::size_t size, std::uintptr_t& offset)
{
    // Addresses in shared libraries end here, and the caller falls back to backtrace_symbols_fd.
    if (size == 0 || programPath[0] == '\0' || address < codeStart || address >= codeEnd)
        return false;
    const int fd = ::open(programPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool named = false;
    ElfW(Ehdr) header;
    ElfW(Shdr) symbols, strings;
    ElfW(Sym) function;
    if (readAt(fd, &header, sizeof header, 0) && std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0) {
        for (unsigned i = 0; i < header.e_shnum && !named; ++i) {
            if (!readSection(fd, header, i, symbols))
                break;
            // The order matters: each test fills what the next one needs. The last keeps the
            // subtraction for `room` below from wrapping. A stripped program has no such table and
            // yields no name.
            named = symbols.sh_type == SHT_SYMTAB && readSection(fd, header, symbols.sh_link, strings) &&
                    findFunction(fd, symbols, address - bias, function) && function.st_name < strings.sh_size;
        }
    }
    if (named) {
        // Reads past the name's own terminator, which still ends the string. A name longer than
        // size - 1 is cut.
        const std::size_t room = std::min<std::size_t>(size - 1, strings.sh_size - function.st_name);
        const ssize_t got = ::pread(fd, name, room, off_t(strings.sh_offset + function.st_name));
        name[got > 0 ? std::size_t(got) : 0] = '\0';
        named = got > 0 && name[0] != '\0';
        // With bias 0x555555554000, address 0x555555555250 has the value 0x1250; in a function at
        // 0x1240 the offset is 0x10.
        offset = address - bias - function.st_value;
    }
    ::close(fd);
    return named;
}
