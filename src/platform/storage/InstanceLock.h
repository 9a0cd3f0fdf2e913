#pragma once

#include <QString>

// A lock that lets one copy of Kestrova run: an advisory lock on a file,
// taken atomically, so of two copies started together exactly one gets it.
// The system drops it when its holder ends however it ends, so a file left by
// a copy that has ended never counts; and nothing is written, so taking it
// costs the start no disk sync. Something else in the lock file's place (a
// folder, a link, another user's file) is no lock to take, and says what it is.
class InstanceLock {
public:
    enum class Result {
        acquired,      // this copy runs
        heldByAnother, // another copy runs
        unusable,      // something in the lock file's place keeps it from being taken (`problem`)
        unavailable,   // no lock file can be made there: no folder, or one that takes no file
    };
    // What keeps an unusable lock from being taken.
    enum class Problem {
        none,
        folder,  // a folder where the file belongs
        link,    // a link where the file belongs
        foreign, // another user's file
        failure, // the system refused (`error`): a file system without locks, say
    };

    explicit InstanceLock(const QString& path = standardPath());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Holds the lock from success until this object is gone.
    Result tryLock();
    QString path() const { return path_; }
    // Why the last try found the lock unusable; none otherwise.
    Problem problem() const { return problem_; }
    // The system's error of a failure.
    int error() const { return error_; }

    // One copy per session: in the runtime folder, named for the user; empty
    // (never taken) when there is no private runtime folder.
    static QString standardPath();
    // One copy per data folder: in it, for the sessions of one user with
    // runtime folders of their own (a second login, a nested or remote
    // desktop) over one home, whose copies would save over each other's
    // files. Empty (never taken) when the data folder is no folder of the
    // user's that only they may write into.
    static QString dataFolderPath();

private:
    Result unusable(Problem problem, int error = 0);

    QString path_;
    int fd_ = -1;
    Problem problem_ = Problem::none;
    int error_ = 0;
};
