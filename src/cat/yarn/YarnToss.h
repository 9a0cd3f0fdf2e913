#pragma once

#include "cat/cursor/ThrowMeter.h"
#include "platform/core/Geometry.h"
#include "platform/core/NamedEnum.h"
#include "platform/desktop/Screens.h"
#include "platform/time/Scheduler.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class BallView;
class CatBrain;
class Clock;
class InputMonitor;
class LeftPressMonitor;
class NotchPanel;
class Random;
class WindowList;

// Where the yarn ball is: in the notch strip (or no ball at all), dragged by
// the user, flying, rolling or lying on the desktop, or in the cat's mouth.
NAMED_ENUM(BallState, home, held, flying, rolling, resting, fetched)

// The yarn ball taken out of the notch: the user drags it out of the strip
// and throws it; it flies under gravity in a small panel of its own, bounces
// off the screen's sides and ceiling, lands on a window's top or the screen's
// bottom, rolls to a stop and lies there until the cat fetches it. Thrown
// back into the notch it drops into the strip. A click on the lying ball
// kicks it up; a click on the ball in the strip makes the cat play.
// Main thread only; its timers and the brain's hooks die with it.
class YarnToss : public QObject {
    Q_OBJECT
public:
    struct Services {
        Clock& clock;
        Scheduler& scheduler;
        Random& random;
        Screens& screens;
        WindowList& windows;
        InputMonitor& input;
    };

    // Builds the ball's panel and takes the brain's three ball hooks; starts
    // nothing. `home` is the notch panel, held weakly.
    YarnToss(CatBrain& brain, NotchPanel* home, Services services, QObject* parent = nullptr);
    ~YarnToss() override;

    // Watches our windows' left presses, and brings a ball that was on the
    // desktop when it stopped back into play: a lying ball is checked on
    // again, a flying, rolling or dragged one takes off afresh where it was.
    // Starting a running toss changes nothing.
    void start();
    // Stops watching and every timer; a ball on the desktop is hidden where
    // it is and keeps its state.
    void stop();
    bool running() const { return monitor_ != nullptr; }
    // Whether a screen point hits the ball: lying or rolling on the desktop,
    // or in the notch strip. A flying or dragged ball cannot be caught.
    bool isOver(Point p) const;

    BallState state() const { return state_; }
    // The ball's bottom centre on the screen.
    Point position() const { return pos_; }
    // Points per second.
    Point velocity() const { return vel_; }
    // The ball's own 16-point panel.
    NotchPanel& panel() const { return *panel_; }

private:
    struct Surface {
        // The window it lies on; none for the screen's bottom.
        std::optional<quint32> id;
        Rect frame;
        friend bool operator==(const Surface&, const Surface&) = default;
    };

    bool mouseDown(Point p);
    bool ballInStrip() const;
    // The yarn was switched off or the coat became a dragon; or, for a ball
    // out of the strip, the brain no longer counts it as away (the yarn went
    // off and on again).
    bool lost() const;
    double now() const;
    void startTick();
    void step();
    void grab(Point p);
    void release(Point p);
    void takeOff();
    void fly(double dt);
    void roll(double dt);
    // Keeps x off the screen's sides, bouncing the ball back.
    void bounceOffWalls(double& x);
    std::optional<Surface> landing(double x, double y) const;
    void rest();
    void check();
    void backHome(double x, double kick);
    void lose();
    void picked();
    bool pickable() const;
    void cameHome();
    std::vector<Surface> windowList(const Rect& on) const;
    // The screen of the notch panel.
    std::optional<ScreenInfo> homeScreen() const;
    // The panel placed at the ball, and shown in front.
    void follow();
    void hide();
    void spin(double travel);
    void stopTimers();

    CatBrain& brain_;
    QPointer<NotchPanel> home_;
    Services services_;
    std::unique_ptr<NotchPanel> panel_;
    BallView* view_ = nullptr;
    std::unique_ptr<LeftPressMonitor> monitor_;
    TimerHandle tick_;
    TimerHandle poll_;

    BallState state_ = BallState::home;
    Point pos_;
    Point vel_;
    double lastTick_ = 0;
    ThrowMeter throw_;
    std::optional<Point> downAt_;
    std::optional<Surface> surface_;
    Rect screen_;
    double floorY_ = 0;
    std::vector<Surface> windows_;
    double spinDistance_ = 0;
    double restSince_ = 0;
};
