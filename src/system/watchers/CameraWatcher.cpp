/*
 * Turns the camera list's and use signals into one settled on/off answer. Both signals lead to
 * check, which puts evaluate off by settleTime; evaluate asks for the state anew and reports it
 * only if it differs from on_.
 */
#include "system/watchers/CameraWatcher.h"

#include "platform/desktop/CameraDevices.h"
#include "platform/log/DebugLog.h"

CameraWatcher::CameraWatcher(CameraDevices& cameras, Scheduler& scheduler, QObject* parent)
    : QObject(parent), cameras_(cameras), scheduler_(scheduler)
{
}

void CameraWatcher::start()
{
    if (running_)
        return;
    running_ = true;
    connect(&cameras_, &CameraDevices::listChanged, this, &CameraWatcher::resubscribe);
    connect(&cameras_, &CameraDevices::useChanged, this, &CameraWatcher::check);
    cameras_.listenToList();
    resubscribe();
    // Read before the look that resubscribe has scheduled, so a camera already in use is not
    // reported as a change.
    on_ = cameras_.anyInUse(devices_);
}

void CameraWatcher::resubscribe()
{
    devices_ = cameras_.list();
    cameras_.listenTo(devices_);
    check();
}

void CameraWatcher::check()
{
    pending_ = scheduler_.after(settleTime, [this] { evaluate(); });
}

void CameraWatcher::evaluate()
{
    if (!running_)
        return;
    const bool on = cameras_.anyInUse(devices_);
    if (on == on_)
        return;
    on_ = on;
    DebugLog::write("camera", on ? "включена" : "выключена");
    if (onChange)
        onChange(on);
}
