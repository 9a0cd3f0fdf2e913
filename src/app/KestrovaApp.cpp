#include "app/KestrovaApp.h"

#include "app/AppDelegate.h"
#include "app/MenuIcon.h"
#include "app/QtDialogs.h"
#include "app/SingleInstance.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "platform/core/Random.h"
#include "platform/linux/GeoClueLocation.h"
#include "platform/linux/InotifyFileEvents.h"
#include "platform/linux/LazyBus.h"
#include "platform/linux/LinuxHaptics.h"
#include "platform/linux/LinuxPermissionChecks.h"
#include "platform/linux/LinuxPowerAssertions.h"
#include "platform/linux/LinuxPowerSource.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/LogindSession.h"
#include "platform/linux/MprisNowPlaying.h"
#include "platform/linux/NetworkManagerReachability.h"
#include "platform/linux/ProcSystemCounters.h"
#include "platform/linux/PulseAudioCapture.h"
#include "platform/linux/PulseAudioOutput.h"
#include "platform/linux/PulseSoundServer.h"
#include "platform/linux/QtPasteboard.h"
#include "platform/linux/QtScreens.h"
#include "platform/linux/QuitOnSignal.h"
#include "platform/linux/UDisksVolumes.h"
#include "platform/linux/V4lCameraDevices.h"
#include "platform/log/DebugLog.h"
#include "platform/network/HttpFetch.h"
#include "platform/speech/SpeechAuthorizer.h"
#ifdef KESTROVA_WHISPER
#include "platform/speech/whisper/WhisperRecognizer.h"
#else
#include "platform/speech/NoSpeechRecognizer.h"
#endif
#include "platform/storage/AppPaths.h"
#include "platform/storage/Defaults.h"
#include "platform/storage/InstanceLock.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11DesktopWindows.h"
#include "platform/x11/X11Drops.h"
#include "platform/x11/X11HotKeys.h"
#include "platform/x11/X11Compositor.h"
#include "platform/x11/X11InputIdle.h"
#include "platform/x11/X11KeyCounter.h"
#include "platform/x11/X11InputMonitor.h"
#include "platform/x11/X11Paster.h"
#include "platform/x11/X11RunningApplications.h"
#include "platform/x11/X11WindowList.h"
#include "platform/x11/X11WindowMover.h"
#include "shell/DropDelivery.h"
#include "shell/FieldPaste.h"
#include "tabs/calendar/IcsCalendarStore.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <future>

namespace {
// A local X server answers within milliseconds, a loaded remote one within a second or two.
constexpr std::chrono::milliseconds displayAnswerLimit{5000};
} // namespace

int KestrovaApp::run(int argc, char* argv[])
{
    // Before anything writes to stderr or starts a thread.
    QuitOnSignal::surviveClosedPipes();
    // Every folder of the user's, and the X server's authority file, lie in
    // HOME: settled before any thread starts or anything reads a folder.
    if (!AppPaths::settleHome())
        return 1;
    // Kestrova draws its panels with X11 facilities; on a Wayland session it
    // runs through XWayland.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr,
                     "kestrova: no X display (DISPLAY is not set): Kestrova is an X11 desktop program\n");
        return 1;
    }
    // Before anything logs, asks Qt for a folder or starts a thread: a copy
    // that gives way says its one line, touches nothing of the running
    // copy's, and shows why where no cat would show it.
    InstanceLock sessionLock;
    InstanceLock dataLock(InstanceLock::dataFolderPath());
    const SingleInstance::Verdict verdict = SingleInstance::claim(sessionLock, dataLock);
    if (!verdict.refusal.isEmpty()) {
        std::fprintf(stderr, "kestrova: %s\n", verdict.refusal.toLocal8Bit().constData());
        if (verdict.shown && X11::probeDisplay(displayAnswerLimit) == X11::DisplayAnswer::answers) {
            qputenv("QT_QPA_PLATFORM", "xcb");
            SingleInstance::showRefusal(verdict.refusal, argc, argv);
        }
        return verdict.status;
    }
    // The tongue's first paint draws the cat from these sprites, read beside
    // the start: the cat sheet decoded at once on a thread of its own, with
    // nothing of Qt, and made a sheet once the application object exists, as
    // it is handed over at launch. Nothing of Qt runs on another thread before that object: Qt
    // takes the first thread that reaches it for its main one (with a slow X
    // server the sprites' did, and no window got a shape).
    std::future<PngRows::Pixels> catPixels = CatSpriteSheet::readAhead();
    switch (X11::probeDisplay(displayAnswerLimit)) {
    case X11::DisplayAnswer::answers:
        break;
    case X11::DisplayAnswer::refuses:
        std::fprintf(stderr, "kestrova: no X server answers at DISPLAY=%s: Kestrova is an X11 desktop program\n",
                     qgetenv("DISPLAY").constData());
        return 1;
    case X11::DisplayAnswer::silent:
        std::fprintf(stderr, "kestrova: the X server at DISPLAY=%s took the connection but did not answer in %lld s\n",
                     qgetenv("DISPLAY").constData(),
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(displayAnswerLimit).count()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
    std::future<std::unique_ptr<CatSpriteSheet>> catSprites = CatSpriteSheet::loadAhead(std::move(catPixels));
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    // The app's own icon (windows' title bars, the about page): the tray's cat head.
    QApplication::setWindowIcon(MenuIcon::head());

    // Before any store, or the log, reads or writes in them.
    AppPaths::openPrivateFolders({IcsCalendarStore::standardFolder()});
    SystemClock clock;
    Defaults defaults(Defaults::standardFilePath(), clock);
    Defaults::setStandard(&defaults);
    DebugLog::start();
    for (const QString& line : verdict.without)
        DebugLog::write("start", line);
    QtDialogs::settle(app);
    QuitOnSignal::install();

    QtScheduler scheduler;
    SeededRandom random;
    QtScreens screens;
    LogindSession session;
    X11InputIdle idle;
    X11KeyCounter keys;
    X11InputMonitor input;
    X11HotKeys hotKeys;
    PulseAudioOutput audio;
    LinuxPowerAssertions assertions;
    X11RunningApplications applications;
    LinuxWorkspace workspace(clock);
    IcsCalendarStore calendars(IcsCalendarStore::standardFolder(), clock, scheduler, workspace,
                               std::make_unique<InotifyFileEvents>());
    LinuxPowerSource power(scheduler);
    PulseSoundServer sound;
    X11DesktopWindows windows;
    X11WindowList windowList;
    X11WindowMover mover;
    V4lCameraDevices cameras;
    NetworkManagerReachability network;
    UDisksVolumes volumes;
    QtPasteboard pasteboard;
    // Every text field of the app pastes through it, never waiting on the main thread.
    FieldPaste fieldPaste(pasteboard, scheduler);
    // Every drop from another program is read off the main thread, then delivered.
    X11Drops drops;
    DropDelivery dropDelivery(drops, scheduler);
    LinuxHaptics haptics;
    X11Paster paster(scheduler, pasteboard);
    HttpFetch http(HttpFetch::installedProgram(), scheduler);
    // A connection of its own on each start: after the bus went away, a
    // restart connects anew.
    MprisNowPlaying nowPlaying(
        [count = 0]() mutable {
            return QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                 QStringLiteral("kestrova-music-%1").arg(++count));
        },
        http, clock, scheduler);
    ProcSystemCounters counters;
    GeoClueLocation location(scheduler);
    GrantingSpeechAuthorizer speechAuthorizer;
#ifdef KESTROVA_WHISPER
    WhisperRecognizer recognizer;
#else
    NoSpeechRecognizer recognizer;
#endif
    PulseAudioCapture microphone;
    LinuxPermissionChecks permissionChecks(LazyBus::session(), LazyBus::system());
    X11Compositor compositor;
    AppDelegate hub({.clock = clock,
                     .scheduler = scheduler,
                     .random = random,
                     .screens = screens,
                     .session = session,
                     .idle = idle,
                     .keys = keys,
                     .input = input,
                     .hotKeys = hotKeys,
                     .audio = audio,
                     .assertions = assertions,
                     .applications = applications,
                     .calendars = calendars,
                     .power = power,
                     .sound = sound,
                     .windows = windows,
                     .windowList = windowList,
                     .mover = mover,
                     .cameras = cameras,
                     .network = network,
                     .volumes = volumes,
                     .fileEvents = [] { return std::make_unique<InotifyFileEvents>(); },
                     .workspace = workspace,
                     .pasteboard = pasteboard,
                     .haptics = haptics,
                     .paster = paster,
                     .http = http,
                     .nowPlaying = nowPlaying,
                     .counters = counters,
                     .location = location,
                     .speechAuthorizer = speechAuthorizer,
                     .recognizer = recognizer,
                     .microphone = microphone,
                     .permissions = permissionChecks,
                     .compositor = compositor,
                     .catSprites = [&catSprites] { return catSprites.get(); }});
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &hub, &AppDelegate::terminate);
    // The X server gone (the session ended, the server died): the end of the
    // session, as a quit is, not a crash for the next start to report.
    const X11::ConnectionLossWatch displayLoss([&] {
        DebugLog::write("start", "связь с X-сервером оборвалась — выхожу");
        // What a quit would still write: the settings' change of this turn, then the stores.
        QCoreApplication::sendPostedEvents(&defaults, QEvent::MetaCall);
        hub.terminate();
        std::fflush(nullptr);
        // Not through exit(): other threads still run, and nothing is left to tear down.
        std::_Exit(0);
    });
    hub.launch();

    const int status = app.exec();
    Defaults::setStandard(nullptr);
    return status;
}
