// Hosts the cat on its tongue in the notch panel with the yarn toss, on the
// real X11 pointer and window list, so test_yarn_toss.sh can throw the ball
// onto other windows before the roamer brings the toss into the app. The cat
// is dressed from the settings and falls asleep at once, so it leaves the
// ball alone until it is woken.
// Reads commands on its standard input, one a line:
//   list   prints the window list, front first, one window a line:
//          "<id> <pid or -> <type> <x> <y> <width> <height>" in model coordinates,
//          then "end"; and the time the snapshot took, "took <microseconds>".

#include "ProbeCommands.h"
#include "TongueCat.h"
#include "cat/cursor/CursorTracker.h"
#include "cat/yarn/YarnToss.h"
#include "platform/core/Random.h"
#include "platform/linux/QtScreens.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/Defaults.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/x11/X11InputMonitor.h"
#include "platform/x11/X11WindowList.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <string>

namespace {

void printList(WindowList& windows)
{
    QElapsedTimer timer;
    timer.start();
    const QList<DesktopWindow> list = windows.windows();
    const qint64 took = timer.nsecsElapsed() / 1000;
    for (const DesktopWindow& w : list)
        std::printf("%u %s %s %g %g %g %g\n", w.id, w.pid ? std::to_string(*w.pid).c_str() : "-",
                    std::string(caseName(w.type)).c_str(), w.frame.x, w.frame.y, w.frame.width, w.frame.height);
    std::printf("end\ntook %lld\n", static_cast<long long>(took));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    QApplication::setQuitOnLastWindowClosed(false);

    SystemClock clock;
    Defaults store(Defaults::standardFilePath(), clock);
    Defaults::setStandard(&store);
    DebugLog::start();

    QtScheduler scheduler;
    SeededRandom random;
    QtScreens screens;
    X11InputMonitor input;
    X11WindowList windows;

    const std::optional<ScreenInfo> home = NotchGeometry::homeScreen(screens);
    if (!home)
        return 2;
    TongueCat cat(*home, clock, scheduler, random);
    cat.brain.send(CatEvent::plain(CatEventKind::sleep));

    CursorTracker tracker(cat.brain, &cat.panel, input, clock, scheduler);
    tracker.start();
    YarnToss toss(cat.brain, &cat.panel, {clock, scheduler, random, screens, windows, input});
    toss.start();

    const ProbeCommands commands([&](const QString& line) {
        if (line.startsWith(QLatin1String("list")))
            printList(windows);
    });
    DebugLog::write("yarn", "проба готова");

    const int status = app.exec();
    DebugLog::stop();
    Defaults::setStandard(nullptr);
    return status;
}
