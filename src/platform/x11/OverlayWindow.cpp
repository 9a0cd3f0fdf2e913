/*
 * Keeps an overlay's level and click-through choice as dynamic properties on its QWindow, so no
 * list of overlays is held here. A level takes effect through raise calls over the visible
 * windows, worked out afresh on each restack. Click-through takes effect as an XFixes input shape,
 * sent when the choice is made and again by an event filter that reads the property back when the
 * window becomes exposed. The desktop states are written straight to the X server, apart from
 * both.
 */
#include "platform/x11/OverlayWindow.h"

#include "platform/x11/X11Connection.h"

#include <QEvent>
#include <QGuiApplication>
#include <QVariant>
#include <QWindow>

#include <xcb/xfixes.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

const char* const levelProperty = "kestrovaWindowLevel";
const char* const clickThroughProperty = "kestrovaClickThrough";

void addMissingStates(xcb_connection_t* c, xcb_window_t window)
{
    const xcb_atom_t stateAtom = X11::atom("_NET_WM_STATE");
    std::vector<xcb_atom_t> states;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, stateAtom, XCB_ATOM_ATOM, 0, 64), nullptr);
    // An absent property comes back with format 0 and a failed request with no reply; either way
    // the list starts empty and all three states are added.
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        states.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    // Only additions change the size, so comparing it tells whether a write is needed: a list
    // holding just the sticky state grows from 1 to 3 and is written, a complete one is left
    // alone.
    const std::size_t before = states.size();
    for (const char* name : {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        if (const xcb_atom_t atom = X11::atom(name); std::find(states.begin(), states.end(), atom) == states.end())
            states.push_back(atom);
    // The window manager reads the states when the window is mapped; Qt adds
    // its own to the list then.
    if (states.size() != before)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, stateAtom, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                            states.data());
    const uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, X11::atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
}

void applyInputShape(QWindow& window, bool through)
{
    xcb_connection_t* c = X11::connection();
    if (!c || !X11::xfixesReady(c))
        return;
    xcb_xfixes_region_t region = XCB_XFIXES_REGION_NONE;
    if (through) {
        region = xcb_generate_id(c);
        xcb_xfixes_create_region(c, region, 0, nullptr);
    }
    // No region gives the input shape back to the window's full extent.
    xcb_xfixes_set_window_shape_region(c, xcb_window_t(window.winId()), XCB_SHAPE_SK_INPUT, 0, 0, region);
    // The server has already applied the region to the window's shape, which does not depend on
    // the region's id afterwards.
    if (region != XCB_XFIXES_REGION_NONE)
        xcb_xfixes_destroy_region(c, region);
    xcb_flush(c);
}

// A window manager frames a window when it maps it and gives the frame the
// input shape the window has then; a shape set before that is not seen, so it
// is sent again once the window shows.
class InputShapeKeeper final : public QObject {
public:
    explicit InputShapeKeeper(QWindow& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            // Only the change from hidden to exposed sends the shape; repeated exposes while shown
            // send nothing. Hiding sets the flag back to false, so the next show sends it again.
            const bool exposed = window_.isExposed();
            if (exposed && !wasExposed_ && OverlayWindow::isClickThrough(window_))
                applyInputShape(window_, true);
            wasExposed_ = exposed;
        }
        return false;
    }

private:
    QWindow& window_;
    bool wasExposed_ = false;
};

} // namespace

void OverlayWindow::prepareToShow(QWindow& window)
{
    xcb_connection_t* c = X11::connection();
    if (!c)
        return;
    addMissingStates(c, xcb_window_t(window.winId()));
    xcb_flush(c);
}

int OverlayWindow::level(const QWindow& window) { return window.property(levelProperty).toInt(); }

void OverlayWindow::setLevel(QWindow& window, int level)
{
    if (OverlayWindow::level(window) == level)
        return;
    window.setProperty(levelProperty, level);
    restack();
}

void OverlayWindow::setClickThrough(QWindow& window, bool through)
{
    if (!window.findChild<InputShapeKeeper*>(QString(), Qt::FindDirectChildrenOnly))
        new InputShapeKeeper(window);
    // Stored before the shape is sent, and also when there is no X connection: isClickThrough and
    // later exposes go by this property.
    window.setProperty(clickThroughProperty, through);
    applyInputShape(window, through);
}

bool OverlayWindow::isClickThrough(const QWindow& window) { return window.property(clickThroughProperty).toBool(); }

std::vector<QWindow*> OverlayWindow::stackingOrder()
{
    // Qt lists its windows in the order they were made.
    std::vector<QWindow*> overlays;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && level(*window) > 0)
            overlays.push_back(window);
    // Stability keeps creation order within a level: windows made with levels 27, 26, 27 come out
    // as 26, then the first 27, then the second.
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](const QWindow* a, const QWindow* b) { return level(*a) < level(*b); });
    return overlays;
}

void OverlayWindow::restack()
{
    // Each raise puts its window over those raised before it, so going from the bottom up leaves
    // the highest level on top.
    for (QWindow* window : stackingOrder())
        window->raise();
}
