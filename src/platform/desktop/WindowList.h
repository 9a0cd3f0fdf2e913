#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/NamedEnum.h"

#include <QList>
#include <QtGlobal>

#include <optional>

// What a window is to the window manager. Ordinary application windows are
// normal windows and dialogs; the others float above them (tool palettes,
// splashes) or belong to the desktop's panels (dock).
NAMED_ENUM(WindowType, normal, dialog, utility, toolbar, menu, splash, dock)

// One top-level window of another application, as the desktop shows it.
struct DesktopWindow {
    // The window's number, stable for its life.
    quint32 id = 0;
    // The frame the window manager draws around it included, in model coordinates.
    Rect frame;
    // The process that owns it, when known.
    std::optional<qint64> pid;
    // Its opacity from 0 to 1, when it sets one.
    std::optional<double> alpha;
    WindowType type = WindowType::normal;
    bool fullScreen = false;

    // A window of the ordinary layer that others are stacked over.
    bool ordinary() const { return type == WindowType::normal || type == WindowType::dialog; }

    friend bool operator==(const DesktopWindow&, const DesktopWindow&) = default;
};

// The other applications' windows on the current desktop. Read afresh on
// each call, which costs the window system one batch of requests.
class WindowList {
public:
    virtual ~WindowList() = default;

    // The windows shown on the current desktop, front first: minimised
    // windows, the desktop's own background windows and our own windows are
    // left out. Empty when the list cannot be read.
    virtual QList<DesktopWindow> windows() = 0;
};
