// Hosts the cat on its tongue in the notch panel with the yarn toss, on the
// real X11 pointer and window list, so test_yarn_toss.sh can throw the ball
// onto other windows before the roamer brings the toss into the app. The cat
// is dressed from the settings and falls asleep at once, so it leaves the
// ball alone until it is woken.
// Reads commands on its standard input, one a line:
//   list   prints the window list, front first, one window a line:
//          "<id> <pid or -> <type> <x> <y> <width> <height>" in model coordinates,
//          then "end"; and the time the snapshot took, "took <microseconds>".

#include "app/HubCat.h"
#include "app/NotchTongueView.h"
#include "cat/brain/CatBrain.h"
#include "cat/cursor/CursorTracker.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "cat/yarn/YarnToss.h"
#include "platform/core/Random.h"
#include "platform/linux/QtScreens.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/Defaults.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/x11/X11InputMonitor.h"
#include "platform/x11/X11WindowList.h"
#include "shell/CatHostingView.h"
#include "shell/NotchGeometry.h"
#include "shell/NotchPanel.h"
#include "shell/TongueState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>

#include <cstdio>
#include <string>
#include <unistd.h>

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

    Defaults store(Defaults::standardFilePath());
    Defaults::setStandard(&store);
    DebugLog::start();

    SystemClock clock;
    QtScheduler scheduler;
    SeededRandom random;
    QtScreens screens;
    X11InputMonitor input;
    X11WindowList windows;

    const std::optional<ScreenInfo> home = NotchGeometry::homeScreen(screens);
    if (!home)
        return 2;
    const Rect frame = NotchGeometry::panelRect(NotchGeometry::notchRect(*home));
    CatBrain brain(clock, scheduler, random);
    brain.setHomeOrigin(frame.origin());
    const std::unique_ptr<CatSpriteSheet> sheet = CatSpriteSheet::load();
    TongueState tongue;
    NotchPanel panel(frame);
    panel.setContentView(new CatHostingView(new NotchTongueView(brain, tongue, sheet.get(), std::nullopt)));
    panel.orderFrontRegardless();
    HubCat::dressAndRest(brain, clock);
    brain.send(CatEvent::plain(CatEventKind::sleep));

    CursorTracker tracker(brain, &panel, input, clock, scheduler);
    tracker.start();
    YarnToss toss(brain, &panel, {clock, scheduler, random, screens, windows, input});
    toss.start();

    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, &app, [&] {
        char line[64];
        const ssize_t n = read(STDIN_FILENO, line, sizeof line - 1);
        if (n <= 0) {
            commands.setEnabled(false);
            return;
        }
        line[n] = 0;
        if (std::string(line).starts_with("list"))
            printList(windows);
    });
    DebugLog::write("yarn", "проба готова");

    const int status = app.exec();
    DebugLog::stop();
    Defaults::setStandard(nullptr);
    return status;
}
