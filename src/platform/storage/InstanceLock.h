#pragma once

#include <QLockFile>
#include <QString>

// The lock that lets one copy of Kestrova run per user: a lock file in the
// runtime folder, taken atomically, so of two copies started together exactly
// one gets it. A file left by a copy that has ended no longer counts.
class InstanceLock {
public:
    enum class Result {
        acquired,      // this copy runs
        heldByAnother, // another copy runs
        unavailable,   // the lock file cannot be made at all
    };

    explicit InstanceLock(const QString& path = standardPath());

    // Holds the lock from success until this object is gone.
    Result tryLock();
    QString path() const { return path_; }

    // In the runtime folder, named for the user: without a private runtime
    // folder the shared temporary folder is used.
    static QString standardPath();

private:
    QString path_;
    QLockFile file_;
};
