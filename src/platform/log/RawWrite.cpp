/*
 * Calls write() in a loop until the whole buffer is out, since one call may take only part of it.
 */
#include "platform/log/RawWrite.h"

#include <cerrno>

#include <unistd.h>

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}
