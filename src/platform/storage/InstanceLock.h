#pragma once

#include <QString>

// A lock that lets one copy of Kestrova run: an advisory lock on a file,
// taken atomically, so of two copies started together exactly one gets it.
// The system drops it when its holder ends however it ends, so a file left by
// a copy that has ended never counts; and nothing is written, so taking it
// costs the start no disk sync. A lock file of another user's never counts
// either: it cannot keep the user's cat from starting.
class InstanceLock {
public:
    enum class Result {
        acquired,      // this copy runs
        heldByAnother, // another copy runs
        unavailable,   // the lock file cannot be made at all
    };

    explicit InstanceLock(const QString& path = standardPath());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Holds the lock from success until this object is gone.
    Result tryLock();
    QString path() const { return path_; }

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
    QString path_;
    int fd_ = -1;
};
