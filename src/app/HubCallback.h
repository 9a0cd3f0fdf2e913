#pragma once

#include "app/AppDelegate.h"

#include <QPointer>

#include <functional>

// A callback another part keeps, or a delayed step: `body` with the hub,
// while the hub lives; nothing once it is gone.
template <class... Args, class Body>
std::function<void(Args...)> onHub(AppDelegate& hub, Body body)
{
    return [guard = QPointer<AppDelegate>(&hub), body = std::move(body)](Args... args) {
        if (guard)
            body(*guard, args...);
    };
}
