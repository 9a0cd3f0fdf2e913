#include "expression/sound/SoundResources.h"

#include "platform/log/DebugLog.h"

#include <QResource>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>

#include <sys/mman.h>
#include <unistd.h>

// The packed resource file, included by the assembler as it stands.
asm(".pushsection .rodata\n"
    ".balign 16\n"
    ".global kestrova_sound_resources\n"
    "kestrova_sound_resources:\n"
    ".incbin \"" KESTROVA_SOUND_RESOURCES "\"\n"
    ".global kestrova_sound_resources_end\n"
    "kestrova_sound_resources_end:\n"
    ".popsection\n");

extern "C" const unsigned char kestrova_sound_resources[];
extern "C" const unsigned char kestrova_sound_resources_end[];

void SoundResources::install()
{
    static std::once_flag once;
    std::call_once(once, [] { QResource::registerResource(kestrova_sound_resources); });
}

std::size_t SoundResources::release()
{
    // Only the whole pages inside the set: its neighbours in .rodata stay. The
    // pages are read-only views of the binary, never written, so the kernel
    // reads the same bytes back from the file on the next touch.
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (std::uintptr_t(kestrova_sound_resources) + page - 1) & ~(page - 1);
    const std::uintptr_t end = std::uintptr_t(kestrova_sound_resources_end) & ~(page - 1);
    if (end <= begin)
        return 0;
    if (madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED) != 0) {
        DebugLog::write(QStringLiteral("sound"), QStringLiteral("страницы набора звуков не отданы:"),
                        QString::fromLocal8Bit(std::strerror(errno)));
        return 0;
    }
    return end - begin;
}
