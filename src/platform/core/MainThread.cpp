/*
 * Queues the action on the context's event loop, even from its own thread.
 */
#include "platform/core/MainThread.h"

#include <QMetaObject>
#include <QObject>

void MainThread::post(const QObject* context, std::function<void()> action)
{
    QMetaObject::invokeMethod(const_cast<QObject*>(context), std::move(action), Qt::QueuedConnection);
}
