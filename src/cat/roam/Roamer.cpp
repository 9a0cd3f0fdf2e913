// The roamer's core: its panels, starting and stopping, walks, hops, the
// window poll, the typing trigger, the cursor feed and what the brain reports.

#include "cat/roam/Roamer.h"

#include "cat/roam/RoamCatView.h"
#include "cat/roam/RoamText.h"
#include "cat/views/WebLineView.h"
#include "platform/core/Random.h"
#include "platform/desktop/DesktopWindows.h"
#include "platform/desktop/RunningApplications.h"
#include "platform/desktop/WindowList.h"
#include "platform/input/InputMonitor.h"
#include "platform/input/LeftPressMonitor.h"
#include "platform/log/DebugLog.h"
#include "platform/time/Clock.h"
#include "platform/x11/OverlayWindow.h"
#include "shell/CatHostingView.h"
#include "shell/CatSettings.h"
#include "shell/NotchPanel.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Flag = CatSettings::Flag;
using Pace = CatSettings::Pace;

struct Range {
    double lo;
    double hi;
};

// Seconds to the next walk, and between hunts, by pace.
Range walkRange(Pace pace)
{
    switch (pace) {
    case Pace::often:
        return {60, 120};
    case Pace::normal:
        return {120, 180};
    case Pace::rare:
        return {300, 480};
    }
    // Reached only by a value outside the enum, which then gets the normal pace.
    return {120, 180};
}

Range huntRange(Pace pace)
{
    switch (pace) {
    case Pace::often:
        return {60, 90};
    case Pace::normal:
        return {180, 360};
    case Pace::rare:
        return {600, 900};
    }
    return {180, 360};
}

// A refused walk tries again this much later; a tongue still coming out, this soon.
constexpr Range walkRetry{60, 120};
constexpr double prepareRetry = 0.5;
constexpr double prepareTolerance = 0.1;
// The longest tolerance of the walk timer, and its share of the delay.
constexpr double walkToleranceMax = 30;
constexpr double walkToleranceShare = 0.1;
// A walk lasts this long.
constexpr Range walkLength{60, 120};
// The window under the cat is read this often.
constexpr double pollInterval = 0.4;
constexpr double pollTolerance = 0.1;
// Seconds between hop attempts.
constexpr Range hopRange{10, 20};
constexpr double hopTolerance = 1;
// The typing check: once a second while keys come; a key this recent counts; so many checks
// in a row with the mouse at rest this long start a hunt; none this soon
// after the roamer was made.
constexpr double typingInterval = 1;
constexpr double typingTolerance = 0.2;
constexpr double typingRecent = 1.5;
constexpr int typingChecks = 5;
constexpr double mouseStill = 10;
constexpr double firstHuntAfter = 30;
// The pointer is over the roaming cat within this of the panel's middle and
// this band above its bottom.
constexpr double overReach = 20;
constexpr double overLow = 1;
constexpr double overHigh = 37;

// Half points, halves away from zero.
double halfPoint(double v)
{
    // Doubling first makes round() work in halves: 10.3 becomes 20.6, then 21, then 10.5.
    return std::round(v * 2) / 2;
}

} // namespace

// Builds both panels and wires the callbacks, but plans no walk: that waits for start(). The web
// panel's size here is provisional, as showWeb() gives it a frame for each line. `over_` is handed
// the panel's pointer, so `panel_` has to be declared before it; its check feeds the present
// pointer location again when the cat moves under a resting pointer.
Roamer::Roamer(CatBrain& brain, NotchPanel* home, CatSpriteSheet* sheet, Services services, QObject* parent)
    : QObject(parent)
    , brain_(brain)
    , home_(home)
    , services_(services)
    , panel_(std::make_unique<NotchPanel>(Rect{0, 0, panelWidth, panelHeight}))
    , webPanel_(std::make_unique<NotchPanel>(Rect{0, 0, 8, 8}))
    , view_(new RoamCatView(brain, sheet))
    , webView_(new WebLineView)
    , over_(brain, panel_.get(), services.scheduler, [this] { feedCursor(services_.input.pointerLocation()); })
    , nextHuntAt_(services.clock.uptime() + firstHuntAfter)
{
    panel_->setLevel(WindowLevel::notch);
    panel_->setContentView(new CatHostingView(view_));
    webPanel_->setLevel(WindowLevel::notch);
    webPanel_->setContentView(webView_);

    // The destructor does not take the callbacks back from the brain, so each one goes through
    // this guarded pointer, which turns null once the roamer is gone.
    QPointer<Roamer> self(this);
    view_->onDoubleClick = [self] {
        if (self)
            self->doubleClicked();
    };
    view_->onTrick = [self](Trick trick) {
        if (self && self->trickAction)
            self->trickAction(trick);
    };
    view_->trainingLevel = [self] { return self && self->trainingLevel ? self->trainingLevel() : 1; };

    brain_.onPlaceChange = [self](CatPlace place) {
        if (self)
            self->placeChanged(place);
    };
    brain_.onOutMove = [self](Point point) {
        if (self)
            self->outMoved(point);
    };
    brain_.onRoamEnd = [self] {
        if (self)
            self->roamEnded();
    };
    brain_.onLanded = [self](const CatGround& ground) {
        if (self)
            self->landed(ground);
    };
    brain_.onPush = [self] {
        if (self)
            self->shove();
    };
    brain_.onWeb = [self](const std::optional<WebLine>& line) {
        if (self)
            self->showWeb(line);
    };
}

Roamer::~Roamer() = default;

double Roamer::now() const
{
    return services_.clock.uptime();
}

TimerHandle Roamer::timer(double seconds, bool repeats, double tolerance, std::function<void()> action)
{
    // The scheduler takes the action before the tolerance, the reverse of this helper's order.
    return repeats ? services_.scheduler.every(seconds, std::move(action), tolerance)
                   : services_.scheduler.after(seconds, std::move(action), tolerance);
}

// None once the home panel is gone; ground() and tryHop() pass that absence on as it is.
std::optional<Rect> Roamer::homeFrame() const
{
    if (!home_)
        return std::nullopt;
    return home_->frame();
}

// Looked up anew at each call, so a home panel that changed screens is followed. A result also
// proves that `home_` is set.
std::optional<ScreenInfo> Roamer::homeScreen() const
{
    if (!home_)
        return std::nullopt;
    return services_.screens.holding(home_->frame());
}

// Reads the desktop afresh at each call. Callers take one snapshot and judge all their candidate
// windows by it, so the windows are compared as they stood at one moment.
WindowTops::Snapshot Roamer::snapshot(const Rect& screen) const
{
    return WindowTops::snapshot(services_.windows.windows(), services_.desktop.menuBarShown(screen),
                                QCoreApplication::applicationPid());
}

std::optional<WindowTops::FrontWindow> Roamer::frontWindow() const
{
    return WindowTops::frontWindow(services_.windows.windows(), services_.applications.frontmostProcess(),
                                   QCoreApplication::applicationPid());
}

// `near` is an x measured from the ground's origin, not from the screen; only the window poll
// gives it, once the cat has landed.
std::optional<CatGround> Roamer::ground(quint32 id, const WindowTops::Snapshot& shot, const Rect& screen,
                                        std::optional<double> near) const
{
    return WindowTops::ground(id, shot, screen, homeFrame(), near);
}

void Roamer::start()
{
    // A second start would connect the signals again and run each handler twice per event.
    if (running_)
        return;
    running_ = true;
    scheduleWalk();
    // Dropped again in stop(), so presses are heard only while the roamer runs.
    grabMonitor_ = std::make_unique<LeftPressMonitor>([this](Point p) { return mouseDown(p); });
    connect(&services_.desktop, &DesktopWindows::spaceChanged, this, &Roamer::spaceChanged);
    connect(&services_.input, &InputMonitor::keyPressed, this, &Roamer::keyPressed);
}

// Cancels what could begin something new. An outing that ends after the stop still passes through
// roamEnded(), which then plans no walk because `running_` is false.
void Roamer::stop()
{
    if (!running_)
        return;
    running_ = false;
    walkTimer_.cancel();
    typingTimer_.cancel();
    windowTimer_.cancel();
    hopTimer_.cancel();
    grabMonitor_.reset();
    stopGrab();
    // A hold the stop cuts short ends listening too: no release will come.
    if (std::exchange(voiceHold_, false) && onVoiceHold)
        onVoiceHold(false);
    // Removes every connection from these two objects to the roamer, whatever its slot; start()
    // makes its own anew.
    disconnect(&services_.desktop, nullptr, this, nullptr);
    disconnect(&services_.input, nullptr, this, nullptr);
}

void Roamer::spaceChanged()
{
    brain_.roamComeHome();
}

// Replaces the pending walk, so one timer at most is waiting. Without a delay the time is drawn
// from the pace set at this moment; a pace changed later counts from the next call.
void Roamer::scheduleWalk(std::optional<double> delay)
{
    walkTimer_.cancel();
    const Range range = walkRange(CatSettings::walkPace());
    const double seconds = delay ? *delay : services_.random.uniform(range.lo, range.hi);
    DebugLog::write("roam", "следующая прогулка через", int(seconds), "с");
    // The tolerance is a tenth of the delay up to the cap: 120 s may slip by 12 s, 480 s by 30 s
    // rather than 48.
    walkTimer_ = timer(seconds, false, std::min(walkToleranceShare * seconds, walkToleranceMax),
                       [this] { walkTimerFired(); });
}

void Roamer::walkTimerFired()
{
    // Refusals reschedule; a stopped roamer must not chain them on.
    if (!running_)
        return;
    const bool walks = CatSettings::on(Flag::walks);
    // With both settings on, about a quarter of the firings try to hide first; with walks off,
    // each one does. A hide that fails falls through to the lines below, so the chain of timers
    // goes on.
    if (CatSettings::on(Flag::hide) && (!walks || services_.random.unit() < 0.25) && tryHide(false))
        return;
    // With walks off the timer is still set again, so a setting switched on later is noticed at
    // the next firing.
    if (walks)
        tryWalk(false);
    else
        scheduleWalk();
}

// The result is false on each path, so tryWalk() can return it directly. Only a timed walk plans
// another try; a forced one just logs its reason.
bool Roamer::refuseWalk(const QString& reason, bool force)
{
    if (force) {
        DebugLog::write("roam", "прогулки не будет:", reason);
        return false;
    }
    DebugLog::write("roam", "прогулки не будет:", reason, "— повтор через 1–2 мин");
    if (running_)
        scheduleWalk(services_.random.uniform(walkRetry.lo, walkRetry.hi));
    return false;
}

// Runs through the conditions, picks a window with an open edge and hands its ground to the brain.
// `force` skips allowed() and turns a walk already under way into a hop; a new walk must still
// pass the other conditions.
bool Roamer::tryWalk(bool force)
{
    // A walk timer still pending when the walk is forced stays in
    // `walkTimer_`, where `stop()` can cancel it.
    if (force && mode_ == RoamMode::walk) {
        DebugLog::write("roam", "уже гуляет — прыжок на соседнее окно сейчас");
        // The true below says that the cat is out walking, even if tryHop() finds nowhere to jump.
        tryHop(true);
        return true;
    }
    if (!running_ || mode_ != RoamMode::none)
        return refuseWalk(QStringLiteral("уже снаружи или пауза"), force);
    if (!force && allowed && !allowed())
        return refuseWalk(QStringLiteral("тихо: язычок спрятан или идёт видео"), force);
    // Not a refusal but a short wait: the retry keeps `force` and passes through all the
    // conditions again, as they may have changed in half a second. False here can therefore still
    // be followed by a walk.
    if (prepare && !prepare()) {
        walkTimer_ = timer(prepareRetry, false, prepareTolerance, [this, force] { tryWalk(force); });
        return false;
    }
    if (!brain_.canRoam())
        return refuseWalk(QStringLiteral("кот занят или спит"), force);
    const std::optional<ScreenInfo> screen = homeScreen();
    if (!screen)
        return refuseWalk(QStringLiteral("нет экрана"), force);
    // A front window is required even when the walk ends up on another one.
    const std::optional<WindowTops::FrontWindow> front = frontWindow();
    if (!front)
        return refuseWalk(QStringLiteral("нет активного окна"), force);
    const Rect& s = screen->frame;
    const WindowTops::Snapshot shot = snapshot(s);
    if (!shot.menuBarShown)
        return refuseWalk(QStringLiteral("полноэкранный режим"), force);

    quint32 id = front->id;
    std::optional<CatGround> g = ground(id, shot, s);
    // The front window comes first; if it has no usable edge, the first other window in the
    // snapshot's order that is big enough and has one is taken.
    if (!g) {
        for (const WindowTops::Win& w : shot.windows) {
            if (w.id == front->id || !WindowTops::bigEnough(w.frame))
                continue;
            if ((g = ground(w.id, shot, s))) {
                id = w.id;
                DebugLog::write("roam", "край активного окна закрыт — гуляю по другому:", RoamText::frame(w.frame));
                break;
            }
        }
    }
    if (!g)
        return refuseWalk(
            QStringLiteral("ни у одного окна нет открытого края (активное: %1)").arg(RoamText::frame(front->frame)),
            force);

    // Comes before roamWalk() because it clears `onWindow_`: done afterwards, it could wipe out a
    // landing the brain had already reported.
    setWindow(RoamMode::walk, id, *g);
    DebugLog::write("roam", "прогулка: окно", RoamText::frame(front->frame), "земля", RoamText::ground(*g));
    // The cat aims below the middle of the home panel, counted from the ground's origin: a middle
    // of 960 over an origin at 700 gives 260 before clamping. `home_` needs no check, since
    // homeScreen() found a screen.
    const double landX = g->clamp(home_->frame().midX() - g->origin.x);
    brain_.roamWalk(*g, landX, services_.random.uniform(walkLength.lo, walkLength.hi));
    startWindowPoll();
    scheduleHop();
    return true;
}

void Roamer::startWindowPoll()
{
    windowTimer_ = timer(pollInterval, true, pollTolerance, [this] { pollWindow(); });
}

// Hop attempts end along with the poll, as they too depend on the window under the cat.
void Roamer::stopWindowPoll()
{
    windowTimer_.cancel();
    hopTimer_.cancel();
}

// Reads the ground of the cat's window again and passes it to the brain, so the cat goes along
// with a moved or resized window; if the ground is lost, the cat is sent home. A hunt is not
// polled.
void Roamer::pollWindow()
{
    if ((mode_ != RoamMode::walk && mode_ != RoamMode::hide && mode_ != RoamMode::shove) || !windowID_)
        return;
    const std::optional<ScreenInfo> screen = homeScreen();
    // During a hop `windowID_` still names the window left behind, and losing that one must not
    // send the cat home.
    if (!screen || brain_.hopPoint())
        return;
    // The cat's x along its ground: a panel middle of 850 over an origin at 700 gives 150. It
    // stays empty until the cat has landed.
    std::optional<double> near;
    if (onWindow_ && current_)
        near = panel_->frame().midX() - current_->origin.x;
    const WindowTops::Snapshot shot = snapshot(screen->frame);
    // A hidden menu bar counts the same as a lost window.
    if (shot.menuBarShown) {
        if (const std::optional<CatGround> g = ground(*windowID_, shot, screen->frame, near)) {
            current_ = g;
            brain_.roamGroundMoved(*g);
            return;
        }
    }
    // On its way home the cat still goes along with a window that moves, but
    // one it loses now changes nothing: it is leaving anyway.
    if (brain_.outing() == Outing::homing)
        return;
    DebugLog::write("roam", "окно пропало, закрыто или край под котом закрыт — домой");
    stopWindowPoll();
    brain_.roamComeHome();
}

// Fires once; each attempt draws a new delay for the next, so the hops keep no regular beat.
void Roamer::scheduleHop()
{
    hopTimer_ = timer(services_.random.uniform(hopRange.lo, hopRange.hi), false, hopTolerance,
                      [this] { tryHop(false); });
}

// Moves a walking cat to a neighbouring window picked at random. `force` overrides the hop setting
// and logs why nothing happened, but the cat must still be able to hop.
void Roamer::tryHop(bool force)
{
    const std::optional<ScreenInfo> screen = homeScreen();
    // A pending ID means a hop already on its way; a second one would overwrite its target before
    // landed() has used it.
    if (mode_ != RoamMode::walk || pendingID_ || !brain_.canHop() || !(force || CatSettings::on(Flag::hops)) ||
        !screen || !current_ || !windowID_) {
        if (force)
            DebugLog::write("roam", "прыжка не будет: кот в прыжке или ещё не на окне");
    } else if (const WindowTops::Snapshot shot = snapshot(screen->frame); shot.menuBarShown) {
        const std::vector<WindowTops::Hop> list =
            WindowTops::hops(shot, screen->frame, homeFrame(), *windowID_, *current_, panel_->frame().midX());
        if (list.empty()) {
            if (force)
                DebugLog::write("roam", "прыжка не будет: рядом нет видимого края другого окна");
        } else {
            const WindowTops::Hop& hop = list[std::size_t(services_.random.integer(0, int(list.size()) - 1))];
            DebugLog::write("roam", "прыжок на окно", hop.id, "земля", RoamText::ground(hop.ground));
            // Set before the brain is told, so landed() finds the new window's ID whenever the
            // landing is reported.
            pendingID_ = hop.id;
            // Both points go over as offsets, each from its own ground: a take-off at 820 with the
            // old origin at 700 is passed as 120.
            brain_.roamHop(hop.takeOff - current_->origin.x, hop.ground, hop.landing - hop.ground.origin.x);
        }
    }
    // The next attempt is planned whether or not this one led to a hop, for as long as the walk
    // lasts.
    if (mode_ == RoamMode::walk)
        scheduleHop();
}

void Roamer::keyPressed()
{
    lastKeyAt_ = now();
    // The checks run only while keys come, so a resting cat wakes nothing.
    if (!typingTimer_.isActive())
        typingTimer_ = timer(typingInterval, true, typingTolerance, [this] { checkTyping(); });
}

// Counts checks that find a fresh key. With steady typing the fifth check in a row is the first
// that may start a hunt; a pause of 1.5 s clears the count and stops the timer until the next key.
void Roamer::checkTyping()
{
    const double t = now();
    if (t - lastKeyAt_ >= typingRecent) {
        typingStreak_ = 0;
        typingTimer_.cancel();
        return;
    }
    ++typingStreak_;
    if (typingStreak_ < typingChecks || mode_ == RoamMode::hunt || t < nextHuntAt_ || !CatSettings::on(Flag::hunt))
        return;
    // A drag moves the pointer too, so the last move covers both.
    if (t - lastMoveAt_ < mouseStill)
        return;
    // The next hunt's time moves only on success, and the count is kept, so a failed hunt is tried
    // again at the next check while typing goes on.
    if (tryHunt(false)) {
        const Range range = huntRange(CatSettings::huntPace());
        nextHuntAt_ = t + services_.random.uniform(range.lo, range.hi);
    }
}

// Notes the time of a real movement. The check for a resting pointer calls feedCursor() instead;
// passing through here, a cat moving under a still mouse would look like mouse movement and hold
// off hunts.
void Roamer::cursorMoved(Point p)
{
    lastMoveAt_ = now();
    feedCursor(p);
}

void Roamer::feedCursor(Point p)
{
    const bool out = brain_.place() == CatPlace::out;
    // With the cat at home the pointer matters only to a hunt, which gets it even before the cat
    // is out.
    if (!out && mode_ != RoamMode::hunt)
        return;
    if (out) {
        const Rect r = panel_->frame();
        // With the panel's bottom at 700, the pointer is on the cat from y 701 to 737, limits
        // included.
        const bool over =
            std::abs(p.x - r.midX()) <= overReach && p.y >= r.minY() + overLow && p.y <= r.minY() + overHigh;
        // Equal values mean the panel is in the wrong state: over the cat yet ignoring clicks, or
        // away from it yet taking them. Only then is it switched.
        if (over == panel_->ignoresMouseEvents())
            setOver(over);
    }
    brain_.roamCursorMoved(p);
}

// Clicks and the check for a resting pointer switch together, so the check runs only while the
// panel takes clicks.
void Roamer::setOver(bool over)
{
    panel_->setIgnoresMouseEvents(!over);
    over_.setOn(over);
}

void Roamer::placeChanged(CatPlace place)
{
    DebugLog::write("roam", place == CatPlace::out ? "вышел" : "дома", "панель", RoamText::frame(panel_->frame()));
    if (place == CatPlace::out) {
        panel_->orderFrontRegardless();
        return;
    }
    // Reset before hiding, so the next outing begins with clicks passing through until the pointer
    // is found over the cat.
    panel_->setIgnoresMouseEvents(true);
    over_.setOn(false);
    panel_->hide();
    webPanel_->hide();
}

// `point` is where the cat's feet are; taking off their offset gives the panel's corner. A step
// lost in the rounding to half points leaves the window alone.
void Roamer::outMoved(Point point)
{
    const Rect frame{halfPoint(point.x - feetX), halfPoint(point.y - feetY), panelWidth, panelHeight};
    if (frame != panel_->frame())
        panel_->setFrame(frame);
}

// Clears everything that belonged to the outing. Until `mode_` is back to none, tryWalk() refuses
// a new walk.
void Roamer::roamEnded()
{
    DebugLog::write("roam", "вылазка закончилась");
    stopWindowPoll();
    mode_ = RoamMode::none;
    windowID_.reset();
    pendingID_.reset();
    current_.reset();
    onWindow_ = false;
    shoveWindow_.reset();
    if (running_)
        scheduleWalk();
}

void Roamer::setWindow(RoamMode mode, quint32 window, const CatGround& ground)
{
    mode_ = mode;
    windowID_ = window;
    // A target left from an earlier hop would make landed() swap the new window's ID for the old
    // one.
    pendingID_.reset();
    current_ = ground;
    // Until it lands, the cat's place is no guide to where it stands: the roaming
    // panel still shows where the last outing ended.
    onWindow_ = false;
}

void Roamer::landed(const CatGround& ground)
{
    // After a hop the target becomes the cat's window; a first landing has no pending ID and keeps
    // the one from setWindow().
    if (pendingID_) {
        windowID_ = pendingID_;
        pendingID_.reset();
    }
    current_ = ground;
    onWindow_ = true;
}

void Roamer::showWeb(const std::optional<WebLine>& line)
{
    // A line reported while the cat is not out hides the panel too, so no thread hangs without its
    // cat.
    if (!line || brain_.place() != CatPlace::out) {
        webPanel_->hide();
        return;
    }
    const double minX = std::min(line->anchor.x, line->hand.x);
    const double minY = std::min(line->anchor.y, line->hand.y);
    const Rect spanned{minX, minY, std::abs(line->anchor.x - line->hand.x), std::abs(line->anchor.y - line->hand.y)};
    // Negative insets widen the rectangle, so a thread hanging straight down, which spans no
    // width, still gets a panel to be drawn in. Anchor (100, 300) and hand (160, 220) give 68×88
    // at (96, 216).
    const Rect rect = spanned.insetBy(-4, -4).integral();
    if (webPanel_->frame() != rect)
        webPanel_->setFrame(rect);
    // The view counts from the panel's corner: in that example the anchor becomes (4, 84) and the
    // hand (64, 4).
    webView_->setLine({line->anchor.x - rect.x, line->anchor.y - rect.y}, {line->hand.x - rect.x, line->hand.y - rect.y});
    if (!webPanel_->isVisible()) {
        webPanel_->orderFrontRegardless();
        // Under the cat's panel, so the cat is drawn over the thread's end.
        panel_->orderFrontRegardless();
    }
}

// Tells a click that belongs to the end of a grab from a separate one; exactly `clickGuard`
// seconds still counts as just let go.
bool Roamer::justLetGo() const
{
    return now() - lastGrabEnd_ <= clickGuard;
}

void Roamer::doubleClicked()
{
    // Picking the cat up and dropping it can itself produce a double click, which must not send it
    // home.
    if (now() - lastGrabEnd_ <= clickGuard || brain_.outing() == Outing::carried)
        return;
    DebugLog::write("roam", "двойной клик — домой");
    brain_.roamComeHome();
}
