#pragma once

#include "expression/sound/SoundBank.h"

#include <QString>
#include <QStringList>

class AudioOutput;
class Scheduler;

// Short sounds looked up by name ("Glass", "Ping", …), such as a timer's ring.
// They play at their own level and ignore the cat's sound switch.
class AlertSounds {
public:
    AlertSounds(AudioOutput& output, Scheduler& scheduler,
                QStringList folders = SoundBank::bundledAlertFolders());

    // Plays the named sound from its start, restarting it if it still sounds.
    // An empty or unknown name plays nothing.
    void play(const QString& name);

private:
    SoundBank bank_;
};
