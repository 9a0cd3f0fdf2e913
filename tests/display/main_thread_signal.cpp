// Sends a signal to a process's main thread, where a fault in that thread
// raises it; kill(1) lets the kernel hand a process's signal to any of its
// threads. For test_crash_capture.sh.
// Usage: main_thread_signal PID SIGNAL

#include <cstdio>
#include <cstdlib>

#include <sys/syscall.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PID SIGNAL\n", argv[0]);
        return 2;
    }
    const long pid = std::strtol(argv[1], nullptr, 10);
    const long signal = std::strtol(argv[2], nullptr, 10);
    // The main thread's id is the process id.
    if (::syscall(SYS_tgkill, pid, pid, signal) != 0) {
        std::perror("tgkill");
        return 1;
    }
    return 0;
}
