#include "app/SingleInstance.h"

#include "platform/log/DebugLog.h"
#include "platform/storage/InstanceLock.h"

bool SingleInstance::claim(InstanceLock& lock)
{
    switch (lock.tryLock()) {
    case InstanceLock::Result::acquired:
        return true;
    case InstanceLock::Result::heldByAnother:
        DebugLog::startAsGuest();
        DebugLog::write("start", "кот уже запущен — вторая копия закрывается");
        DebugLog::stop();
        return false;
    case InstanceLock::Result::unavailable:
        // A broken runtime folder must not keep the cat from starting.
        DebugLog::write("start", "не удалось взять блокировку",
                        lock.path().isEmpty() ? QStringLiteral("(нет своей закрытой папки для неё)")
                                              : lock.path(),
                        "— кот запускается без неё");
        return true;
    }
    return true;
}
