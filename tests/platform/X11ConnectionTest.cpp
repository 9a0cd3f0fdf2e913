/*
 * Checks that X11::probeDisplay tells a display that accepts but stays silent from one that
 * refuses. The test points DISPLAY at a local TCP socket, probes it, closes the socket and probes
 * again, then puts the variable back.
 */
#include "platform/x11/X11Connection.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A "display" on the loopback that takes connections and never says a word:
// port 6000 + N is where X clients look for display N over TCP.
class SilentDisplay {
public:
    SilentDisplay()
    {
        // Takes the first free port from 6150 to 6249; if none is free, display_ stays empty and
        // the test stops.
        for (int number = 150; number < 250 && fd_ < 0; ++number) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(uint16_t(6000 + number));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            // Nothing calls accept: the kernel completes connections to a listening socket by
            // itself.
            if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd, 4) == 0) {
                fd_ = fd;
                display_ = "127.0.0.1:" + QByteArray::number(number);
            } else {
                ::close(fd);
            }
        }
    }
    ~SilentDisplay() { close(); }
    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        // Keeps the destructor from closing the descriptor again after an explicit close().
        fd_ = -1;
    }
    QByteArray display() const { return display_; }

private:
    int fd_ = -1;
    QByteArray display_;
};

TEST(X11Connection, ADisplayThatNeverAnswersIsGivenUpAfterTheLimit)
{
    const QByteArray saved = qgetenv("DISPLAY");
    SilentDisplay server;
    ASSERT_FALSE(server.display().isEmpty());
    qputenv("DISPLAY", server.display());
    EXPECT_EQ(X11::probeDisplay(std::chrono::milliseconds(300)), X11::DisplayAnswer::silent);
    server.close();
    EXPECT_EQ(X11::probeDisplay(std::chrono::milliseconds(5000)), X11::DisplayAnswer::refuses)
        << "nobody listens there any more";
    qputenv("DISPLAY", saved);
}

} // namespace
