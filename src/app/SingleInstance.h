#pragma once

#include <QString>
#include <QStringList>

class InstanceLock;

// One copy of Kestrova per session and per data folder. The locks are taken
// before anything logs or asks Qt for a folder, so a copy that finds another
// running says its one line on standard error and leaves the running copy's
// log alone. Two copies never run over one data folder: where its lock cannot
// be taken the cat does not start, and says why.
namespace SingleInstance {

// What the locks allow this copy.
struct Verdict {
    // Empty when this copy runs; else why not, in one line.
    QString refusal;
    // The refusal is shown in a window too: no cat on this screen shows why
    // nothing starts (the copy that runs is in another session, or none does).
    bool shown = false;
    // The refused copy's exit status: 0 when another copy runs, 1 when none
    // could be made sure of.
    int status = 0;
    // The locks this copy runs without, a line each for the log once it runs.
    QStringList without;
};

// `session` (InstanceLock::standardPath) and `data`
// (InstanceLock::dataFolderPath), held for the copy's whole life when it runs.
// Without a session lock the copy runs; without a data lock only when the data
// folder takes no file at all (read-only, full: nothing is saved there).
Verdict claim(InstanceLock& session, InstanceLock& data);

// The refusal in a small window, until the user closes it: a copy started
// from the desktop's menu has no terminal. Makes the application for it, on
// a display that answers.
void showRefusal(const QString& refusal, int& argc, char* argv[]);

} // namespace SingleInstance
