#pragma once

#include "cat/brain/CatBrain.h"
#include "cat/cursor/StillPointerCheck.h"
#include "cat/cursor/ThrowMeter.h"
#include "cat/roam/WindowTops.h"
#include "platform/core/Geometry.h"
#include "platform/core/NamedEnum.h"
#include "platform/desktop/Screens.h"
#include "platform/time/Scheduler.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CatSpriteSheet;
class Clock;
class DesktopWindows;
class InputMonitor;
class LeftPressMonitor;
class NotchPanel;
class Random;
class RoamCatView;
class RunningApplications;
class WebLineView;
class WindowList;
class WindowMover;

// What the roamer is doing.
NAMED_ENUM(RoamMode, none, walk, hunt, hide, shove, carry)

// Takes the cat out of the notch onto the tops of other windows: decides
// when an outing starts (a walk by the walk pace, now and then a hide
// instead, a hunt while the user types with the mouse at rest, a shove on
// request), picks the window and the spot, hands the outing to the brain,
// follows the window while the cat stands on it and hops it to neighbouring
// tops. The cat outside is drawn in a 112 × 96 panel of its own that follows
// the brain, with the web thread's panel just under it. The user may grab the
// cat, at home or out, carry it and throw it; the roamer flies it. Main
// thread only; every timer and panel dies with it. Log lines go under "roam".
class Roamer : public QObject {
    Q_OBJECT
public:
    struct Services {
        Clock& clock;
        Scheduler& scheduler;
        Random& random;
        Screens& screens;
        WindowList& windows;
        // Whether the front window fills the screen, and desktop switches.
        DesktopWindows& desktop;
        // The process in front.
        RunningApplications& applications;
        InputMonitor& input;
        WindowMover& mover;
    };

    // The roaming cat's panel, and where the cat's feet stand in it.
    static constexpr double panelWidth = 112;
    static constexpr double panelHeight = 96;
    static constexpr double feetX = 56;
    static constexpr double feetY = 3;
    // A click on the tongue or a double click on the cat this soon after a
    // grab, a hold or a flight ended is the end of that gesture.
    static constexpr double clickGuard = 0.6;

    // `home` is the notch panel, held weakly; its screen is the roaming
    // screen. `sheet` may be null (the cat is drawn as a stand-in).
    Roamer(CatBrain& brain, NotchPanel* home, CatSpriteSheet* sheet, Services services, QObject* parent = nullptr);
    ~Roamer() override;

    void start();
    // Stops every timer and any grab; the cat is brought home by the caller.
    void stop();
    bool running() const { return running_; }

    // A walk now; forced (a voice command) it skips `allowed` and, while
    // walking, hops to a neighbouring window. False when refused.
    bool tryWalk(bool force);
    bool tryHunt(bool force);
    bool tryHide(bool force);
    // Walks onto the focused window and pushes it 90 points down.
    bool tryShove();
    // Every pointer position the cursor tracker reports.
    void cursorMoved(Point p);

    RoamMode mode() const { return mode_; }
    std::optional<quint32> windowID() const { return windowID_; }
    std::optional<quint32> pendingID() const { return pendingID_; }
    const std::optional<CatGround>& current() const { return current_; }
    bool flying() const { return flying_; }
    // The cat stands on a window's top.
    bool onWindow() const { return onWindow_; }
    bool grabbing() const { return grabbing_; }
    // A grab's press, a carry or a flight is under way.
    bool pressed() const { return grabTimer_.isActive(); }
    // Uptime when the last grab, hold or flight ended.
    double lastGrabEnd() const { return lastGrabEnd_; }
    // Within `clickGuard` of that.
    bool justLetGo() const;
    // The panels, for the hub and tests.
    NotchPanel& panel() const { return *panel_; }
    NotchPanel& webPanel() const { return *webPanel_; }
    RoamCatView& view() const { return *view_; }
    // The double click on the roaming cat: home, unless just let go or carried.
    void doubleClicked();

    // The window tops of the home screen as they are now.
    WindowTops::Snapshot snapshot(const Rect& screen) const;
    std::optional<WindowTops::FrontWindow> frontWindow() const;
    std::optional<CatGround> ground(quint32 id, const WindowTops::Snapshot& shot, const Rect& screen,
                                    std::optional<double> near = std::nullopt) const;

    // Set by the hub. May the cat go out now (not forced)? Unset: yes.
    std::function<bool()> allowed;
    // Is the notch ready? False while the tongue is still coming out. Unset: yes.
    std::function<bool()> prepare;
    // A click on the roaming cat.
    std::function<void()> onClick;
    // Whether a point hits the yarn ball: the toss takes such presses.
    std::function<bool(Point)> overBall;
    // The cat held still: listening starts (true) and ends (false).
    std::function<void(bool)> onVoiceHold;
    // The pushed window's swat.
    std::function<void()> onSwat;
    // The trick rows of the roaming cat's menu; nothing until set.
    std::function<void(Trick)> trickAction;
    // The cat's training level for that menu.
    std::function<int()> trainingLevel;

private:
    friend class RoamerTest;
    double now() const;
    std::optional<ScreenInfo> homeScreen() const;
    std::optional<Rect> homeFrame() const;
    TimerHandle timer(double seconds, bool repeats, double tolerance, std::function<void()> action);

    // Walks, hops and the window poll.
    void scheduleWalk(std::optional<double> delay = std::nullopt);
    void walkTimerFired();
    bool refuseWalk(const QString& reason, bool force);
    void startWindowPoll();
    void stopWindowPoll();
    void pollWindow();
    void scheduleHop();
    void tryHop(bool force);
    void keyPressed();
    void checkTyping();
    // The cursor feed without counting a move (also when the cat moved under it).
    void feedCursor(Point p);
    void setOver(bool over);
    void spaceChanged();

    // From the brain.
    void placeChanged(CatPlace place);
    void outMoved(Point point);
    void roamEnded();
    void landed(const CatGround& ground);
    // An outing takes `window` as its ground; the cat has not landed on it yet.
    void setWindow(RoamMode mode, quint32 window, const CatGround& ground);
    void showWeb(const std::optional<WebLine>& line);

    // Hunts, hides and shoves.
    bool huntFromWalk();
    bool refuseHunt(const QString& reason, bool force);
    bool refuseHide(const QString& reason);
    bool refuseShove(const QString& reason);
    std::optional<QString> cursorRefusal(Point p, const ScreenInfo& screen) const;
    void shove();
    // Logs how far the pushed window really moved from `start`.
    void reportPush(quint32 window, Point start);

    // Grab and throw.
    bool mouseDown(Point p);
    bool overCat(Point p) const;
    void grabTick();
    void startCarry(Point p);
    void goHome();
    void release(double t, Point p);
    void flyTick(double t);
    void land(const CatGround& ground, std::optional<quint32> window);
    void stopGrab();

    CatBrain& brain_;
    QPointer<NotchPanel> home_;
    Services services_;
    std::unique_ptr<NotchPanel> panel_;
    std::unique_ptr<NotchPanel> webPanel_;
    RoamCatView* view_ = nullptr;
    WebLineView* webView_ = nullptr;

    RoamMode mode_ = RoamMode::none;
    TimerHandle walkTimer_;
    TimerHandle typingTimer_;
    TimerHandle windowTimer_;
    TimerHandle hopTimer_;
    // Over the roaming cat, the pointer is judged again as the cat moves under it.
    StillPointerCheck over_;
    std::optional<quint32> windowID_;
    std::optional<quint32> pendingID_;
    std::optional<CatGround> current_;
    bool onWindow_ = false;
    std::optional<QString> lastHuntFail_;
    int typingStreak_ = 0;
    double nextHuntAt_ = 0;
    double lastKeyAt_ = -1000;
    double lastMoveAt_ = -1000;
    bool running_ = false;
    // The window being pushed.
    std::optional<quint32> shoveWindow_;
    // Counts the pushes, so the steps of an old one stop.
    int pushGeneration_ = 0;

    std::unique_ptr<LeftPressMonitor> grabMonitor_;
    TimerHandle grabTimer_;
    std::optional<Point> grabDown_;
    double grabDownAt_ = 0;
    bool grabbing_ = false;
    bool voiceHold_ = false;
    bool flying_ = false;
    ThrowMeter throw_;
    Point vel_;
    Point pos_;
    double lastTick_ = 0;
    double flightStart_ = 0;
    struct Landing {
        std::vector<std::pair<quint32, CatGround>> grounds;
        CatGround floor;
        Rect screen;
    };
    std::optional<Landing> landing_;
    double lastGrabEnd_ = -10;
};
