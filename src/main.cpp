#include "platform/linux/QuitOnSignal.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/Defaults.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Kestrova draws its panels with X11 facilities; on a Wayland session it
    // runs through XWayland.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "kestrova: no X display (DISPLAY is not set): Kestrova is an X11 desktop program\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    QApplication::setQuitOnLastWindowClosed(false);

    Defaults defaults(Defaults::standardFilePath());
    Defaults::setStandard(&defaults);

    DebugLog::start();
    QuitOnSignal::install();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { DebugLog::stop(); });

    const int status = app.exec();
    Defaults::setStandard(nullptr);
    return status;
}
