#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class AudioOutput;
class Scheduler;
class SoundVoice;

// Finds sound files by base name in a list of folders and keeps one prepared
// voice per file, made on first use (reading a built-in file gives the packed
// set's pages back at once).
class SoundBank {
public:
    SoundBank(AudioOutput& output, Scheduler& scheduler, QStringList folders);
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // The folders of the sounds built into the app: the resource root, then
    // its "Sounds" folder.
    static QStringList bundledFolders();
    // The folder of the named ring sounds built into the app.
    static QStringList bundledAlertFolders();

    // The first file named `base` with one of `extensions`, trying every
    // folder for an extension before the next extension.
    std::optional<QString> find(const QString& base, const QStringList& extensions) const;

    // The voice of a file, made now when the bank has none; none when the
    // file cannot be read (nothing is kept then).
    std::shared_ptr<SoundVoice> voice(const QString& path);
    // Stops every voice and lets them all go.
    void clear();

private:
    AudioOutput& output_;
    Scheduler& scheduler_;
    QStringList folders_;
    QHash<QString, std::shared_ptr<SoundVoice>> voices_;
};
