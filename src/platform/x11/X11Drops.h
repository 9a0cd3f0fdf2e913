#pragma once

#include "platform/desktop/Drops.h"

#include <QAbstractNativeEventFilter>
#include <QHash>

#include <xcb/xcb.h>

#include <memory>

class X11ClipboardReader;

// Drops over XDND. The drop message (XdndDrop) is seen on Qt's connection
// before Qt takes it: a drop from another program that `onDrop` takes never
// reaches Qt, which is sent the drag's leave instead (so the window forgets
// the drag as if it had gone elsewhere). Its data is the drag source's
// XdndSelection, read by an X11ClipboardReader of that selection, asked as of
// the drop's time; `finish` sends the source its XdndFinished. Without X11
// every drop is left to Qt.
class X11Drops final : public Drops, private QAbstractNativeEventFilter {
public:
    X11Drops();
    ~X11Drops() override;

    void read(const Drop& drop, const QStringList& types, qsizetype limit, const QObject* context,
              std::function<void(Contents)> done) override;
    void finish(const Drop& drop, Qt::DropAction action) override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // A drop taken and not finished yet: the drag's source, the window of
    // ours it was dropped on, and the drop's time.
    struct Taken {
        xcb_window_t source = XCB_WINDOW_NONE;
        xcb_window_t window = XCB_WINDOW_NONE;
        xcb_timestamp_t time = XCB_CURRENT_TIME;
    };
    QHash<quint64, Taken> taken_;
    quint64 lastId_ = 0;
    // Made at the first drop read: until then the app asks no drag source for anything.
    std::unique_ptr<X11ClipboardReader> reader_;
};
