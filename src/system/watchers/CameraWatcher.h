#pragma once

#include "platform/time/Scheduler.h"

#include <QObject>
#include <QStringList>

#include <functional>

class CameraDevices;

// Tells the hub when a camera starts being used and when none is any more,
// half a second after the last change, so a program that opens and closes a
// camera in a burst says nothing. Started once, never stopped.
class CameraWatcher final : public QObject {
    Q_OBJECT
public:
    CameraWatcher(CameraDevices& cameras, Scheduler& scheduler, QObject* parent = nullptr);

    // True: a camera is in use now; false: none is any more.
    std::function<void(bool)> onChange;

    // Takes the state at the start silently and listens from then on.
    void start();

    static constexpr double settleTime = 0.5;

private:
    void resubscribe();
    void check();
    void evaluate();

    CameraDevices& cameras_;
    Scheduler& scheduler_;
    QStringList devices_;
    bool running_ = false;
    bool on_ = false;
    TimerHandle pending_;
};
