#include "platform/log/CrashCapture.h"

#include "platform/log/ExecutableSymbols.h"
#include "platform/log/RawWrite.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <typeinfo>

#include <cxxabi.h>
#include <execinfo.h>
#include <unistd.h>

namespace {

struct SignalTitle {
    int signal;
    const char* title;
};

// In the order the handlers are installed.
constexpr SignalTitle titles[] = {
    {SIGSEGV, "\n=== СБОЙ: SIGSEGV (обращение к чужой памяти) ===\n"},
    {SIGBUS, "\n=== СБОЙ: SIGBUS ===\n"},
    {SIGILL, "\n=== СБОЙ: SIGILL ===\n"},
    {SIGTRAP, "\n=== СБОЙ: SIGTRAP (не прошла проверка во время работы: пустое значение, "
              "индекс за границей или фатальная ошибка) ===\n"},
    {SIGABRT, "\n=== СБОЙ: SIGABRT ===\n"},
    {SIGFPE, "\n=== СБОЙ: SIGFPE ===\n"},
};

constexpr int maxFrames = 128;

// Everything the signal handler touches is prepared before it is installed:
// it allocates nothing and takes no lock.
std::atomic<const std::atomic<int>*> target{nullptr};
void* frames[maxFrames];
// A stack overflow leaves no room to run the handler on the thread's own stack.
alignas(16) char alternateStack[64 * 1024];
std::terminate_handler previousTerminate = nullptr;

int currentFD()
{
    const std::atomic<int>* fd = target.load(std::memory_order_acquire);
    return fd ? fd->load(std::memory_order_acquire) : -1;
}

const char* titleOf(int sig)
{
    for (const SignalTitle& t : titles)
        if (t.signal == sig)
            return t.title;
    return "";
}

// "0x" and the number in hex at `out`; the end of what was written.
char* hex(char* out, std::uintptr_t value)
{
    char digits[2 * sizeof value];
    int n = 0;
    do {
        digits[n++] = "0123456789abcdef"[value & 15];
        value >>= 4;
    } while (value != 0);
    *out++ = '0';
    *out++ = 'x';
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

// One line per frame as backtrace_symbols_fd writes them,
// "file(function+0xoffset)[0xaddress]", the app's own functions named from
// its symbol table on disk.
void writeFrames(int fd, void* const* stack, int count)
{
    for (int i = 0; i < count; ++i) {
        char name[512];
        std::uintptr_t offset = 0;
        const auto address = reinterpret_cast<std::uintptr_t>(stack[i]);
        if (!ExecutableSymbols::lookUp(address, name, sizeof name, offset)) {
            ::backtrace_symbols_fd(stack + i, 1, fd);
            continue;
        }
        char numbers[64];
        char* end = hex(numbers, offset);
        const char* path = ExecutableSymbols::path();
        writeAll(fd, path, std::strlen(path));
        writeAll(fd, "(", 1);
        writeAll(fd, name, std::strlen(name));
        writeAll(fd, "+", 1);
        writeAll(fd, numbers, std::size_t(end - numbers));
        writeAll(fd, ")[", 2);
        end = hex(numbers, address);
        *end++ = ']';
        *end++ = '\n';
        writeAll(fd, numbers, std::size_t(end - numbers));
    }
}

void writeBacktrace(int fd)
{
    writeFrames(fd, frames, ::backtrace(frames, maxFrames));
}

void onSignal(int sig)
{
    const int fd = currentFD();
    if (fd >= 0) {
        const char* title = titleOf(sig);
        writeAll(fd, title, std::strlen(title));
        writeBacktrace(fd);
    }
    // Die of the same signal, so the exit status and any core dump tell the truth.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

std::string demangled(const char* name)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && readable ? readable : name;
    std::free(readable);
    return result;
}

void onTerminate()
{
    const int fd = currentFD();
    const std::exception_ptr exception = std::current_exception();
    if (fd >= 0 && exception) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        std::string name = type ? demangled(type->name()) : std::string("?");
        std::string reason;
        try {
            std::rethrow_exception(exception);
        } catch (const std::exception& e) {
            reason = e.what();
        } catch (...) {
        }
        const std::string text = "\n=== СБОЙ: исключение " + name + ": " + reason + " ===\n";
        writeAll(fd, text.data(), text.size());
        void* stack[maxFrames];
        writeFrames(fd, stack, ::backtrace(stack, maxFrames));
    }
    // The previous handler (the C++ runtime's own) says what was thrown and aborts.
    if (previousTerminate)
        previousTerminate();
    std::abort();
}

} // namespace

void CrashCapture::install(const std::atomic<int>& logFD)
{
    target.store(&logFD, std::memory_order_release);
    static bool installed = false;
    if (installed)
        return;
    installed = true;

    // The first backtrace loads the unwinder, which allocates: never let
    // that happen inside a signal handler.
    ::backtrace(frames, maxFrames);
    ExecutableSymbols::prepare();

    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    for (const SignalTitle& t : titles)
        ::sigaction(t.signal, &action, nullptr);

    previousTerminate = std::set_terminate(onTerminate);
}

void CrashCapture::forget(const std::atomic<int>& logFD)
{
    const std::atomic<int>* expected = &logFD;
    target.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}
