// Pushes a window 90 points down through the window manager as the roamer's
// shove does (the platform's window mover), then reads the window list again
// and prints "moved N": the points the window really went down.

#include "platform/x11/X11WindowList.h"
#include "platform/x11/X11WindowMover.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

#include <cmath>
#include <cstdio>

namespace {

std::optional<Rect> frameOf(X11WindowList& list, quint32 id)
{
    for (const DesktopWindow& window : list.windows())
        if (window.id == id)
            return window.frame;
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const quint32 id = QByteArray(argv[1]).toUInt();
    X11WindowList list;
    X11WindowMover mover;
    if (!mover.trusted()) {
        std::printf("untrusted\n");
        return 1;
    }
    const std::optional<Rect> before = frameOf(list, id);
    if (!before) {
        std::printf("no window\n");
        return 1;
    }
    for (int i = 1; i <= 8; ++i) {
        const double done = 1 - i / 8.0;
        mover.moveFrame(id, {before->minX(), before->maxY() - 90 * (1 - done * done)});
        QThread::msleep(30);
    }
    // The manager moves in its own time, slow on a busy machine: read until
    // the window settles, for half a minute at most.
    std::optional<Rect> after;
    QElapsedTimer waited;
    waited.start();
    while (!waited.hasExpired(30000)) {
        QThread::msleep(40);
        after = frameOf(list, id);
        if (after && after->maxY() <= before->maxY() - 90)
            break;
    }
    std::printf("moved %ld\n", after ? std::lround(before->maxY() - after->maxY()) : -1L);
    return 0;
}
