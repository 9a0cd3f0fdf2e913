#include "system/watchers/NetworkWatcher.h"

#include "shell/CatSettings.h"
#include "platform/desktop/SessionEvents.h"
#include "platform/log/DebugLog.h"
#include "platform/network/NetworkReachability.h"
#include "platform/time/Clock.h"

NetworkWatcher::NetworkWatcher(NetworkReachability& network, SessionEvents& session, Clock& clock,
                               Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , network_(network)
    , session_(session)
    , clock_(clock)
    , scheduler_(scheduler)
    , quietUntil_(clock.uptime())
{
}

void NetworkWatcher::start()
{
    if (started_)
        return;
    started_ = true;
    connect(&network_, &NetworkReachability::changed, this, &NetworkWatcher::changed);
    connect(&session_, &SessionEvents::screensDidWake, this, [this] { quietUntil_ = clock_.uptime() + wakeQuiet; });
    network_.start();
}

void NetworkWatcher::changed(bool online)
{
    // The state at the start is never reported.
    if (!online_) {
        online_ = online;
        return;
    }
    pending_.cancel();
    // A change that flips back within the hold time is dropped.
    if (online == *online_)
        return;
    pending_ = scheduler_.after(holdTime, [this, online] { confirm(online); });
}

void NetworkWatcher::confirm(bool online)
{
    if (online_ == online)
        return;
    online_ = online;
    DebugLog::write("net", online ? "вернулась" : "пропала");
    // The state and the log follow every confirmed change, delivered or not.
    if (clock_.uptime() > quietUntil_ && CatSettings::on(CatSettings::Flag::network) && onChange)
        onChange(online);
}
