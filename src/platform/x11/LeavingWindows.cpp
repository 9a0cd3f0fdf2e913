#include "platform/x11/LeavingWindows.h"

#include "platform/core/MainThread.h"
#include "platform/log/DebugLog.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Windows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

#include <xcb/damage.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

// The root's children that hold `windows`: the window manager's frames, or
// the windows themselves where they have none (override-redirect). Asked
// all at once, a round trip for each level of frames.
std::vector<xcb_window_t> topLevels(xcb_connection_t* c, const std::vector<xcb_window_t>& windows)
{
    std::vector<xcb_window_t> tops = windows;
    std::vector<bool> done(windows.size(), false);
    while (std::find(done.begin(), done.end(), false) != done.end()) {
        std::vector<std::optional<xcb_query_tree_cookie_t>> asked(tops.size());
        for (std::size_t i = 0; i < tops.size(); ++i)
            if (!done[i])
                asked[i] = xcb_query_tree(c, tops[i]);
        for (std::size_t i = 0; i < tops.size(); ++i) {
            if (!asked[i])
                continue;
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, *asked[i], nullptr);
            if (!tree || tree->parent == XCB_WINDOW_NONE || tree->parent == tree->root)
                done[i] = true;
            else
                tops[i] = tree->parent;
            std::free(tree);
        }
    }
    return tops;
}

bool compositorRuns(xcb_connection_t* c)
{
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, X11::compositorSelection()), nullptr);
    const bool runs = reply && reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    return runs;
}

} // namespace

LeavingWindows::LeavingWindows(Scheduler& scheduler) : scheduler_(scheduler)
{
    xcb_connection_t* c = X11::connection();
    // Without a compositor the server paints what lay under a window the
    // moment the window goes. With one, the compositor paints the screen
    // itself: on the root, as Damage counts what is drawn on windows over it.
    if (c && compositorRuns(c) && X11::damageReady(c)) {
        damageNotify_ =
            std::uint8_t(xcb_get_extension_data(c, &xcb_damage_id)->first_event + XCB_DAMAGE_NOTIFY);
        damage_ = xcb_generate_id(c);
        const xcb_void_cookie_t made =
            xcb_damage_create(c, damage_, X11::rootWindow(), XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        damageMade_ = std::uint16_t(made.sequence);
    }
    // Ours on the screen: shown, or hidden here a moment ago and on it
    // still, or in a frame the window manager has not taken off yet.
    std::vector<QWindow*> windows;
    std::vector<xcb_window_t> ids;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (c && window->handle()) {
            windows.push_back(window);
            ids.push_back(xcb_window_t(window->winId()));
        } else if (window->isExposed()) {
            follow(*window, XCB_WINDOW_NONE);
        }
    }
    if (!c)
        return;
    const std::vector<xcb_window_t> tops = topLevels(c, ids);
    std::vector<std::optional<xcb_get_window_attributes_cookie_t>> asked(tops.size());
    for (std::size_t i = 0; i < tops.size(); ++i)
        if (tops[i] != ids[i])
            asked[i] = xcb_get_window_attributes(c, tops[i]);
    struct Frame {
        std::size_t followed;
        xcb_get_window_attributes_cookie_t stillShown;
        xcb_get_geometry_cookie_t geometry;
    };
    std::vector<Frame> frames;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        xcb_generic_error_t* error = nullptr;
        xcb_get_window_attributes_reply_t* attributes =
            asked[i] ? xcb_get_window_attributes_reply(c, *asked[i], &error) : nullptr;
        std::free(error);
        const bool framed = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        const std::uint32_t mask = attributes ? attributes->your_event_mask : 0;
        std::free(attributes);
        if (!framed && !windows[i]->isExposed())
            continue;
        Followed& followed = follow(*windows[i], ids[i]);
        if (!framed)
            continue;
        // Its unmap and destruction heard from now on, in order with the
        // painting; asked again after that, as it may have gone meanwhile.
        followed.frame = tops[i];
        followed.framed = true;
        followed.frameMask = mask;
        X11::setEventMask(c, tops[i], mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        frames.push_back(
            {followed_.size() - 1, xcb_get_window_attributes(c, tops[i]), xcb_get_geometry(c, tops[i])});
    }
    for (const Frame& frame : frames) {
        Followed& followed = followed_[frame.followed];
        xcb_generic_error_t* error = nullptr;
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, frame.stillShown, &error);
        std::free(error);
        followed.framed = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        error = nullptr;
        if (xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, frame.geometry, &error)) {
            followed.area |= QRect(geometry->x, geometry->y, geometry->width + 2 * geometry->border_width,
                                   geometry->height + 2 * geometry->border_width);
            std::free(geometry);
        }
        std::free(error);
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
}

LeavingWindows::Followed& LeavingWindows::follow(QWindow& window, xcb_window_t id)
{
    Followed& followed = followed_.emplace_back();
    followed.window = &window;
    followed.id = id;
    // Where Qt last had it, in X pixels.
    const QRect frame = window.frameGeometry();
    followed.area =
        QRect(X11::nativePoint(frame.topLeft()), (QSizeF(frame.size()) * window.devicePixelRatio()).toSize());
    window.installEventFilter(this);
    connect(&window, &QObject::destroyed, this, [this] { check(); }, Qt::QueuedConnection);
    return followed;
}

LeavingWindows::~LeavingWindows()
{
    stop();
}

void LeavingWindows::stop()
{
    paintLimit_.cancel();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
    xcb_connection_t* c = X11::connection();
    for (const Followed& followed : followed_) {
        if (followed.window)
            followed.window->removeEventFilter(this);
        if (c && followed.frame != XCB_WINDOW_NONE)
            X11::setEventMask(c, followed.frame, followed.frameMask);
    }
    followed_.clear();
    if (c && damage_)
        xcb_damage_destroy(c, damage_);
    damage_ = 0;
    if (c)
        xcb_flush(c);
}

void LeavingWindows::whenGone(std::function<void()> then)
{
    then_ = std::move(then);
    check(true);
}

bool LeavingWindows::eventFilter(QObject* watched, QEvent* event)
{
    // Qt has taken in the window's new exposure by the time its event comes.
    if (event->type() == QEvent::Expose || event->type() == QEvent::Show || event->type() == QEvent::Hide)
        check();
    return QObject::eventFilter(watched, event);
}

bool LeavingWindows::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & ~0x80;
    if (damage_ && type == damageNotify_) {
        const auto* notify = static_cast<const xcb_damage_notify_event_t*>(message);
        // The whole root is said damaged as the damage is made: no painting.
        if (notify->damage != damage_ || notify->sequence == damageMade_)
            return false;
        const QRect area(notify->area.x, notify->area.y, notify->area.width, notify->area.height);
        for (Followed& followed : followed_)
            if (followed.window && !followed.window->isVisible())
                followed.painted += area & followed.area;
    } else if (type == XCB_UNMAP_NOTIFY || type == XCB_DESTROY_NOTIFY) {
        const xcb_window_t gone = type == XCB_UNMAP_NOTIFY
                                      ? static_cast<const xcb_unmap_notify_event_t*>(message)->window
                                      : static_cast<const xcb_destroy_notify_event_t*>(message)->window;
        for (Followed& followed : followed_) {
            if (gone != followed.id && gone != followed.frame)
                continue;
            if (gone == followed.frame)
                followed.framed = false;
            // What was painted before it went may have been the window.
            followed.painted = QRegion();
        }
    } else {
        return false;
    }
    check();
    return false;
}

void LeavingWindows::check(bool atOnce)
{
    if (!then_)
        return;
    bool onScreen = false;
    bool unpainted = false;
    for (const Followed& followed : followed_) {
        // Shown again or gone with its window: not leaving.
        if (!followed.window || followed.window->isVisible())
            continue;
        if (followed.window->isExposed() || followed.framed)
            onScreen = true;
        else if (damage_ && !paintGivenUp_ && !(QRegion(followed.area) - followed.painted).isEmpty())
            unpainted = true;
    }
    if (onScreen || unpainted) {
        // Off the screen, only not painted over yet: a compositor that
        // painted before it could be heard, or paints nothing, is not
        // waited for long.
        if (!onScreen && !paintLimit_.isActive())
            paintLimit_ = scheduler_.after(paintSeconds, [this] {
                DebugLog::write("screen", "композитор не перерисовал место закрытого окна за", paintSeconds,
                                "с — снимок экрана как есть");
                paintGivenUp_ = true;
                check();
            });
        return;
    }
    stop();
    if (atOnce)
        return std::exchange(then_, nullptr)();
    // Out of the event being delivered.
    MainThread::post(this, std::exchange(then_, nullptr));
}
