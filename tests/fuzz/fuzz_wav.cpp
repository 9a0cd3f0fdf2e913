// A WAV file from outside: read, checked against its own header, or refused.

#include "FuzzSupport.h"

#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::shared_ptr<const AudioClip> clip = AudioClip::fromWav(FuzzSupport::bytesOf(data, size));
    if (!clip)
        return 0;
    if (clip->sampleRate() <= 0)
        FuzzSupport::broken("a clip without a sample rate");
    if (clip->samples().size() > size)
        FuzzSupport::broken("more samples than bytes");
    (void)clip->duration();
    return 0;
}
