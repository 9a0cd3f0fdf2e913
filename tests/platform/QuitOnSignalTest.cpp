#include "platform/linux/QuitOnSignal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Writes into a pipe whose reader is gone, in a child process so that the
// test program's own signal handling stays as it was. The child's status.
int writeIntoAClosedPipe(bool survive)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // From the default, whatever this test program set before.
        ::signal(SIGPIPE, SIG_DFL);
        if (survive)
            QuitOnSignal::surviveClosedPipes();
        int ends[2];
        if (::pipe(ends) != 0)
            ::_exit(2);
        ::close(ends[0]);
        const ssize_t n = ::write(ends[1], "x", 1);
        ::_exit(n < 0 && errno == EPIPE ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(QuitOnSignal, AClosedPipeIsAnErrorNotTheEnd)
{
    const int plain = writeIntoAClosedPipe(false);
    ASSERT_TRUE(WIFSIGNALED(plain)) << "a process that never asked is ended by SIGPIPE";
    EXPECT_EQ(WTERMSIG(plain), SIGPIPE);

    const int surviving = writeIntoAClosedPipe(true);
    ASSERT_TRUE(WIFEXITED(surviving));
    EXPECT_EQ(WEXITSTATUS(surviving), 0) << "the write failed with EPIPE";
}

} // namespace
