/*
 * Turns Qt's reachability values into a plain online or offline signal. start() loads a backend,
 * subscribes to its changes and queues a first report of the present state through the event loop.
 */
#include "platform/linux/QtNetworkReachability.h"

#include "platform/log/DebugLog.h"

#include <QNetworkInformation>

namespace {

// Local, Disconnected and Unknown all count as offline.
bool online(QNetworkInformation::Reachability reachability)
{
    return reachability == QNetworkInformation::Reachability::Online ||
           reachability == QNetworkInformation::Reachability::Site;
}

} // namespace

bool QtNetworkReachability::start()
{
    // A second call neither connects again nor repeats the first report; after a failure the flag
    // is still false, so the next call tries anew.
    if (started_)
        return true;
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        DebugLog::write("net", "нет сведений о сети (ни NetworkManager, ни сетевого монитора): сеть не отслеживается");
        return false;
    }
    started_ = true;
    QNetworkInformation* information = QNetworkInformation::instance();
    connect(information, &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) { Q_EMIT changed(online(reachability)); });
    // As a path monitor does, the first word comes once the caller is listening.
    QMetaObject::invokeMethod(
        this, [this, information] { Q_EMIT changed(online(information->reachability())); }, Qt::QueuedConnection);
    return true;
}
