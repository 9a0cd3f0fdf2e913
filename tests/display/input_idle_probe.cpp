// Prints the seconds since the last input as the X server counts them, for
// test_speech_bubble.sh.

#include "platform/x11/X11InputIdle.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    X11InputIdle idle;
    std::printf("%.3f\n", idle.secondsSinceInput());
    return 0;
}
