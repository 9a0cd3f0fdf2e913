// Preloaded into the app (LD_PRELOAD) by test_without_compositor.sh: the
// process's first xcb_connect waits 0.8 s, as a loaded or remote X server
// answers, so whatever the start runs beside that connection gets further
// meanwhile.
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <thread>

struct xcb_connection_t;

extern "C" xcb_connection_t* xcb_connect(const char* display, int* screen)
{
    using Connect = xcb_connection_t* (*)(const char*, int*);
    static const auto real = reinterpret_cast<Connect>(dlsym(RTLD_NEXT, "xcb_connect"));
    static std::atomic<bool> first{true};
    if (first.exchange(false))
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
    return real(display, screen);
}
