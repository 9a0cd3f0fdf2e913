#include "platform/storage/InstanceLock.h"

#include "platform/storage/AppPaths.h"

#include <unistd.h>

InstanceLock::InstanceLock(const QString& path) : path_(path), file_(path)
{
    // A running holder is never taken for stale however long it runs; only a
    // holder that has ended is.
    file_.setStaleLockTime(0);
}

InstanceLock::Result InstanceLock::tryLock()
{
    if (file_.tryLock(0))
        return Result::acquired;
    return file_.error() == QLockFile::LockFailedError ? Result::heldByAnother : Result::unavailable;
}

QString InstanceLock::standardPath()
{
    return AppPaths::runtimeFolder() + QStringLiteral("/kestrova-%1.lock").arg(::getuid());
}
