#pragma once

#include "platform/time/Scheduler.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWindow>

#include <xcb/xcb.h>

#include <functional>
#include <vector>

// Our windows on their way off the screen, for a picture of the screen that
// must not hold them: hidden here, but still on it. Qt counts a window
// exposed until the server's unmap of it comes back; a window manager's
// frame round it (openbox frames the shelf panel) stays on the screen, the
// window's last picture in it, until the manager has seen that unmap and
// takes the frame off in its own time; and under a compositor the screen
// shows them until the compositor has painted those places again. Made
// before our windows close, it hears all of that in the order it happens:
// the frames' going, and the compositor's painting (on the root, through
// Damage) after it. The wait is for those events, and for nothing when
// nothing is leaving; only the painting is given up on after `paintSeconds`.
class LeavingWindows final : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    static constexpr double paintSeconds = 2;

    // Follows our windows on the screen from now on.
    explicit LeavingWindows(Scheduler& scheduler);
    ~LeavingWindows() override;

    // Runs `then` once none of our windows is leaving the screen: at once
    // when none is, else on the turn after the last one left; not at all
    // once this is gone. One wait at a time.
    void whenGone(std::function<void()> then);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Followed {
        QPointer<QWindow> window;
        xcb_window_t id = XCB_WINDOW_NONE;
        // The window manager's frame round it, whether that is on the
        // screen, and the frame's event mask to give back.
        xcb_window_t frame = XCB_WINDOW_NONE;
        bool framed = false;
        std::uint32_t frameMask = 0;
        // Where it was, frame and all, in X pixels of the root, and what
        // the compositor has painted of the screen since it went.
        QRect area;
        QRegion painted;
    };

    Followed& follow(QWindow& window, xcb_window_t id);
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    // `atOnce`: runs `then_` in this call when nothing is leaving.
    void check(bool atOnce = false);
    // Follows nothing more: the frames' events and the painting given back.
    void stop();

    Scheduler& scheduler_;
    std::vector<Followed> followed_;
    std::function<void()> then_;
    // The compositor's painting, while one runs.
    std::uint32_t damage_ = 0;
    std::uint8_t damageNotify_ = 0;
    std::uint16_t damageMade_ = 0; // the request that made it
    TimerHandle paintLimit_;
    bool paintGivenUp_ = false;
};
