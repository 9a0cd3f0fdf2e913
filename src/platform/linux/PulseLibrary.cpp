#include "platform/linux/PulseLibrary.h"

#include "platform/log/DebugLog.h"

#include <dlfcn.h>

#include <mutex>

namespace {

// The library's handle, or null with the loader's reason in `reason`.
void* openFile(const char* file, QString& reason)
{
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        reason = QString::fromUtf8(error ? error : file);
    }
    return handle;
}

// Puts the named function of `handle` into `slot`; false, with the reason,
// when the library has no such function.
template <class Function> bool resolve(void* handle, const char* name, Function& slot, QString& reason)
{
    slot = reinterpret_cast<Function>(dlsym(handle, name));
    if (!slot)
        reason = QStringLiteral("нет функции %1").arg(QString::fromLatin1(name));
    return slot != nullptr;
}

} // namespace

std::unique_ptr<PulseLibrary> PulseLibrary::open(const Files& files)
{
    std::unique_ptr<PulseLibrary> library(new PulseLibrary);
    QString reason;
    bool whole = (library->pulse_ = openFile(files.pulse, reason)) != nullptr &&
                 (library->simple_ = openFile(files.simple, reason)) != nullptr;
#define KESTROVA_PULSE_RESOLVE(name) whole = whole && resolve(library->pulse_, #name, library->name, reason);
    KESTROVA_PULSE_FUNCTIONS(KESTROVA_PULSE_RESOLVE)
#undef KESTROVA_PULSE_RESOLVE
#define KESTROVA_PULSE_RESOLVE(name) whole = whole && resolve(library->simple_, #name, library->name, reason);
    KESTROVA_PULSE_SIMPLE_FUNCTIONS(KESTROVA_PULSE_RESOLVE)
#undef KESTROVA_PULSE_RESOLVE
    if (whole)
        return library;
    DebugLog::write("audio", "библиотека звукового сервера недоступна, звука и микрофона нет:", reason);
    return nullptr;
}

const PulseLibrary* PulseLibrary::get()
{
    // Opened once for the process and kept to its end: libpulse's own
    // threads may still run in it while statics are torn down.
    static std::once_flag once;
    static const PulseLibrary* library = nullptr;
    std::call_once(once, [] { library = open({}).release(); });
    return library;
}

PulseLibrary::~PulseLibrary()
{
    if (simple_)
        dlclose(simple_);
    if (pulse_)
        dlclose(pulse_);
}
