#pragma once

#include <QString>

class PowerAssertions;
class RunningApplications;

// Whether the application in front keeps the display awake: the user is
// watching something or is in a call, and the cat should keep still.
class QuietWatch {
public:
    QuietWatch(PowerAssertions& assertions, RunningApplications& applications)
        : assertions_(assertions)
        , applications_(applications)
    {
    }

    // Asks the system anew on every read; logs under "quiet" when the verdict
    // or the set of holders has changed since the last line. Main thread.
    bool videoPlaying();

private:
    PowerAssertions& assertions_;
    RunningApplications& applications_;
    // The last verdict logged: "1" or "0", then the holders' names sorted.
    QString last_;
};
