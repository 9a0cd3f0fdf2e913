#pragma once

#include "platform/desktop/Compositor.h"

#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>

// A compositing manager runs while the selection _NET_WM_CM_S<screen> has an
// owner; XFixes tells when the owner changes, on Qt's connection. Shapes are
// the X Shape extension's bounding shapes. Without X11 one counts as running:
// there is nothing to stand in for.
class X11Compositor final : public Compositor, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11Compositor(QObject* parent = nullptr);
    ~X11Compositor() override;

    bool running() const override { return running_; }
    void setShape(QWindow& window, const std::optional<QRegion>& shape) override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void ownerIs(xcb_window_t owner);

    xcb_atom_t selection_ = XCB_ATOM_NONE;
    std::uint8_t selectionNotify_ = 0;
    bool shapes_ = false;
    bool running_ = true;
};
