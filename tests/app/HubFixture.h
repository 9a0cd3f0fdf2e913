#pragma once

#include "app/AppDelegate.h"
#include "app/NotchTongueView.h"
#include "platform/desktop/SessionEvents.h"
#include "platform/network/HttpFetch.h"
#include "support/FakeAudioCapture.h"
#include "support/FakePermissionChecks.h"
#include "support/FakeAudioOutput.h"
#include "support/FakeCalendarStore.h"
#include "support/FakeCameraDevices.h"
#include "support/FakeCompositor.h"
#include "support/FakeDesktopWindows.h"
#include "support/FakeFileEvents.h"
#include "support/FakeHaptics.h"
#include "support/FakeHotKeys.h"
#include "support/FakeInputIdle.h"
#include "support/FakeKeyCounter.h"
#include "support/FakeInputMonitor.h"
#include "support/FakeLocationSource.h"
#include "support/FakeNetworkReachability.h"
#include "support/FakeNowPlaying.h"
#include "support/FakePasteboard.h"
#include "support/FakePaster.h"
#include "support/FakePowerAssertions.h"
#include "support/FakePowerSource.h"
#include "support/FakeRemovableVolumes.h"
#include "support/FakeRunningApplications.h"
#include "support/FakeScreens.h"
#include "support/FakeSoundServer.h"
#include "support/FakeSpeechAuthorizer.h"
#include "support/FakeSpeechRecognizer.h"
#include "support/FakeSystemCounters.h"
#include "support/FakeWindowList.h"
#include "support/FakeWindowMover.h"
#include "support/FakeWorkspace.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaults.h"
#include "support/ScriptedRandom.h"
#include "support/VirtualTime.h"
#include "tabs/notes/NotesStore.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>

// A hub over fakes of everything it takes from the desktop, in virtual time.

inline const Rect fullHd{0, 0, 1920, 1080};
inline const ScreenInfo external = FakeScreens::plain(QStringLiteral("external"), fullHd, 27);
inline const ScreenInfo builtIn =
    FakeScreens::notched(QStringLiteral("builtIn"), Rect{1920, 0, 1512, 982}, 32, 662, 662);

class AppDelegateTest : public ::testing::Test {
protected:
    ScopedDefaults defaults;
    LogCapture log;
    VirtualTime time;
    // A returning user whose day has begun: no welcome gift or first-visit
    // coins, whose bubbles would stand in the tests' way.
    bool coinDayBegun = [this] {
        const QString today = time.localNow().date().toString(Qt::ISODate);
        defaults->set(QStringLiteral("coins.welcomed"), true);
        defaults->set(QStringLiteral("coins.visitDay"), today);
        defaults->set(QStringLiteral("coins.day"), today);
        return true;
    }();
    ScriptedRandom random;
    FakeScreens screens;
    SessionEvents session;
    FakeInputIdle idle{time};
    FakeKeyCounter keys;
    FakeInputMonitor input;
    FakeHotKeys hotKeys;
    FakeAudioOutput audio;
    FakePowerAssertions assertions;
    FakeRunningApplications applications;
    FakeCalendarStore calendars;
    FakePowerSource power;
    FakeSoundServer sound;
    FakeDesktopWindows windows;
    FakeWindowList windowList;
    FakeWindowMover mover{windowList};
    FakeCameraDevices cameras;
    FakeNetworkReachability network;
    FakeRemovableVolumes volumes;
    FakeHaptics haptics;
    // The file events each watcher was given, in the order they were made.
    QList<FakeFileEvents*> fileEvents;
    FakeWorkspace workspace;
    FakePasteboard pasteboard;
    FakePaster paster;
    // No worker: nothing the hub does in these tests reaches for the web.
    HttpFetch http{QStringLiteral("/nonexistent/kestrova-fetch"), time};
    FakeNowPlaying nowPlaying;
    FakeSystemCounters counters;
    FakeLocationSource location;
    FakeSpeechAuthorizer speechAuthorizer;
    FakeSpeechRecognizer recognizer;
    FakeAudioCapture microphone;
    FakePermissionChecks permissionChecks;
    FakeCompositor compositor;

    // Everything from the fakes above, the time from `clock`.
    AppDelegate::Services servicesAt(VirtualTime& clock)
    {
        return {.clock = clock,
                .scheduler = clock,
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
                .fileEvents =
                    [this] {
                        auto files = std::make_unique<FakeFileEvents>();
                        fileEvents.append(files.get());
                        return files;
                    },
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
                // The application's own sheets, read at launch.
                .catSprites = {}};
    }

    std::unique_ptr<AppDelegate> hub = std::make_unique<AppDelegate>(servicesAt(time));

    // The launch as the user's start goes: the tongue made and painted, then
    // the rest of the hub made on the next turn.
    void launch() { launchAndPaint(*hub, time); }
    static void launchAndPaint(AppDelegate& hub, VirtualTime& time)
    {
        hub.launch();
        // The notes are read on the store's own thread: read, as a moment after a start.
        hub.notes().settle();
        if (QWidget* tongue = hub.tongueView()) {
            QImage image(tongue->size(), QImage::Format_ARGB32_Premultiplied);
            tongue->render(&image);
        }
        time.advance(0);
    }
};
