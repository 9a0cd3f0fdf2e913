#pragma once

#include "cat/sprites/CatSpriteSheet.h"

#include <functional>
#include <memory>

class AudioCapture;
class AudioOutput;
class CalendarStore;
class CameraDevices;
class Compositor;
class Clock;
class DesktopWindows;
class FileEvents;
class Haptics;
class HttpFetch;
class LocationSource;
class NetworkReachability;
class NowPlaying;
class PermissionChecks;
class PowerSource;
class RemovableVolumes;
class SoundServer;
class SpeechAuthorizer;
class SpeechRecognizer;
class HotKeys;
class InputIdle;
class InputMonitor;
class PowerAssertions;
class Pasteboard;
class Paster;
class Random;
class RunningApplications;
class Scheduler;
class Screens;
class SystemCounters;
class SessionEvents;
class Workspace;
class WindowList;
class WindowMover;
class KeyCounter;

// What the hub takes from the desktop: `KestrovaApp` hands it the X11/Linux
// ones, the tests their fakes. Each wiring file of the hub is handed the ones
// it needs.
struct HubServices {
    Clock& clock;
    Scheduler& scheduler;
    Random& random;
    Screens& screens;
    SessionEvents& session;
    InputIdle& idle;
    // Key presses anywhere, counted (never which keys).
    KeyCounter& keys;
    InputMonitor& input;
    HotKeys& hotKeys;
    AudioOutput& audio;
    PowerAssertions& assertions;
    RunningApplications& applications;
    // The event store: the calendar folder's iCalendar files in the app.
    CalendarStore& calendars;
    PowerSource& power;
    SoundServer& sound;
    DesktopWindows& windows;
    // The other applications' windows, front first, and moving one of them.
    WindowList& windowList;
    WindowMover& mover;
    CameraDevices& cameras;
    NetworkReachability& network;
    RemovableVolumes& volumes;
    // Each watcher of files gets file events of its own.
    std::function<std::unique_ptr<FileEvents>()> fileEvents;
    Workspace& workspace;
    Pasteboard& pasteboard;
    // The pointing device's tactile ticks (none on Linux: a no-op that logs once).
    Haptics& haptics;
    // Types the paste into the window the user was in, for the shelf panel's
    // pick from the clipboard history.
    Paster& paster;
    // Web requests, through the fetch worker.
    HttpFetch& http;
    // The desktop's players (MPRIS).
    NowPlaying& nowPlaying;
    // The processor, memory, network and disk counters of the «Комп» page.
    SystemCounters& counters;
    // The computer's approximate place, for the weather (GeoClue2).
    LocationSource& location;
    // Voice commands: the permissions (granted at once on Linux), the Russian
    // recogniser and the microphone.
    SpeechAuthorizer& speechAuthorizer;
    SpeechRecognizer& recognizer;
    AudioCapture& microphone;
    // What the permissions page checks: the X server, the tray, the buses.
    PermissionChecks& permissions;
    // Whether the desktop blends our windows' clear parts, and their shapes where it does not.
    Compositor& compositor;
    // The cat's sprites, asked for once at launch; unset, read then from the
    // application's own sheets. The app's are read ahead on a thread of their
    // own while the services start.
    std::function<std::unique_ptr<CatSpriteSheet>()> catSprites;
};
