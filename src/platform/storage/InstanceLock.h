#pragma once

#include <QString>

// The lock that lets one copy of Kestrova run per user: an advisory lock on a
// file in the runtime folder, taken atomically, so of two copies started
// together exactly one gets it. The system drops it when its holder ends
// however it ends, so a file left by a copy that has ended never counts; and
// nothing is written, so taking it costs the start no disk sync.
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

    // In the runtime folder, named for the user; empty (never taken) when
    // there is no private runtime folder.
    static QString standardPath();

private:
    QString path_;
    int fd_ = -1;
};
