#pragma once

#include <functional>

class QObject;

// Background work hands its result back through here: `action` runs on the
// thread of `context` (the main thread for every model), and not at all when
// `context` has been destroyed by then.
namespace MainThread {
void post(const QObject* context, std::function<void()> action);
}
