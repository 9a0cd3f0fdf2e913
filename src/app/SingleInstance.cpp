#include "app/SingleInstance.h"

#include "platform/log/DebugLog.h"
#include "platform/storage/InstanceLock.h"

namespace {

// A copy that gives way writes into the shared log as a guest.
bool refuse(const QString& why)
{
    DebugLog::startAsGuest();
    DebugLog::warn("start", why);
    DebugLog::stop();
    return false;
}

// A broken folder must not keep the cat from starting.
void goOnWithout(const InstanceLock& lock)
{
    DebugLog::write("start", "не удалось взять блокировку",
                    lock.path().isEmpty() ? QStringLiteral("(нет своей закрытой папки для неё)") : lock.path(),
                    "— кот запускается без неё");
}

} // namespace

bool SingleInstance::claim(InstanceLock& session, InstanceLock& data)
{
    using Result = InstanceLock::Result;
    const Result inSession = session.tryLock();
    if (inSession == Result::heldByAnother)
        return refuse(QStringLiteral("кот уже запущен — вторая копия закрывается"));
    // A copy of another session (a runtime folder of its own) over the same files.
    const Result overData = data.tryLock();
    if (overData == Result::heldByAnother)
        return refuse(QStringLiteral("кот уже запущен с той же папкой данных (%1) — вторая копия закрывается")
                          .arg(data.path().section(QLatin1Char('/'), 0, -2)));
    if (inSession == Result::unavailable)
        goOnWithout(session);
    if (overData == Result::unavailable)
        goOnWithout(data);
    return true;
}
