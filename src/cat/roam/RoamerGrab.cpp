// Grabbing the cat: a click, a hold for the voice, or a carry that ends at
// home or in a throw, which the roamer flies under gravity until the cat
// lands on a window's top or the bottom of the screen.

#include "cat/roam/Roamer.h"

#include "platform/input/InputMonitor.h"
#include "platform/log/DebugLog.h"
#include "shell/CatSettings.h"
#include "shell/NotchPanel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double tickInterval = 1.0 / 60;
constexpr double tickTolerance = 0.002;
// The cat hangs this far below the pointer.
constexpr double hangBelow = 44;
// The hit test: beside the cat, and the band above its feet at home and out.
constexpr double catReach = 20;
constexpr double homeHeight = 34;
constexpr double outLow = 1;
constexpr double outHigh = 37;
// Farther than this the press is a drag; held still this long, a hold.
constexpr double dragDistance = 6;
constexpr double holdTime = 0.45;
// Let go this close around the notch panel, the cat is home.
constexpr double homeMarginX = 30;
constexpr double homeMarginY = 40;
// The throw's top speed.
constexpr double topSpeed = 2800;
// The flight: gravity, the longest step, the walls and their bounce, the
// ceiling and its bounce, how high into the notch the cat reaches, a hard
// landing's speed and the longest flight.
constexpr double gravity = 2600;
constexpr double longestStep = 0.05;
constexpr double wallInset = 24;
constexpr double wallBounce = 0.5;
constexpr double ceilingDrop = 90;
constexpr double ceilingBounce = 0.3;
constexpr double notchReach = 40;
constexpr double hardSpeed = 1500;
constexpr double longestFlight = 5;
// The floor's ground keeps this far from the screen's sides.
constexpr double floorInset = 30;

} // namespace

bool Roamer::mouseDown(Point p)
{
    if (!running_ || grabbing_ || flying_ || brain_.isPaused() || brain_.hidden())
        return false;
    if (!CatSettings::on(CatSettings::Flag::grab) && !CatSettings::voice())
        return false;
    if (!overCat(p))
        return false;
    // The yarn ball answers first.
    if (overBall && overBall(p))
        return false;
    grabDown_ = p;
    grabDownAt_ = now();
    voiceHold_ = false;
    grabTimer_ = timer(tickInterval, true, tickTolerance, [this] { grabTick(); });
    // The press goes on to the window under it: a click there is still a click.
    return false;
}

bool Roamer::overCat(Point p) const
{
    if (brain_.place() == CatPlace::home) {
        if (!home_)
            return false;
        const Rect h = home_->frame();
        return p.y >= h.minY() && p.y <= h.minY() + homeHeight && std::abs(p.x - h.minX() - brain_.x()) <= catReach;
    }
    if (brain_.hopPoint())
        return false;
    const Rect r = panel_->frame();
    return std::abs(p.x - r.midX()) <= catReach && p.y >= r.minY() + outLow && p.y <= r.minY() + outHigh;
}

void Roamer::grabTick()
{
    if (flying_) {
        flyTick(now());
        return;
    }
    const Point p = services_.input.pointerLocation();
    const bool down = services_.input.pressedButtons().testFlag(Qt::LeftButton);
    if (voiceHold_) {
        if (down)
            return;
        voiceHold_ = false;
        lastGrabEnd_ = now();
        stopGrab();
        if (onVoiceHold)
            onVoiceHold(false);
        return;
    }
    if (!grabbing_) {
        if (!down) {
            const bool out = brain_.place() == CatPlace::out;
            stopGrab();
            if (out && onClick)
                onClick();
            return;
        }
        if (!grabDown_) {
            stopGrab();
            return;
        }
        if (std::hypot(p.x - grabDown_->x, p.y - grabDown_->y) > dragDistance) {
            if (!CatSettings::on(CatSettings::Flag::grab)) {
                stopGrab();
                return;
            }
            startCarry(p);
        } else {
            if (CatSettings::voice() && now() - grabDownAt_ >= holdTime) {
                voiceHold_ = true;
                DebugLog::write("roam", "держат кота — слушаю");
                if (onVoiceHold)
                    onVoiceHold(true);
            }
            return;
        }
    }
    if (brain_.outing() != Outing::carried) {
        stopGrab();
        return;
    }
    const double t = now();
    throw_.add(p, t);
    brain_.carry({p.x, p.y - hangBelow}, false);
    if (down)
        return;
    if (home_ && home_->frame().insetBy(-homeMarginX, -homeMarginY).contains(p))
        goHome();
    else
        release(t, p);
}

void Roamer::startCarry(Point p)
{
    stopWindowPoll();
    mode_ = RoamMode::carry;
    windowID_.reset();
    pendingID_.reset();
    current_.reset();
    shoveWindow_.reset();
    grabbing_ = true;
    throw_.clear();
    DebugLog::write("roam", "схватили кота");
    brain_.grab({p.x, p.y - hangBelow});
}

void Roamer::goHome()
{
    if (!home_)
        return;
    const double x = (grabbing_ ? services_.input.pointerLocation().x : pos_.x) - home_->frame().minX();
    stopGrab();
    DebugLog::write("roam", "принесли домой");
    brain_.dropHome(x);
}

void Roamer::release(double t, Point p)
{
    grabbing_ = false;
    lastGrabEnd_ = t;
    const Point v = throw_.velocity(topSpeed);
    const std::optional<ScreenInfo> screen = homeScreen();
    if (!screen) {
        stopGrab();
        brain_.roamComeHome();
        return;
    }
    const Rect& s = screen->frame;
    Landing terrain;
    // Without a window manager the list is empty: the cat lands on the floor.
    const WindowTops::Snapshot shot = snapshot(s);
    for (const WindowTops::Win& w : shot.windows)
        if (WindowTops::bigEnough(w.frame))
            if (const std::optional<CatGround> g = ground(w.id, shot, s))
                terrain.grounds.emplace_back(w.id, *g);
    terrain.floor = CatGround{{s.minX(), screen->visibleFrame.minY()}, floorInset, s.width - floorInset, 0};
    terrain.screen = s;
    landing_ = std::move(terrain);
    vel_ = v;
    pos_ = {p.x, p.y - hangBelow};
    lastTick_ = flightStart_ = t;
    flying_ = true;
    DebugLog::write("roam", "бросили, скорость", int(v.x), int(v.y));
    brain_.carry(pos_, true);
}

void Roamer::flyTick(double t)
{
    if (!landing_ || brain_.outing() != Outing::carried) {
        stopGrab();
        return;
    }
    const double dt = std::min(t - lastTick_, longestStep);
    lastTick_ = t;
    const Rect& s = landing_->screen;
    vel_.y -= gravity * dt;
    double x = pos_.x + vel_.x * dt;
    if (x < s.minX() + wallInset) {
        x = s.minX() + wallInset;
        vel_.x = std::abs(vel_.x) * wallBounce;
    } else if (x > s.maxX() - wallInset) {
        x = s.maxX() - wallInset;
        vel_.x = -std::abs(vel_.x) * wallBounce;
    }
    double y = pos_.y + vel_.y * dt;
    if (home_ && vel_.y > 0) {
        const Rect h = home_->frame();
        if (x >= h.minX() && x <= h.maxX() && y + notchReach >= h.minY()) {
            pos_ = {x, y};
            goHome();
            return;
        }
    }
    if (y > s.maxY() - ceilingDrop) {
        y = s.maxY() - ceilingDrop;
        vel_.y = -std::abs(vel_.y) * ceilingBounce;
    }
    if (vel_.y < 0) {
        // The highest top crossed this step; the front one of equals.
        const std::pair<quint32, CatGround>* best = nullptr;
        for (const auto& entry : landing_->grounds) {
            const CatGround& g = entry.second;
            if (pos_.y >= g.origin.y && g.origin.y >= y && x - g.origin.x >= g.minX && x - g.origin.x <= g.maxX &&
                (!best || g.origin.y > best->second.origin.y))
                best = &entry;
        }
        if (best) {
            pos_ = {x, best->second.origin.y};
            land(best->second, best->first);
            return;
        }
        if (y <= landing_->floor.origin.y) {
            pos_ = {x, landing_->floor.origin.y};
            land(landing_->floor, std::nullopt);
            return;
        }
    }
    pos_ = {x, y};
    if (t - flightStart_ > longestFlight) {
        land(landing_->floor, std::nullopt);
        return;
    }
    brain_.carry(pos_, true);
}

void Roamer::land(const CatGround& ground, std::optional<quint32> window)
{
    const bool hard = vel_.y < -hardSpeed;
    const CatGround g = ground;
    stopGrab();
    DebugLog::write("roam", "приземлился", window ? QStringLiteral("на окно %1").arg(*window) : QStringLiteral("внизу"),
                    hard ? QStringLiteral("с размаху") : QString());
    if (window) {
        setWindow(RoamMode::walk, *window, g);
        startWindowPoll();
        scheduleHop();
    } else {
        windowID_.reset();
        current_ = g;
    }
    brain_.landThrown(g, pos_.x - g.origin.x, hard, window.has_value());
    onWindow_ = window.has_value();
}

void Roamer::stopGrab()
{
    grabTimer_.cancel();
    grabDown_.reset();
    if (grabbing_ || flying_)
        lastGrabEnd_ = now();
    grabbing_ = false;
    flying_ = false;
    landing_.reset();
    throw_.clear();
}
