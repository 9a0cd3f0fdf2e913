/*
 * Turns a name into the path of a wav file through the bank and plays that file's one voice at
 * full volume; a name without a readable file ends in silence.
 */
#include "expression/sound/AlertSounds.h"

#include "expression/sound/SoundVoice.h"

namespace {

const QStringList& extensions()
{
    static const QStringList list{QStringLiteral("wav")};
    return list;
}

} // namespace

AlertSounds::AlertSounds(AudioOutput& output, Scheduler& scheduler, QStringList folders)
    : bank_(output, scheduler, std::move(folders))
{
}

void AlertSounds::play(const QString& name)
{
    if (name.isEmpty())
        return;
    const auto path = bank_.find(name, extensions());
    if (!path)
        return;
    if (const auto voice = bank_.voice(*path))
        voice->play(1.0);
}
