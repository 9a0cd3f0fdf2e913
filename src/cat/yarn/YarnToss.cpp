#include "cat/yarn/YarnToss.h"

#include "cat/brain/CatBrain.h"
#include "cat/sprites/Wardrobe.h"
#include "cat/yarn/BallView.h"
#include "platform/core/Random.h"
#include "platform/desktop/WindowList.h"
#include "platform/input/InputMonitor.h"
#include "platform/input/LeftPressMonitor.h"
#include "platform/log/DebugLog.h"
#include "platform/time/Clock.h"
#include "platform/x11/OverlayWindow.h"
#include "shell/NotchPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The physics tick and the check on a lying ball, in seconds.
constexpr double tickInterval = 1.0 / 60;
constexpr double tickTolerance = 0.002;
constexpr double longestTick = 0.05;
constexpr double pollInterval = 0.5;
constexpr double pollTolerance = 0.1;

// The ball's panel, and where its bottom centre sits under the pointer.
constexpr double panelSize = 16;
constexpr double grip = 8;
// The hit test: around the lying ball, and around the ball in the strip.
constexpr double hitMargin = 4;
constexpr double stripReach = 10;
constexpr double stripBallHeight = 9;

// A press moved farther than this is a drag; otherwise a click.
constexpr double dragDistance = 4;
// A throw's top speed.
constexpr double topSpeed = 3000;
// Released this close to the notch panel the ball goes home, rolling on by
// this share of its speed, at most this far; flying in, the same by these.
constexpr double notchMargin = 6;
constexpr double throwRollOn = 0.12;
constexpr double throwRollMax = 120;
constexpr double flyInRollOn = 0.08;
constexpr double flyInRollMax = 80;
// A click kicks the lying ball up, at most this fast to either side.
constexpr double kickUp = 520;
constexpr int kickSide = 160;

// Points per second squared, and the screen's walls and ceiling.
constexpr double gravity = 2200;
constexpr double wallInset = 8;
constexpr double wallBounce = 0.6;
constexpr double ceilingDrop = 46;
constexpr double ceilingBounce = 0.3;
// Window tops: their outer ends, and those this close to the screen's top,
// are not landed on.
constexpr double edgeMargin = 6;
constexpr double topMargin = 40;
// A landing faster than this bounces, keeping these shares of its speed.
constexpr double bounceSpeed = 260;
constexpr double bounceUp = 0.45;
constexpr double bounceOn = 0.85;
// Rolling slows by this many points per second each second.
constexpr double friction = 700;
// The colours swap after this much travel.
constexpr double spinStep = 6;
constexpr double spinOfFall = 0.3;

// Windows the ball can lie on.
constexpr double smallestWidth = 80;
constexpr double smallestHeight = 40;
constexpr double faintest = 0.1;

// The cat is sent after this much rest; it picks the ball up from this close.
constexpr double restBeforeFetch = 1;
constexpr double pickReachX = 40;
constexpr double pickReachY = 30;
// The cat's ground on the screen's bottom keeps this far from its sides, and
// on a window this far from its ends.
constexpr double floorInset = 12;
constexpr double windowInset = 8;

constexpr double never = std::numeric_limits<double>::infinity();

} // namespace

YarnToss::YarnToss(CatBrain& brain, NotchPanel* home, Services services, QObject* parent)
    : QObject(parent)
    , brain_(brain)
    , home_(home)
    , services_(services)
    , panel_(std::make_unique<NotchPanel>(Rect{0, 0, panelSize, panelSize}))
    , view_(new BallView)
{
    panel_->setLevel(WindowLevel::notch);
    panel_->setIgnoresMouseEvents(false);
    panel_->setContentView(view_);
    QPointer<YarnToss> self(this);
    brain_.onBallPicked = [self] {
        if (self)
            self->picked();
    };
    brain_.ballPickable = [self] { return self && self->pickable(); };
    brain_.onBallHome = [self] {
        if (self)
            self->cameHome();
    };
}

YarnToss::~YarnToss() = default;

double YarnToss::now() const
{
    return services_.clock.uptime();
}

void YarnToss::start()
{
    if (running())
        return;
    monitor_ = std::make_unique<LeftPressMonitor>([this](Point p) { return mouseDown(p); });
    switch (state_) {
    case BallState::resting:
        follow();
        poll_ = services_.scheduler.every(
            pollInterval, [this] { check(); }, pollTolerance);
        break;
    case BallState::held:
        // The hands that held it are gone: it drops from where it was.
        vel_ = {};
        [[fallthrough]];
    case BallState::flying:
    case BallState::rolling:
        takeOff();
        break;
    case BallState::home:
    case BallState::fetched:
        break;
    }
}

void YarnToss::stop()
{
    monitor_.reset();
    stopTimers();
    // The press, if any, is lost with the monitor.
    downAt_.reset();
    if (state_ != BallState::home && state_ != BallState::fetched)
        hide();
}

bool YarnToss::ballInStrip() const
{
    // A ball the cat carried is gone once the yarn was switched off under
    // it; whatever lies in the strip now is a ball of its own.
    return state_ == BallState::home || (state_ == BallState::fetched && !brain_.carryingBall());
}

bool YarnToss::lost() const
{
    const bool out = state_ != BallState::home && state_ != BallState::fetched;
    return !brain_.pickedYarn() || isDragon(brain_.skin()) || (out && !brain_.ballAway());
}

bool YarnToss::isOver(Point p) const
{
    if (state_ == BallState::rolling || state_ == BallState::resting) {
        // Hidden, it is not there to be hit.
        return panel_->isVisible() && panel_->frame().insetBy(-hitMargin, -hitMargin).contains(p);
    }
    if (!ballInStrip())
        return false;
    const std::optional<double> ballX = brain_.ballX();
    if (!home_ || !home_->isVisible() || home_->windowOpacity() <= 0 || !ballX)
        return false;
    const Rect notch = home_->frame();
    return std::abs(p.x - (*ballX + notch.minX())) <= stripReach &&
           std::abs(p.y - (notch.minY() + stripBallHeight)) <= stripReach;
}

bool YarnToss::mouseDown(Point p)
{
    if (!brain_.pickedYarn() || isDragon(brain_.skin()))
        return false;
    if (state_ == BallState::fetched && ballInStrip())
        state_ = BallState::home;
    if (!isOver(p))
        return false;
    downAt_ = p;
    throw_.clear();
    throw_.add(p, now());
    startTick();
    return true;
}

void YarnToss::startTick()
{
    if (tick_.isActive())
        return;
    lastTick_ = now();
    tick_ = services_.scheduler.every(
        tickInterval, [this] { step(); }, tickTolerance);
}

void YarnToss::step()
{
    const double dt = std::min(now() - lastTick_, longestTick);
    lastTick_ = now();
    if (lost()) {
        lose();
        return;
    }
    const Point m = services_.input.pointerLocation();
    const bool down = services_.input.pressedButtons().testFlag(Qt::LeftButton);

    if (downAt_ && state_ != BallState::held) {
        if (down) {
            if (std::hypot(m.x - downAt_->x, m.y - downAt_->y) <= dragDistance)
                return; // still a press: the ball waits
            grab(m);
        } else {
            // A click.
            downAt_.reset();
            if (state_ == BallState::resting) {
                vel_ = {double(services_.random.integer(-kickSide, kickSide)), kickUp};
                takeOff();
            } else if (state_ == BallState::home) {
                brain_.send(CatEvent::plain(CatEventKind::play));
            }
            if (state_ != BallState::flying && state_ != BallState::rolling && state_ != BallState::held &&
                state_ != BallState::fetched) {
                tick_.cancel();
                return;
            }
        }
    }

    if (state_ == BallState::held) {
        throw_.add(m, now());
        pos_ = {m.x, m.y - grip};
        follow();
        if (!down) {
            downAt_.reset();
            release(m);
        }
    } else if (state_ == BallState::rolling) {
        roll(dt);
    } else if (state_ == BallState::flying) {
        fly(dt);
    } else {
        tick_.cancel();
    }
}

void YarnToss::grab(Point p)
{
    if (state_ == BallState::home)
        brain_.takeBall();
    brain_.cancelFetch();
    poll_.cancel();
    state_ = BallState::held;
    surface_.reset();
    pos_ = {p.x, p.y - grip};
    DebugLog::write("yarn", "схватили клубок");
    follow();
}

void YarnToss::release(Point p)
{
    vel_ = throw_.velocity(topSpeed);
    throw_.clear();

    if (home_ && home_->frame().insetBy(-notchMargin, -notchMargin).contains(p)) {
        DebugLog::write("yarn", "клубок брошен в язычок");
        const double x = p.x - home_->frame().minX();
        backHome(x, x + std::clamp(throwRollOn * vel_.x, -throwRollMax, throwRollMax));
        return;
    }
    DebugLog::write("yarn", "бросили клубок, скорость", int(vel_.x), int(vel_.y));
    takeOff();
}

std::optional<ScreenInfo> YarnToss::homeScreen() const
{
    if (!home_)
        return std::nullopt;
    const Rect notch = home_->frame();
    const QList<ScreenInfo> screens = services_.screens.screens();
    for (const ScreenInfo& screen : screens)
        if (screen.frame.contains({notch.midX(), notch.midY()}))
            return screen;
    for (const ScreenInfo& screen : screens)
        if (screen.frame.intersects(notch))
            return screen;
    return std::nullopt;
}

void YarnToss::takeOff()
{
    const std::optional<ScreenInfo> screen = homeScreen();
    if (!screen) {
        lose();
        return;
    }
    poll_.cancel();
    screen_ = screen->frame;
    floorY_ = screen->visibleFrame.minY();
    windows_ = windowList(screen_);
    surface_.reset();
    state_ = BallState::flying;
    follow();
    startTick();
}

std::vector<YarnToss::Surface> YarnToss::windowList(const Rect& on) const
{
    std::vector<Surface> list;
    for (const DesktopWindow& window : services_.windows.windows()) {
        const Rect& f = window.frame;
        if (window.ordinary() && (!window.alpha || *window.alpha > faintest) && f.width >= smallestWidth &&
            f.height >= smallestHeight && f.intersects(on))
            list.push_back({window.id, f});
    }
    return list;
}

void YarnToss::bounceOffWalls(double& x)
{
    if (x < screen_.minX() + wallInset) {
        x = screen_.minX() + wallInset;
        vel_.x = std::abs(vel_.x) * wallBounce;
    } else if (x > screen_.maxX() - wallInset) {
        x = screen_.maxX() - wallInset;
        vel_.x = -std::abs(vel_.x) * wallBounce;
    }
}

void YarnToss::fly(double dt)
{
    vel_.y -= gravity * dt;
    double x = pos_.x + vel_.x * dt;
    bounceOffWalls(x);
    double y = pos_.y + vel_.y * dt;

    if (vel_.y > 0 && home_ && home_->frame().contains({x, y + grip})) {
        DebugLog::write("yarn", "клубок залетел в язычок");
        const double strip = x - home_->frame().minX();
        backHome(strip, strip + std::clamp(flyInRollOn * vel_.x, -flyInRollMax, flyInRollMax));
        return;
    }

    bool mayLand = true;
    const double ceiling = screen_.maxY() - ceilingDrop;
    if (y > ceiling) {
        y = ceiling;
        vel_.y = -std::abs(vel_.y) * ceilingBounce;
        mayLand = vel_.y != 0;
    }
    if (mayLand && vel_.y < 0) {
        if (const std::optional<Surface> surface = landing(x, y)) {
            y = surface->frame.maxY();
            if (vel_.y < -bounceSpeed) {
                vel_.x *= bounceOn;
                vel_.y = -bounceUp * vel_.y;
            } else {
                vel_.y = 0;
                surface_ = surface;
                state_ = BallState::rolling;
            }
        }
    }
    spin(std::abs(x - pos_.x) + spinOfFall * std::abs(y - pos_.y));
    pos_ = {x, y};
    follow();
}

std::optional<YarnToss::Surface> YarnToss::landing(double x, double y) const
{
    // The highest window top crossed this tick, where it shows and is not
    // too near its ends or the screen's top.
    std::optional<Surface> best;
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        const Rect& f = windows_[i].frame;
        const double top = f.maxY();
        if (pos_.y < top || top < y || x < f.minX() + edgeMargin || x > f.maxX() - edgeMargin ||
            top >= screen_.maxY() - topMargin)
            continue;
        const auto covers = [&](const Surface& front) { return front.frame.contains({x, top + 2}); };
        if (std::any_of(windows_.begin(), windows_.begin() + long(i), covers))
            continue;
        if (!best || top > best->frame.maxY())
            best = windows_[i];
    }
    if (best)
        return best;
    if (y <= floorY_)
        return Surface{std::nullopt, {screen_.minX(), screen_.minY(), screen_.width, floorY_ - screen_.minY()}};
    return std::nullopt;
}

void YarnToss::roll(double dt)
{
    if (!surface_) {
        takeOff();
        return;
    }
    const double slowing = friction * dt;
    vel_.x = std::abs(vel_.x) <= slowing ? 0 : vel_.x - std::copysign(slowing, vel_.x);
    double x = pos_.x + vel_.x * dt;
    bounceOffWalls(x);
    spin(std::abs(x - pos_.x));
    pos_.x = x;
    if (surface_->id && (pos_.x < surface_->frame.minX() || pos_.x > surface_->frame.maxX())) {
        DebugLog::write("yarn", "клубок скатился с окна");
        surface_.reset();
        state_ = BallState::flying;
        follow();
        return;
    }
    follow();
    if (vel_.x == 0)
        rest();
}

void YarnToss::rest()
{
    tick_.cancel();
    state_ = BallState::resting;
    restSince_ = now();
    if (surface_ && surface_->id)
        DebugLog::write("yarn", "клубок лежит", "на окне", *surface_->id);
    else
        DebugLog::write("yarn", "клубок лежит", "внизу");
    poll_ = services_.scheduler.every(
        pollInterval, [this] { check(); }, pollTolerance);
}

void YarnToss::check()
{
    if (state_ != BallState::resting) {
        poll_.cancel();
        return;
    }
    if (lost()) {
        lose();
        return;
    }
    if (surface_ && surface_->id) {
        const std::vector<Surface> list = windowList(screen_);
        const auto window =
            std::find_if(list.begin(), list.end(), [&](const Surface& s) { return s.id == surface_->id; });
        if (window == list.end()) {
            DebugLog::write("yarn", "окно с клубком пропало — падает");
            vel_ = {};
            takeOff();
            return;
        }
        if (window->frame != surface_->frame) {
            // The window moved or changed size: the ball goes with it.
            pos_.x += window->frame.minX() - surface_->frame.minX();
            pos_.y = window->frame.maxY();
            surface_->frame = window->frame;
            follow();
            if (pos_.x < window->frame.minX() || pos_.x > window->frame.maxX()) {
                vel_ = {};
                takeOff();
                return;
            }
        }
    }
    if (std::isinf(restSince_) && !brain_.isFetching() && !brain_.carryingBall())
        restSince_ = now(); // the fetch ended without the ball
    if (now() - restSince_ <= restBeforeFetch || !surface_)
        return;
    const Rect& f = surface_->frame;
    const CatGround ground =
        surface_->id ? CatGround{{f.minX(), f.maxY()}, std::min(f.width / 2, windowInset),
                                 std::max(f.width / 2, f.width - windowInset), 0}
                     : CatGround{{screen_.minX(), floorY_}, floorInset, screen_.width - floorInset, 0};
    if (brain_.fetchBall(ground, pos_.x - ground.origin.x)) {
        DebugLog::write("yarn", "кот бежит за клубком");
        restSince_ = never;
    }
}

void YarnToss::backHome(double x, double kick)
{
    stopTimers();
    downAt_.reset();
    hide();
    state_ = BallState::home;
    surface_.reset();
    brain_.returnBall(x, kick);
}

void YarnToss::lose()
{
    stopTimers();
    downAt_.reset();
    hide();
    state_ = BallState::home;
    // A ball lost without the yarn going (no screen to fly on) goes back
    // into the strip; otherwise the cat would have none until the yarn was
    // switched off and on.
    if (brain_.pickedYarn() && !isDragon(brain_.skin()) && brain_.ballAway())
        brain_.returnBall(brain_.home().minX);
}

bool YarnToss::pickable() const
{
    if (state_ != BallState::resting || brain_.place() != CatPlace::out)
        return false;
    const Point cat = brain_.screenPoint();
    return std::abs(cat.x - pos_.x) <= pickReachX && std::abs(cat.y - pos_.y) <= pickReachY;
}

void YarnToss::picked()
{
    stopTimers();
    downAt_.reset();
    state_ = BallState::fetched;
    hide();
    DebugLog::write("yarn", "кот схватил клубок");
}

void YarnToss::cameHome()
{
    stopTimers();
    downAt_.reset();
    hide();
    state_ = BallState::home;
    DebugLog::write("yarn", "кот принёс клубок домой");
}

void YarnToss::follow()
{
    const Rect frame{std::round(pos_.x - grip), std::round(pos_.y), panelSize, panelSize};
    if (panel_->frame() != frame)
        panel_->setFrame(frame);
    if (!panel_->isVisible())
        panel_->orderFrontRegardless();
}

void YarnToss::hide()
{
    panel_->hide();
}

void YarnToss::spin(double travel)
{
    spinDistance_ += travel;
    if (spinDistance_ < spinStep)
        return;
    spinDistance_ = 0;
    view_->setSpin(!view_->spin());
}

void YarnToss::stopTimers()
{
    tick_.cancel();
    poll_.cancel();
}
