#pragma once

#include <vector>

class QWindow;

// The stacking order of our own panels, lowest first. On X11 every overlay
// sits in the window manager's "above" layer; among our windows a higher
// level is stacked over a lower one.
namespace WindowLevel {
inline constexpr int lowered = 3;  // desktop effects that stay under the other panels
inline constexpr int floating = 26; // speech bubble, shelf panel
inline constexpr int notch = 27;    // the notch panel and the overlays built like it
inline constexpr int raised = 28;   // an effect that must cover the notch panel
inline constexpr int game = 29;     // the full-screen game panel
} // namespace WindowLevel

// Overlay panels on X11: on every desktop, outside the task bar, the pager
// and the window switcher, stacked among themselves by level, and letting
// clicks through to the windows below when asked. Off X11 (the offscreen
// platform of the tests) only the level and the click-through choice are kept
// on the window, so callers behave the same.
namespace OverlayWindow {

// Call before each show of an overlay: a window that was hidden has lost
// the states that keep it on every desktop and out of the task bar.
void prepareToShow(QWindow& window);

// 0 for a window that is no overlay.
int level(const QWindow& window);
void setLevel(QWindow& window, int level);

// An empty input shape on the window as it is, so nothing needs re-creating.
void setClickThrough(QWindow& window, bool through);
bool isClickThrough(const QWindow& window);

// The visible overlays from the bottom up: by level, and within a level in
// the order they were made.
std::vector<QWindow*> stackingOrder();
// Stacks every visible overlay that way. Call after showing one.
void restack();

} // namespace OverlayWindow
