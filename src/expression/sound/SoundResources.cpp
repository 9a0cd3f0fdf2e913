#include "expression/sound/SoundResources.h"

#include <QResource>

#include <mutex>

// The packed resource file, included by the assembler as it stands.
asm(".pushsection .rodata\n"
    ".balign 16\n"
    ".global kestrova_sound_resources\n"
    "kestrova_sound_resources:\n"
    ".incbin \"" KESTROVA_SOUND_RESOURCES "\"\n"
    ".popsection\n");

extern "C" const unsigned char kestrova_sound_resources[];

void SoundResources::install()
{
    static std::once_flag once;
    std::call_once(once, [] { QResource::registerResource(kestrova_sound_resources); });
}
