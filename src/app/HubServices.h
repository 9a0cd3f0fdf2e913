#pragma once

class AudioOutput;
class CalendarStore;
class Clock;
class HotKeys;
class InputIdle;
class InputMonitor;
class PowerAssertions;
class Random;
class RunningApplications;
class Scheduler;
class Screens;
class SessionEvents;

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
    InputMonitor& input;
    HotKeys& hotKeys;
    AudioOutput& audio;
    PowerAssertions& assertions;
    RunningApplications& applications;
    // The event store: the calendar folder's iCalendar files in the app.
    CalendarStore& calendars;
};
