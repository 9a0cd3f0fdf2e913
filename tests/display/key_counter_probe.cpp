// Counts key presses on the whole desktop through the platform's XInput 2
// counter, for test_cat_window.sh: prints the count each time a line comes in
// on stdin, and ends with stdin.

#include "platform/x11/X11KeyCounter.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    X11KeyCounter keys;
    // Counting begins at the first reading.
    keys.keyDownCount();
    std::printf("ready\n");
    std::fflush(stdout);
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            app.quit();
            return;
        }
        std::printf("%u\n", keys.keyDownCount());
        std::fflush(stdout);
    });
    return app.exec();
}
